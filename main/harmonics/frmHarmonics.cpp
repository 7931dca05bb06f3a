#include "frmHarmonics.h"

#include "harmonicchart.h"
#include "harmonicdrawing.h"
#include "harmoniclimits.h"
#include "harmonicreport.h"
#include "powercalc.h"

#include "clock.h"
#include "dialogs.h"
#include "launcher.h"
#include "link/ComHandler.h"
#include "textfile.h"
#include "transients/comtradeexport.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace harmonics;

namespace {

const QString kTitle = QStringLiteral("Harmonics");

QLabel *fValueLabel(const QString &what, QWidget *parent)
{
    // Assistive tools read the value; the description says what it is.
    auto *label = new QLabel(parent);
    label->setAccessibleDescription(what);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPlainTextEdit *fResultText(QWidget *parent)
{
    auto *text = new QPlainTextEdit(parent);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return text;
}

}  // namespace

frmHarmonics::frmHarmonics(QWidget *parent) : SubWindowForm(parent)
{
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("frmHarmonics"));
    // The fixed-pitch font is set on the whole form, so the text tables keep their columns.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::TypeWriter);
    setFont(fixed);

    cboFiles = new QComboBox(this);
    cboFiles->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblFiles = new QLabel(QStringLiteral("Ca&pture"), this);
    lblFiles->setBuddy(cboFiles);

    fraPhase = new QGroupBox(QStringLiteral("Phase"), this);
    optA = new QRadioButton(QStringLiteral("A"), fraPhase);
    optB = new QRadioButton(QStringLiteral("B"), fraPhase);
    optC = new QRadioButton(QStringLiteral("C"), fraPhase);
    optN = new QRadioButton(QStringLiteral("N"), fraPhase);
    auto *phases = new QHBoxLayout(fraPhase);
    for (QRadioButton *o : {optA, optB, optC, optN}) phases->addWidget(o);
    optA->setChecked(true);
    // The commands beside the options stay where they are when N comes and goes.
    QSizePolicy keepPlace = optN->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    optN->setSizePolicy(keepPlace);
    // N starts hidden: only a current analysis offers it.
    optN->setVisible(false);

    cmdV = new QPushButton(QStringLiteral("&V"), this);
    cmdI = new QPushButton(QStringLiteral("&I"), this);
    cmdPower = new QPushButton(QStringLiteral("Pha&se"), this);
    cmdV->setToolTip(QStringLiteral("Voltage harmonics"));
    cmdI->setToolTip(QStringLiteral("Current harmonics"));
    cmdPower->setToolTip(QStringLiteral("Power of the phase"));
    cboPhase = new QComboBox(this);
    cboPhase->addItems(phaseAngleEntries());
    lblPhaseAngle = new QLabel(QStringLiteral("An&gle"), this);
    lblPhaseAngle->setBuddy(cboPhase);
    cboPhOff = new QComboBox(this);
    cboPhOff->addItems(phaseOffsetEntries());
    lblPhaseOffset = new QLabel(QStringLiteral("O&ffset"), this);
    lblPhaseOffset->setBuddy(cboPhOff);
    cmdPrint = new QPushButton(QStringLiteral("Pri&nt"), this);
    cmdPrint->setToolTip(QStringLiteral("The table as a text report beside the capture"));
    cmdComtrade = new QPushButton(QStringLiteral("Export CO&MTRADE"), this);
    cmdExit = new QPushButton(QStringLiteral("Exi&t"), this);

    lblLocation = fValueLabel(QStringLiteral("Location"), this);
    lblConfig = fValueLabel(QStringLiteral("Connection"), this);
    lblPhase = fValueLabel(QStringLiteral("Phase"), this);
    lblDate = fValueLabel(QStringLiteral("Date"), this);
    lblTime = fValueLabel(QStringLiteral("Time"), this);
    lblTHD = fValueLabel(QStringLiteral("Total harmonic distortion"), this);

    rtbHarmonics = fResultText(this);
    lblResults = new QLabel(QStringLiteral("&Results"), this);
    lblResults->setBuddy(rtbHarmonics);
    txtLimits = fResultText(this);
    lblLimits = new QLabel(QStringLiteral("&Limits"), this);
    lblLimits->setBuddy(txtLimits);
    const QFontMetrics metrics(fixed);
    // Each text box holds its longest line beside the scroll bar.
    for (QPlainTextEdit *text : {rtbHarmonics, txtLimits}) {
        // 38 digit widths plus 30 pixels, and 24 lines tall.
        text->setMinimumWidth(metrics.horizontalAdvance(QString(38, QLatin1Char('0'))) + 30);
        text->setMinimumHeight(metrics.lineSpacing() * 24);
    }

    // Both pictures show empty drawings until a capture is analysed.
    picBar = new TwipPicture(kBarChartSize, [](QPainter &p, const QRectF &r) { zDrawBars(p, r, {}); }, this);
    picBar->setAccessibleName(QStringLiteral("Harmonic spectrum bar chart"));
    picSine = new TwipPicture(kWaveformSize, [](QPainter &p, const QRectF &r) { zDrawWaveforms(p, r, {}); }, this);
    picSine->setAccessibleName(QStringLiteral("Waveform"));

    tmrNow = new QTimer(this);
    // A single 100 ms shot, so the first analysis runs from the event loop after zOpen has
    // returned.
    tmrNow->setInterval(100);
    tmrNow->setSingleShot(true);

    auto *list = new QHBoxLayout;
    list->addWidget(lblFiles);
    list->addWidget(cboFiles, 1);
    auto *commands = new QHBoxLayout;
    commands->addWidget(fraPhase);
    for (QPushButton *b : {cmdV, cmdI, cmdPower}) commands->addWidget(b);
    commands->addWidget(lblPhaseAngle);
    commands->addWidget(cboPhase);
    commands->addWidget(lblPhaseOffset);
    commands->addWidget(cboPhOff);
    commands->addStretch(1);
    commands->addWidget(cmdPrint);
    commands->addWidget(cmdComtrade);
    commands->addWidget(cmdExit);

    auto *captions = new QVBoxLayout;
    for (QLabel *l : {lblLocation, lblConfig, lblPhase, lblDate, lblTime, lblTHD}) captions->addWidget(l);
    auto *table = new QVBoxLayout;
    table->addLayout(captions);
    table->addWidget(lblResults);
    table->addWidget(rtbHarmonics, 1);
    auto *limits = new QVBoxLayout;
    limits->addWidget(lblLimits);
    limits->addWidget(txtLimits, 1);
    auto *pictures = new QVBoxLayout;
    pictures->addWidget(picBar);
    pictures->addWidget(picSine);
    pictures->addStretch(1);

    auto *body = new QHBoxLayout;
    body->addLayout(table);
    body->addLayout(pictures);
    body->addLayout(limits);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(list);
    layout->addLayout(commands);
    layout->addLayout(body, 1);

    connect(cmdV, &QPushButton::clicked, this, &frmHarmonics::cmdV_Click);
    connect(cmdI, &QPushButton::clicked, this, &frmHarmonics::cmdI_Click);
    connect(cmdPower, &QPushButton::clicked, this, &frmHarmonics::cmdPower_Click);
    connect(optA, &QRadioButton::clicked, this, [this] { zPhaseOption(QLatin1Char('A')); });
    connect(optB, &QRadioButton::clicked, this, [this] { zPhaseOption(QLatin1Char('B')); });
    connect(optC, &QRadioButton::clicked, this, [this] { zPhaseOption(QLatin1Char('C')); });
    connect(optN, &QRadioButton::clicked, this, &frmHarmonics::optN_Click);
    // Every change of list selection reanalyses, subject to the guards in cboFiles_Click.
    connect(cboFiles, &QComboBox::currentIndexChanged, this, &frmHarmonics::cboFiles_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmHarmonics::zPrint);
    connect(cmdComtrade, &QPushButton::clicked, this,
            [this] { transients::zExportCapture(this, m_analysed.unitFolder, m_analysed.fileName); });
    connect(cmdExit, &QPushButton::clicked, this, &frmHarmonics::zCloseWindow);
    connect(tmrNow, &QTimer::timeout, this, &frmHarmonics::tmrNow_Timer);

    zStuffCombo();
    // cboFiles_Click does nothing until this is set.
    m_loaded = true;
    // Print stays off until a spectrum is on show.
    cmdPrint->setEnabled(false);
}

frmHarmonics *frmHarmonics::zOpen(QWidget *within, const QString &handOverName, const QString &handOverFolder)
{
    QMdiArea *area = nullptr;
    // Walks up from within to the nearest QMdiArea ancestor, if there is one.
    for (QWidget *w = within; w && !area; w = w->parentWidget()) area = qobject_cast<QMdiArea *>(w);
    frmHarmonics *form = nullptr;
    if (area) {
        // If several harmonics windows are open, each is activated in turn and the last one found
        // is used.
        for (QMdiSubWindow *frame : area->subWindowList())
            if (auto *open = qobject_cast<frmHarmonics *>(frame->widget())) {
                form = open;
                area->setActiveSubWindow(frame);
            }
    } else {
        // Without an MDI area, an open form is looked for among the top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *open = qobject_cast<frmHarmonics *>(w)) form = open;
    }
    const bool handOver = !handOverName.isEmpty();
    if (form) {
        // With nothing to hand over, an open window is returned as it is, without a new analysis.
        if (!handOver) return form;
        // The new capture belongs in the list of a window opened before it.
        form->zStuffCombo();
        form->raise();
    } else {
        form = new frmHarmonics;
        if (area) {
            QMdiSubWindow *frame = area->addSubWindow(form);
            frame->move(0, 0);
            frame->show();
        } else {
            // A top-level form deletes itself when closed; in the MDI area the subwindow holds it.
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->show();
        }
    }
    // The hand-over waits for the timer, and cboFiles_Click ignores list changes meanwhile.
    form->m_handOver = {handOverName, handOverFolder, {}};
    form->tmrNow->start();
    return form;
}

void frmHarmonics::zStuffCombo()
{
    m_entries = harmonics::zStuffCombo(ComHandler::gSvDataPath);
    // Signals are blocked, so clearing and refilling the list starts no analysis.
    const QSignalBlocker quiet(cboFiles);
    cboFiles->clear();
    for (const CaptureEntry &e : m_entries) {
        cboFiles->addItem(e.fileName);
        // The unit folder goes in the tooltip, since the same file name can appear under more than
        // one unit.
        cboFiles->setItemData(cboFiles->count() - 1, QStringLiteral("Unit ") + e.unitFolder, Qt::ToolTipRole);
    }
    // The entries are newest first, so index 0 selects the newest capture.
    if (!m_entries.isEmpty()) cboFiles->setCurrentIndex(0);
}

bool frmHarmonics::fSelected(CaptureEntry &entry) const
{
    const int index = cboFiles->currentIndex();
    // An empty list leaves index -1, which selects nothing.
    if (index < 0 || index >= m_entries.size()) return false;
    entry = m_entries[index];
    return true;
}

void frmHarmonics::tmrNow_Timer()
{
    if (!m_handOver.fileName.isEmpty()) {
        // Copied because m_handOver is cleared below.
        const CaptureEntry capture = m_handOver;
        // Both name and unit folder must match. If the capture is not listed, the selection stays
        // as it is and the capture is analysed anyway.
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].fileName == capture.fileName && m_entries[i].unitFolder == capture.unitFolder) {
                const QSignalBlocker quiet(cboFiles);
                cboFiles->setCurrentIndex(static_cast<int>(i));
                break;
            }
        // A handed-over capture always starts as a voltage analysis of phase A.
        m_phase = QLatin1Char('A');
        optA->setChecked(true);
        zRunHarmonics(QLatin1Char('V'), capture);
        m_handOver = {};
        return;
    }
    CaptureEntry selected;
    if (!fSelected(selected)) {
        dialogs::inform(this, QStringLiteral("No harmonic data available"));
        return;
    }
    zRunHarmonics(QLatin1Char('V'), selected);
}

void frmHarmonics::zLeaveNeutral()
{
    // N is valid only for current, so leaving current falls back to A.
    if (m_phase == QLatin1Char('N')) {
        m_phase = QLatin1Char('A');
        optA->setChecked(true);
    }
    optN->setVisible(false);
}

void frmHarmonics::cmdV_Click()
{
    m_mode = QLatin1Char('V');
    zLeaveNeutral();
    CaptureEntry selected;
    if (fSelected(selected)) zRunHarmonics(m_mode, selected);
}

void frmHarmonics::cmdI_Click()
{
    m_mode = QLatin1Char('I');
    optN->setVisible(true);
    CaptureEntry selected;
    if (fSelected(selected)) zRunHarmonics(m_mode, selected);
}

void frmHarmonics::cmdPower_Click()
{
    m_mode = QLatin1Char('P');
    zLeaveNeutral();
    CaptureEntry selected;
    if (fSelected(selected)) zRunPower(selected);
}

void frmHarmonics::zPhaseOption(QChar phase)
{
    m_phase = phase;
    zRepeatCommand();
}

void frmHarmonics::optN_Click()
{
    m_phase = QLatin1Char('N');
    // N is set before the current analysis runs, and cmdI_Click keeps N visible.
    cmdI_Click();
}

void frmHarmonics::cboFiles_Click()
{
    // Ignored while the form is being built and while a hand-over waits for the timer.
    if (!m_loaded || !m_handOver.fileName.isEmpty()) return;
    zRepeatCommand();
}

void frmHarmonics::zRepeatCommand()
{
    if (m_mode == QLatin1Char('P'))
        cmdPower_Click();
    else if (m_mode == QLatin1Char('I'))
        cmdI_Click();
    else
        cmdV_Click();
}

void frmHarmonics::zRunHarmonics(QChar mode, const CaptureEntry &capture)
{
    const auto path = capturePath(ComHandler::gSvDataPath, capture.unitFolder, capture.fileName);
    // Preset for when capturePath rejects the names; otherwise harmonics::zRunHarmonics receives
    // it to fill.
    QString problem = QStringLiteral("its name cannot be a file name");
    const auto run = path ? harmonics::zRunHarmonics(*path, mode, m_phase, &problem) : std::nullopt;
    if (!run) {
        zCannotRead(capture, problem);
        return;
    }
    const HarmonicTexts &t = run->texts;
    lblLocation->setText(t.location);
    lblConfig->setText(t.connection);
    lblPhase->setText(t.phase);
    lblDate->setText(t.date);
    lblTime->setText(t.time);
    lblTHD->setText(t.thd);
    rtPrint(t.table);
    // Set only after a successful read, so Print and export follow the analysis on show.
    m_analysed = capture;
    zShowSpectrum(run->spectrum, mode == QLatin1Char('V'));
    const Waveforms sine = singleWaveform(run->analysed);
    picSine->setDrawing([sine](QPainter &p, const QRectF &r) { zDrawWaveforms(p, r, sine); });
}

void frmHarmonics::zShowSpectrum(const HarmonicSpectrum &spectrum, bool voltage)
{
    m_spectrum = spectrum;
    cmdPrint->setEnabled(true);
    const BarChart bars = barChart(spectrum, voltage);
    picBar->setDrawing([bars](QPainter &p, const QRectF &r) { zDrawBars(p, r, bars); });
    // Only a voltage spectrum is compared with the limits.
    txtLimits->setPlainText(voltage ? limitComparison(spectrum).join(QLatin1Char('\n'))
                                    : QStringLiteral("The limits are voltage limits: analyse a\nvoltage (V) to "
                                                     "compare its harmonics."));
}

void frmHarmonics::zRunPower(const CaptureEntry &capture)
{
    const auto path = capturePath(ComHandler::gSvDataPath, capture.unitFolder, capture.fileName);
    QString problem = QStringLiteral("its name cannot be a file name");
    // The angle goes by its text and the offset by its list index.
    const auto run = path ? harmonics::zRunPower(*path, m_phase, cboPhase->currentText(), cboPhOff->currentIndex(),
                                                 &problem)
                          : std::nullopt;
    if (!run) {
        zCannotRead(capture, problem);
        return;
    }
    // The connection caption, the bars and the report keep the last harmonic analysis.
    lblPhase->setText(powerPhaseCaption(m_phase));
    lblTHD->clear();
    lblLocation->setText(run->header.location);
    lblDate->setText(run->header.date);
    lblTime->setText(run->header.time);
    rtPrint(run->result.report);
    const PowerWaveforms &w = run->waveforms;
    const Waveforms sines = powerWaveforms(w.voltage, w.current, w.product);
    picSine->setDrawing([sines](QPainter &p, const QRectF &r) { zDrawWaveforms(p, r, sines); });
}

void frmHarmonics::zCannotRead(const CaptureEntry &capture, const QString &problem)
{
    for (QLabel *l : {lblLocation, lblConfig, lblPhase, lblDate, lblTime, lblTHD}) l->clear();
    rtbHarmonics->clear();
    txtLimits->clear();
    cmdPrint->setEnabled(false);
    // Both drawings go back to empty, matching the cleared captions.
    picBar->setDrawing([](QPainter &p, const QRectF &r) { zDrawBars(p, r, {}); });
    picSine->setDrawing([](QPainter &p, const QRectF &r) { zDrawWaveforms(p, r, {}); });
    dialogs::inform(this, QStringLiteral("The capture \"%1\" cannot be analysed: %2.").arg(capture.fileName, problem),
                    kTitle, dialogs::Icon::Warning);
}

void frmHarmonics::rtPrint(const QStringList &lines)
{
    rtbHarmonics->setPlainText(lines.join(QLatin1Char('\n')));
    // Moves to the start, so the top of the table is in view.
    rtbHarmonics->moveCursor(QTextCursor::Start);
}

void frmHarmonics::zPrint()
{
    // The report of the capture whose spectrum is on show.
    const auto path = reportPath(ComHandler::gSvDataPath, m_analysed.unitFolder, m_analysed.fileName);
    // When reportPath rejects the names, nothing is written and nothing is shown.
    if (!path) return;
    // The header lines come from the captions on show. After a power analysis, the phase line is
    // therefore the power caption and the THD line is blank.
    const QStringList lines =
        reportLines({lblLocation->text(), lblDate->text() + QLatin1Char(' ') + lblTime->text(), lblPhase->text(),
                     lblTHD->text()}, platform::now(), m_spectrum);
    QString error;
    if (!conv::writeTextFile(*path, lines, &error)) {
        dialogs::inform(this, QStringLiteral("The report could not be written: %1").arg(error), kTitle,
                        dialogs::Icon::Critical);
        return;
    }
    // The report stays written even when it cannot be opened, and the message gives its path.
    if (!platform::openTextReport(*path))
        dialogs::inform(this, QStringLiteral("The report was written to %1 but could not be opened.").arg(*path), kTitle,
                        dialogs::Icon::Warning);
}
