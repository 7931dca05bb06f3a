/*
 * Builds and runs the setup window for the chart format: a title, a strip count and, for each
 * strip, a parameter, phase and max/min scale, plus menus for format files, printing, exports and
 * the chart image. The fields stay disabled until Edit. OK checks each shown row's scale, stores
 * the fields into the shared chartFormat and enables Update Charts, which makes the main window
 * rebuild its tracks and reload. Cancel refills the fields from chartFormat. Each parameter change
 * refills that row's phases and may move the row to the parameter's designed scale, using
 * m_rowParameter. Closing only hides the window; a real close comes only through unload, which
 * saves chartFormat as the next start's default.
 */
#include "frmSetup.h"

#include "dialogs.h"
#include "eventwait.h"
#include "launcher.h"
#include "numbertext.h"
#include "reports/buildexcel.h"
#include "reports/chartprint.h"
#include "reports/frmExport.h"
#include "reports/tabularreport.h"
#include "strip/frmSVStrip.h"
#include "strip/stripblock.h"
#include "strip/stripchart.h"
#include "strip/stripscale.h"
#include "trend/chartsettings.h"
#include "trend/modSVChart.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

using namespace modSVChart;

namespace {

const QString kFormatFilter = QStringLiteral("All Files (*.*);;Format Files(*.fmt)");
const QString kFormatFiles = QStringLiteral("Format Files(*.fmt)");

// A label whose mnemonic moves the focus to its buddy field.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Wide enough to show the widest of `texts` whole, whichever of them it
// lists at the time: a combo otherwise takes its width from the items it
// holds when first shown.
void fitWidest(QComboBox *combo, const QStringList &texts)
{
    int widest = 0;
    // Measures the widest text in the combo's font.
    for (const QString &text : texts) widest = std::max(widest, combo->fontMetrics().horizontalAdvance(text));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QSize contents(widest, combo->fontMetrics().height());
    // sizeFromContents adds the style's frame and drop-down arrow to the text width, giving the
    // minimum width of the whole combo.
    combo->setMinimumWidth(combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width());
}

// "1" to "6", as the strip count lists them.
QStringList stripCounts()
{
    QStringList counts;
    for (int n = 1; n <= kMaxStrips; ++n) counts << QString::number(n);
    return counts;
}

// Every phase a strip's phase list may offer.
QStringList allPhases()
{
    QStringList phases;
    // Parameters can share phases, so each phase is listed once, in the order it is first met.
    for (const QString &parameter : fParameterNames())
        for (const QString &phase : fPhasesFor(parameter))
            if (!phases.contains(phase)) phases << phase;
    return phases;
}

}  // namespace

frmSetup::frmSetup(frmSVStrip &chart)
    : QMainWindow(&chart, Qt::Window), m_chart(chart), m_printing(std::make_unique<reports::ChartPrinting>())
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Dezezerezi Setup"));

    auto *centre = new QWidget(this);
    auto *outer = new QVBoxLayout(centre);
    auto *frame = new QGroupBox(QStringLiteral("Graph Format"), centre);
    auto *grid = new QGridLayout(frame);

    txtTitle = new QLineEdit(frame);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    cboStrips = new QComboBox(frame);
    cboStrips->setObjectName(QStringLiteral("cboStrips"));
    // The width is set from every possible item, so it holds even before the combo is filled.
    fitWidest(cboStrips, stripCounts());
    grid->addWidget(caption(QStringLiteral("&Title"), txtTitle, frame), 0, 0);
    grid->addWidget(txtTitle, 0, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("&Strips"), cboStrips, frame), 0, 3);
    grid->addWidget(cboStrips, 0, 4);

    for (int i = 0; i < kMaxStrips; ++i) {
        const QString row = QStringLiteral("Strip %1").arg(i + 1);
        cboParm[i] = new QComboBox(frame);
        cboParm[i]->setObjectName(QStringLiteral("cboParm%1").arg(i));
        fitWidest(cboParm[i], fParameterNames());
        cboPhase[i] = new QComboBox(frame);
        cboPhase[i]->setObjectName(QStringLiteral("cboPhase%1").arg(i));
        fitWidest(cboPhase[i], allPhases());
        cboPhase[i]->setAccessibleName(row + QStringLiteral(" Phase"));
        txtMax[i] = new QLineEdit(frame);
        txtMax[i]->setObjectName(QStringLiteral("txtMax%1").arg(i));
        txtMax[i]->setAccessibleName(row + QStringLiteral(" Max"));
        txtMin[i] = new QLineEdit(frame);
        txtMin[i]->setObjectName(QStringLiteral("txtMin%1").arg(i));
        txtMin[i]->setAccessibleName(row + QStringLiteral(" Min"));
        for (QLineEdit *bound : {txtMax[i], txtMin[i]}) bound->setMaximumWidth(90);
        lblStrip[i] = caption(row, cboParm[i], frame);
        // The column headings go once on grid row 1. Strip i goes on grid row i + 2.
        if (i == 0) {
            grid->addWidget(caption(QStringLiteral("P&hase"), cboPhase[0], frame), 1, 2);
            grid->addWidget(caption(QStringLiteral("Ma&x"), txtMax[0], frame), 1, 3);
            grid->addWidget(caption(QStringLiteral("Mi&n"), txtMin[0], frame), 1, 4);
        }
        grid->addWidget(lblStrip[i], i + 2, 0);
        grid->addWidget(cboParm[i], i + 2, 1);
        grid->addWidget(cboPhase[i], i + 2, 2);
        grid->addWidget(txtMax[i], i + 2, 3);
        grid->addWidget(txtMin[i], i + 2, 4);
    }
    outer->addWidget(frame);
    chkRangeA = new QCheckBox(QStringLiteral("Show ANSI Range &A band on voltage strips"), centre);
    chkRangeA->setObjectName(QStringLiteral("chkRangeA"));
    chkRangeA->setChecked(fShowRangeABand());
    outer->addWidget(chkRangeA);

    auto *buttons = new QHBoxLayout;
    cmdFormatEdit = new QPushButton(QStringLiteral("Edit"), centre);
    cmdFormatOK = new QPushButton(QStringLiteral("OK"), centre);
    cmdFormatCancel = new QPushButton(QStringLiteral("Cancel"), centre);
    cmdSet = new QPushButton(QStringLiteral("Update Charts"), centre);
    cmdFit = new QPushButton(QStringLiteral("F&it"), centre);
    cmdFit->setToolTip(QStringLiteral("Sets the current strip's Max and Min from the loaded data"));
    // Takes the focus after each action, so no disabled field keeps it; out
    // of sight and out of the Tab order.
    cmdDummy = new QPushButton(centre);
    cmdDummy->setFixedSize(0, 0);
    cmdDummy->setFlat(true);
    cmdDummy->setFocusPolicy(Qt::ClickFocus);
    cmdDummy->setAccessibleName(QStringLiteral("Setup"));
    cmdFormatEdit->setObjectName(QStringLiteral("cmdFormatEdit"));
    cmdFormatOK->setObjectName(QStringLiteral("cmdFormatOK"));
    cmdFormatCancel->setObjectName(QStringLiteral("cmdFormatCancel"));
    cmdSet->setObjectName(QStringLiteral("cmdSet"));
    cmdFit->setObjectName(QStringLiteral("cmdFit"));
    cmdDummy->setObjectName(QStringLiteral("cmdDummy"));
    // autoDefault is off, so Enter in a field does not press one of these buttons.
    for (QPushButton *b : {cmdFormatEdit, cmdFormatOK, cmdFormatCancel, cmdFit, cmdSet}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(cmdDummy);
    outer->addLayout(buttons);
    setCentralWidget(centre);
    buildMenus();

    // Each field edit marks the format changed. zMarkChanged enables OK only while editing.
    connect(txtTitle, &QLineEdit::textChanged, this, [this] { zMarkChanged(true); });
    connect(cboStrips, &QComboBox::currentIndexChanged, this, [this] {
        zShowStrips();
        zMarkChanged(true);
    });
    for (int i = 0; i < kMaxStrips; ++i) {
        // The phases are refilled first, keeping the row's phase letter. Then the scale may follow
        // the new parameter, and the change is marked.
        connect(cboParm[i], &QComboBox::currentIndexChanged, this, [this, i] {
            zFillPhaseCombo(i);
            followDesignedScale(i);
            zMarkChanged(true);
        });
        connect(cboPhase[i], &QComboBox::currentIndexChanged, this, [this] { zMarkChanged(true); });
        connect(txtMax[i], &QLineEdit::textChanged, this, [this] { zMarkChanged(true); });
        connect(txtMin[i], &QLineEdit::textChanged, this, [this] { zMarkChanged(true); });
        // Field focus is watched so that cmdFit_Click knows which row is current.
        for (QWidget *field : std::initializer_list<QWidget *>{cboParm[i], cboPhase[i], txtMax[i], txtMin[i]})
            field->installEventFilter(this);
    }
    connect(cmdFormatEdit, &QPushButton::clicked, this, &frmSetup::cmdFormatEdit_Click);
    connect(cmdFormatOK, &QPushButton::clicked, this, &frmSetup::cmdFormatOK_Click);
    connect(cmdFormatCancel, &QPushButton::clicked, this, &frmSetup::cmdFormatCancel_Click);
    connect(cmdSet, &QPushButton::clicked, this, &frmSetup::cmdSet_Click);
    connect(cmdFit, &QPushButton::clicked, this, &frmSetup::cmdFit_Click);
    // The band setting is kept and applied to the main chart at once, outside the Edit/OK cycle.
    connect(chkRangeA, &QCheckBox::toggled, this, [this](bool on) {
        zKeepShowRangeABand(on);
        m_chart.zSetShades();
    });

    // Below and right of the main window's top left, by twice its frame.
    const int frameHeight = chart.frameGeometry().height() - chart.height();
    // For example, a frame 630 high around a 600-high client area gives 30, so the window opens 60
    // pixels right of and 60 below the main window.
    move(chart.x() + 2 * frameHeight, chart.y() + 2 * frameHeight);
    zFillCombos();
    // Showing the format fires the fields' change signals. Those marks are undone once the fields
    // are disabled further down.
    zShowFormat();
    zEnableFormat(false);
    cmdSet->setEnabled(false);
    // This records the strip count the chart currently draws. zUpdateCharts compares against it to
    // decide whether the tracks must be rebuilt.
    shownStripCount = cboStrips->currentText().toInt();
    // Reset last, because the fills above set it.
    changed = false;
    adjustSize();
    cmdDummy->setFocus();
}

void frmSetup::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    // Save stays disabled until a format file has been opened, since it writes back to that file's
    // path.
    mnuOpen = file->addAction(QStringLiteral("&Open"), this, &frmSetup::mnuOpen_Click);
    mnuSave = file->addAction(QStringLiteral("&Save"), this, &frmSetup::mnuSave_Click);
    mnuSave->setEnabled(false);
    mnuSaveAs = file->addAction(QStringLiteral("Save &As"), this, &frmSetup::mnuSaveAs_Click);
    file->addSeparator();
    // The printing object lives as long as the window, so its print setup carries over from one
    // print to the next.
    mnuPrint = file->addAction(QStringLiteral("&Print"), this, [this] { m_printing->mnuPrint(this, m_chart); });
    mnuPrintSetup = file->addAction(QStringLiteral("P&rint Setup"), this, [this] { m_printing->mnuPrintSetup(this); });
    mnuTablular = file->addAction(QStringLiteral("Build &Excel"), this, [this] { reports::zBuildExcel(this, m_chart); });
    mnuCSV = file->addAction(QStringLiteral("Export CS&V"), this, [this] { m_chart.cmdCSV_Click(); });
    mnuSaveChart = file->addAction(QStringLiteral("Save &Chart As..."), this, &frmSetup::mnuSaveChart_Click);
    // Ctrl+C copies the chart; a text field with the focus copies its text.
    mnuCopyChart = file->addAction(QStringLiteral("Cop&y Chart"), this, [this] { m_chart.zCopyChart(); });
    mnuCopyChart->setShortcut(QKeySequence::Copy);
    file->addSeparator();
    // Both Exit entries run zExit, which hides the window rather than closing it.
    mnuFileExit = file->addAction(QStringLiteral("E&xit"), this, &frmSetup::zExit);
    mnuHelp = menuBar()->addAction(QStringLiteral("Help"), this, &frmSetup::zHelp);
    mnuExit = menuBar()->addAction(QStringLiteral("E&xit"), this, &frmSetup::zExit);
}

frmSetup::~frmSetup() = default;

// ---- combos and fields ----

void frmSetup::zFillCombos()
{
    zFillParmCombos();
    cboStrips->clear();
    cboStrips->addItems(stripCounts());
    // Index 0 is one strip.
    cboStrips->setCurrentIndex(0);
}

void frmSetup::zFillParmCombos()
{
    for (QComboBox *combo : cboParm) {
        combo->clear();
        combo->addItems(fParameterNames());
    }
}

void frmSetup::zFillPhaseCombo(int i)
{
    // Keeps the first letter of the phase now shown.
    fillPhases(i, cboPhase[i]->currentText());
}

// Selects the first phase whose first letter matches the first letter of `remembered`, or the
// first phase otherwise. For example, "BC" remembered with phases A, B and C selects B; an empty
// `remembered` selects the first phase.
void frmSetup::fillPhases(int i, const QString &remembered)
{
    QComboBox *combo = cboPhase[i];
    combo->clear();
    const QStringList phases = fPhasesFor(cboParm[i]->currentText());
    combo->addItems(phases);
    int chosen = 0;
    if (!remembered.isEmpty()) {
        for (int k = 0; k < phases.size(); ++k) {
            if (phases[k].front() == remembered.front()) {
                chosen = k;
                break;
            }
        }
    }
    combo->setCurrentIndex(chosen);
}

void frmSetup::zShowFormat()
{
    for (int i = 0; i < kMaxStrips; ++i) zFillPhaseCombo(i);
    txtTitle->setText(chartFormat.title);
    // A stored count outside the range is clamped: 0 shows one strip, and a count above kMaxStrips
    // shows kMaxStrips.
    cboStrips->setCurrentIndex(std::clamp(chartFormat.stripCount, 1, kMaxStrips) - 1);
    for (int i = 0; i < kMaxStrips; ++i) {
        const StripFormat &strip = chartFormat.strips[i];
        // A row beyond the format's strips is what a new strip starts as: a
        // parameter, on its designed scale unless it has a drawable one.
        const bool inUse = i < chartFormat.stripCount;
        const int parameter = cboParm[i]->findText(strip.parameter, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A row in use whose stored parameter is not in the list shows no selection (-1). A row
        // not in use falls back to the first parameter.
        cboParm[i]->setCurrentIndex(parameter < 0 && !inUse ? 0 : parameter);
        // The phase by its first letter: a stored "BC" shows as "BC", and as
        // "B" for a parameter that has no "BC".
        fillPhases(i, strip.phase.left(1));
        ScaleBounds scale{strip.maximum, strip.minimum};
        // A row in use keeps its stored bounds even when they cannot be drawn, and OK then refuses
        // them through scalesDrawable.
        if (!inUse && !strip::fDrawableScale(scale.maximum, scale.minimum)) scale = fDesignedScale(cboParm[i]->currentText());
        txtMax[i]->setText(conv::plainNumber(scale.maximum));
        txtMin[i]->setText(conv::plainNumber(scale.minimum));
        // Recorded so that followDesignedScale can tell whether the row still sits on its
        // parameter's designed scale.
        m_rowParameter[i] = cboParm[i]->currentText();
    }
    zShowStrips();
    for (int i = 0; i < kMaxStrips; ++i) zFillPhaseCombo(i);
}

void frmSetup::zShowStrips()
{
    // Rows 0 through the chosen index are shown: index 2 shows three rows.
    const int last = cboStrips->currentIndex();
    for (int i = 0; i < kMaxStrips; ++i) {
        const bool shown = i <= last;
        for (QWidget *w : std::initializer_list<QWidget *>{lblStrip[i], cboParm[i], cboPhase[i], txtMax[i], txtMin[i]})
            w->setVisible(shown);
    }
}

// Only the rows in use are written. Rows beyond the count keep their earlier values in
// chartFormat.
void frmSetup::zStoreFormat()
{
    chartFormat.title = txtTitle->text();
    chartFormat.stripCount = std::clamp(cboStrips->currentText().toInt(), 1, kMaxStrips);
    for (int i = 0; i < chartFormat.stripCount; ++i) {
        StripFormat &strip = chartFormat.strips[i];
        strip.parameter = cboParm[i]->currentText();
        strip.phase = cboPhase[i]->currentText();
        strip.maximum = conv::numericValue(txtMax[i]->text());
        strip.minimum = conv::numericValue(txtMin[i]->text());
    }
}

// ---- states ----

void frmSetup::zEnableFormat(bool on)
{
    txtTitle->setEnabled(on);
    cboStrips->setEnabled(on);
    for (int i = 0; i < kMaxStrips; ++i)
        for (QWidget *w : std::initializer_list<QWidget *>{cboParm[i], cboPhase[i], txtMax[i], txtMin[i]}) w->setEnabled(on);
    cmdFormatEdit->setEnabled(!on);
    cmdFormatOK->setEnabled(false);
    cmdFormatCancel->setEnabled(on);
    cmdFit->setEnabled(on);
}

void frmSetup::zMarkChanged(bool flag)
{
    changed = flag;
    // OK follows Cancel, so changes made by code outside editing do not enable OK.
    cmdFormatOK->setEnabled(cmdFormatCancel->isEnabled());
}

void frmSetup::cmdFormatEdit_Click()
{
    zEnableFormat(true);
    cmdDummy->setFocus();
}

// A row still on the designed scale of its old parameter, or on none that
// can be drawn, takes the designed scale of the new one; bounds the user
// chose stay.
void frmSetup::followDesignedScale(int i)
{
    const QString parameter = cboParm[i]->currentText();
    const ScaleBounds old = fDesignedScale(m_rowParameter[i]);
    const double maximum = conv::numericValue(txtMax[i]->text());
    const double minimum = conv::numericValue(txtMin[i]->text());
    const bool designed = maximum == old.maximum && minimum == old.minimum;
    m_rowParameter[i] = parameter;
    if (parameter.isEmpty() || (!designed && strip::fDrawableScale(maximum, minimum))) return;
    const ScaleBounds scale = fDesignedScale(parameter);
    txtMax[i]->setText(conv::plainNumber(scale.maximum));
    txtMin[i]->setText(conv::plainNumber(scale.minimum));
}

// The first row in use whose bounds the chart cannot draw, said to the user;
// false when there is one.
bool frmSetup::scalesDrawable()
{
    // Only the shown rows are checked, and the first failing row stops the check with its Max
    // field selected.
    for (int i = 0; i <= cboStrips->currentIndex() && i < kMaxStrips; ++i) {
        const auto problem = fScaleProblem(i, conv::numericValue(txtMax[i]->text()), conv::numericValue(txtMin[i]->text()));
        if (!problem) continue;
        dialogs::inform(this, *problem, QString(), dialogs::Icon::Warning);
        txtMax[i]->setFocus();
        txtMax[i]->selectAll();
        return false;
    }
    return true;
}

void frmSetup::cmdFormatOK_Click()
{
    // Nothing is stored while any shown row has a scale that cannot be drawn.
    if (!scalesDrawable()) return;
    zEnableFormat(false);
    zStoreFormat();
    // The stored format reaches the chart only through Update Charts.
    cmdSet->setEnabled(true);
    cmdDummy->setFocus();
}

void frmSetup::cmdFormatCancel_Click()
{
    // Discards the edits by refilling the fields from chartFormat.
    zShowFormat();
    zEnableFormat(false);
    cmdDummy->setFocus();
}

void frmSetup::cmdSet_Click()
{
    zUpdateCharts();
    cmdDummy->setFocus();
}

// The loaded samples of the row's parameter and phase, as the chart
// computes them; the bounds go into the row's fields, which keep the focus
// so that the row fitted shows.
void frmSetup::cmdFit_Click()
{
    // Clamped to the shown rows. For example, if the focus was last in row 5 but only 2 strips are
    // now shown, row index 1 is fitted.
    const int i = std::clamp(currentRow, 0, cboStrips->currentIndex());
    const ParmKey key = fParmKey(cboParm[i]->currentText(), cboPhase[i]->currentText(), trendFormat.ConfigCode);
    // Only the rows of the loaded days are taken from trendSamples.
    const auto rows = static_cast<std::size_t>(reports::fReportRows(trendFormat.samplesPerDay, m_chart.chartState().loadedDays()));
    const auto data = fDataBounds(key, std::span<const TrendSample>(trendSamples.data(), rows), recordedSamples);
    if (!data) {
        dialogs::inform(this, QStringLiteral("Strip %1 has no loaded data to fit its scale to.").arg(i + 1));
        return;
    }
    const ScaleBounds scale = fFittedScale(*data);
    txtMax[i]->setText(conv::plainNumber(scale.maximum));
    txtMin[i]->setText(conv::plainNumber(scale.minimum));
    txtMax[i]->setFocus();
    txtMax[i]->selectAll();
}

// Focus is only watched, never consumed: the event always continues to QMainWindow.
bool frmSetup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        for (int i = 0; i < kMaxStrips; ++i)
            if (watched == cboParm[i] || watched == cboPhase[i] || watched == txtMax[i] || watched == txtMin[i]) currentRow = i;
    return QMainWindow::eventFilter(watched, event);
}

void frmSetup::zUpdateCharts()
{
    const int strips = cboStrips->currentText().toInt();
    // The tracks are rebuilt only when the strip count differs from the one last applied.
    if (strips != shownStripCount) {
        m_chart.zBounceTracks();
        shownStripCount = strips;
    }
    m_chart.zSetTracks();
    changed = false;
    // Reloads the current run of days, so the new format takes effect on the chart.
    m_chart.zLoad(m_chart.daysShown());
    m_chart.zSetCaption();
    cmdSet->setEnabled(false);
}

// ---- files ----

QString frmSetup::zLoadFile()
{
    return dialogs::chooseFile(this, {dialogs::FileKind::Open, QString(), workFolder, kFormatFilter, kFormatFiles});
}

QString frmSetup::zSaveFile()
{
    return dialogs::chooseFile(this, {dialogs::FileKind::Save, QString(), workFolder, kFormatFilter, kFormatFiles});
}

void frmSetup::mnuOpen_Click()
{
    const QString path = zLoadFile();
    if (path.isEmpty()) return;
    cmdSet->setEnabled(true);
    // Update Charts is enabled and the scales are repaired even when the read fails. The fields
    // are reshown only after a successful read.
    const bool read = fLoadFormat(path, chartFormat);
    const std::vector<int> repaired = zRepairScales(chartFormat);
    if (read) zShowFormat();
    // The path is kept even after a failed read, so Save writes chartFormat to it.
    formatPath = path;
    if (!repaired.empty()) {
        QString text;
        for (int i : repaired)
            text += QStringLiteral("Strip %1 had a scale the chart cannot draw; it now has the scale of %2: %3 to %4.\n")
                        .arg(i + 1)
                        .arg(chartFormat.strips[i].parameter, conv::plainNumber(chartFormat.strips[i].minimum),
                             conv::plainNumber(chartFormat.strips[i].maximum));
        // Drops the newline after the last strip's line.
        text.chop(1);
        dialogs::inform(this, text, QString(), dialogs::Icon::Information);
    }
    mnuSave->setEnabled(true);
}

void frmSetup::mnuSave_Click()
{
    if (!formatPath.isEmpty()) saveFormat(formatPath);
}

void frmSetup::mnuSaveAs_Click()
{
    // Unapplied edits are applied to the chart first, if the user agrees. Events are served so
    // that the chart redraws before the file dialog opens.
    if (changed) {
        if (!dialogs::askYesNo(this, QStringLiteral("Setup changes are not reflected on chart\nIs this Setup OK?"),
                               QStringLiteral("Save Format"), dialogs::Icon::None))
            return;
        zUpdateCharts();
        platform::serveEventsNow();
    }
    const QString path = zSaveFile();
    if (!path.isEmpty()) saveFormat(path);
}

void frmSetup::saveFormat(const QString &path)
{
    if (!zSaveFormat(path, chartFormat))
        dialogs::inform(this, QStringLiteral("The format could not be saved in ") + path + QStringLiteral("."),
                        QString(), dialogs::Icon::Warning);
}

void frmSetup::mnuSaveChart_Click()
{
    // The export window deletes itself when closed, and open() shows it as window-modal.
    auto *window = new frmExport(*m_chart.stpSV, m_chart.fPrintHeader(), workFolder, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

// ---- leaving ----

void frmSetup::zExit()
{
    // Reverts any fields not confirmed with OK, then applies a format that was confirmed but not
    // yet sent to the chart, then hides the window.
    cmdFormatCancel_Click();
    if (cmdSet->isEnabled()) zUpdateCharts();
    hide();
}

void frmSetup::zHelp()
{
    platform::openUserGuide(workFolder + QStringLiteral("Dezezerezi.hlp"), QStringLiteral("Dezezerezi.html"));
}

void frmSetup::unload()
{
    // The flag lets closeEvent perform the real close.
    m_unloading = true;
    close();
}

void frmSetup::closeEvent(QCloseEvent *event)
{
    // Any other close, such as the title bar's close box, is turned into Exit, which hides the
    // window so it can be shown again.
    if (!m_unloading) {
        event->ignore();
        zExit();
        return;
    }
    // The default format of the next start is always the one in use now. A
    // folder without write access keeps the previous file.
    zSaveFormat(workFolder + QStringLiteral("SCFormat.fmt"), chartFormat);
    event->accept();
}
