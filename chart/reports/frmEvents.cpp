/*
 * Builds the "Events by Standard" window. It judges the loaded interruptions once into m_judged,
 * lists them one row per event, plots them through zDrawItic in a focusable view, and states how
 * many fall outside the curve. The list, the on-screen plot, the saved picture and the printout
 * all read the same m_judged, so they agree. Save and Print redraw the plot into a file or onto
 * the printer page rather than copying the widget's pixels. The printer object is kept as a member
 * between prints.
 */
#include "frmEvents.h"

#include "dayserial.h"
#include "dialogs.h"
#include "numbertext.h"
#include "reports/chartprint.h"
#include "reports/chartpicture.h"
#include "reports/iticplot.h"
#include "reports/picturefile.h"
#include "reports/servicenominal.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace reports;

namespace {

const QString kPictureFilter = QStringLiteral("PNG Image (*.png);;SVG Drawing (*.svg);;PDF Document (*.pdf)");
// Indexed by EventJudgement::phase, which fJudgeEvent keeps within 0 to 2.
const char *const kPhaseNames[] = {"A", "B", "C"};

// The plot as the window shows it; it takes the focus, so the keyboard
// passes through it like any other control.
class IticView final : public QWidget {
public:
    // The view holds a reference, not a copy, so the vector must outlive it. That holds here
    // because the vector is the owning window's m_judged and the view is that window's child.
    IticView(const std::vector<EventJudgement> &events, QWidget *parent) : QWidget(parent), m_events(events)
    {
        setMinimumSize(480, 320);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        zDrawItic(painter, rect(), m_events);
        // The focus frame is drawn last, over the plot, and inset by one pixel so its 2-pixel pen
        // is not clipped at the widget's edge.
        if (hasFocus()) {
            painter.setPen(QPen(palette().highlight().color(), 2));
            painter.drawRect(rect().adjusted(1, 1, -1, -1));
        }
    }

private:
    const std::vector<EventJudgement> &m_events;
};

// savedLineHz is empty when the download had no set-up. The text then names the 60 Hz assumption
// behind the seconds column, so the reader knows how those durations were derived.
QString limitsText(std::optional<int> savedLineHz)
{
    const QString frequency =
        savedLineHz ? QStringLiteral("Durations in seconds are at the %1 Hz line frequency saved with the download.")
                          .arg(*savedLineHz)
                    : QStringLiteral("Durations in seconds assume a %1 Hz line: no set-up was saved with the download.")
                          .arg(kAssumedLineHz);
    return QStringLiteral(
               "IEEE 1159 duration categories: instantaneous 0.5 to 30 cycles, momentary above 30 cycles to 3 s, "
               "temporary above 3 s to 1 min, sustained above 1 min; under half a cycle is a transient. "
               "Magnitude, per unit of the nominal phase voltage: interruption below 0.1 pu, sag 0.1 to 0.9 pu, "
               "swell above 1.1 pu.\n"
               "%1 "
               "The unit logs each event's length and each phase's lowest voltage, not its half-cycle profile: "
               "an event is one point at the lowest voltage of the phase that strayed furthest, for its whole "
               "length, so the verdicts are for that worst case.")
        .arg(frequency);
}

// Shows three decimals under 10 s and one from there on: 0.0167 shows as 0.017, and 12.34 as 12.3.
QString secondsText(double seconds) { return conv::formatNumber(seconds, seconds < 10 ? u"0.000" : u"0.0"); }

}  // namespace

frmEvents::frmEvents(std::span<const modSVChart::InterruptionEntry> events, const ReportHeader &header, int configCode,
                     std::optional<int> savedLineHz, const QString &folder, QWidget *parent)
    : QWidget(parent, Qt::Window), m_folder(folder), m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("frmEvents"));
    setWindowTitle(QStringLiteral("Events by Standard"));
    // Closing the window, including through the Close button's close(), deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    // The caption in the header decides the service when fConfigCodeOf recognizes it; only
    // otherwise is the passed configCode used. The same code then feeds both the judgements and
    // the nominal voltages shown.
    const int code = fConfigCodeOf(header.configuration).value_or(configCode);
    // Judged before the plot view is created, because that view keeps a reference to m_judged and
    // paints from it on every repaint.
    m_judged = fJudgeEvents(events, code, savedLineHz.value_or(kAssumedLineHz));
    const auto nominal = fNominalVolts(code);

    auto *layout = new QVBoxLayout(this);
    QStringList nominals;
    // Only phases with a positive nominal are listed, which are the same phases fJudgeEvent
    // compares.
    for (std::size_t p = 0; p < 3; ++p)
        if (nominal[p] > 0) nominals << QLatin1String(kPhaseNames[p]) + QLatin1Char(' ') + conv::formatNumber(nominal[p], u"0.0") + QStringLiteral(" V");
    auto *service = new QLabel(QStringLiteral("Location: %1    Service: %2    Nominal: %3")
                                   .arg(header.location, modSVChart::fBlinkCaption(code), nominals.join(QStringLiteral(", "))),
                               this);
    service->setObjectName(QStringLiteral("lblService"));
    layout->addWidget(service);
    lblLimits = new QLabel(limitsText(savedLineHz), this);
    lblLimits->setObjectName(QStringLiteral("lblLimits"));
    lblLimits->setWordWrap(true);
    layout->addWidget(lblLimits);

    lblEvents = new QLabel(QStringLiteral("&Events:"), this);
    lstEvents = new QTreeWidget(this);
    lstEvents->setObjectName(QStringLiteral("lstEvents"));
    lstEvents->setRootIsDecorated(false);
    lstEvents->setHeaderLabels({QStringLiteral("Start"), QStringLiteral("Phase"), QStringLiteral("Cycles"),
                                QStringLiteral("Seconds"), QStringLiteral("Category"), QStringLiteral("Magnitude"),
                                QStringLiteral("ITIC")});
    for (const EventJudgement &e : m_judged) {
        // An outage shows no per-unit value and its phase column reads All. Its perUnit is the 0
        // left by fJudgeEvent, and its phase index of 0 was never chosen by a search.
        const QString magnitude = e.outage ? QStringLiteral("Power Outage")
                                           : conv::formatNumber(e.perUnit, u"0.000") + QStringLiteral(" pu ") +
                                                 fMagnitudeClassText(e.magnitude);
        auto *item = new QTreeWidgetItem(lstEvents, {conv::formatDateTime(e.start, u"mm/dd/yy hh:mm:ss"),
                                                     e.outage ? QStringLiteral("All") : QLatin1String(kPhaseNames[e.phase]),
                                                     conv::formatNumber(e.cycles, u"0.0"), secondsText(e.seconds),
                                                     fDurationCategoryText(e.category), magnitude,
                                                     fIticVerdictText(e.verdict)});
        // Column 6 is the ITIC column; both outside verdicts are coloured red there.
        if (e.verdict != IticVerdict::Inside) item->setForeground(6, QColor(180, 0, 0));
    }
    lstEvents->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The buddy links let the &E and &c mnemonics in the labels move the keyboard focus to the
    // list and to the plot.
    lblEvents->setBuddy(lstEvents);
    layout->addWidget(lblEvents);
    layout->addWidget(lstEvents, 1);

    lblPlot = new QLabel(QStringLiteral("ITIC &curve (dots inside the tolerance region, crosses outside):"), this);
    picItic = new IticView(m_judged, this);
    picItic->setObjectName(QStringLiteral("picItic"));
    lblPlot->setBuddy(picItic);
    layout->addWidget(lblPlot);
    layout->addWidget(picItic, 2);

    // This is the same count as the plot's own footer; both come from fOutsideCount over m_judged.
    lblOutside = new QLabel(QStringLiteral("%1 of %2 events lie outside the ITIC tolerance region.")
                                .arg(fOutsideCount(m_judged))
                                .arg(static_cast<qsizetype>(m_judged.size())),
                            this);
    lblOutside->setObjectName(QStringLiteral("lblOutside"));
    layout->addWidget(lblOutside);
    // Gives screen readers the outside count for the plot, which has no text of its own.
    picItic->setAccessibleDescription(lblOutside->text());

    auto *buttons = new QDialogButtonBox(this);
    cmdSave = buttons->addButton(QStringLiteral("&Save As..."), QDialogButtonBox::ActionRole);
    cmdPrint = buttons->addButton(QStringLiteral("&Print..."), QDialogButtonBox::ActionRole);
    cmdClose = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(buttons);
    connect(cmdSave, &QPushButton::clicked, this, &frmEvents::cmdSave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmEvents::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 800);
}

void frmEvents::cmdSave_Click()
{
    // An empty path means the user cancelled the file dialog.
    QString path = dialogs::chooseFile(this, {dialogs::FileKind::Save, QStringLiteral("Save ITIC Curve As"), m_folder,
                                              kPictureFilter});
    if (path.isEmpty()) return;
    // A name whose suffix fPictureKind does not recognize is saved as PNG, the first type in the
    // filter, with .png appended. For example, "itic" becomes "itic.png".
    if (!fPictureKind(path)) path += QStringLiteral(".png");
    // The picture is drawn afresh from m_judged at the on-screen plot's size rather than grabbed
    // from the widget, so it carries no focus frame.
    const auto draw = [this](QPainter &painter, const QRectF &rect) { zDrawItic(painter, rect, m_judged); };
    QString error;
    if (!zSavePicture(draw, windowTitle(), path, picItic->size(), &error))
        dialogs::inform(this, QStringLiteral("The ITIC curve could not be saved in ") + path + QStringLiteral(".\n") + error,
                        QString(), dialogs::Icon::Warning);
}

void frmEvents::cmdPrint_Click()
{
    // Nothing is printed if the print dialog is cancelled.
    if (!fShowPrintDialog(this, m_printer, m_printSettings)) return;
    QPainter painter;
    // begin fails when the printer cannot be opened; the painter is then inactive, so the method
    // reports the failure and stops before drawing.
    if (!painter.begin(&m_printer)) {
        dialogs::inform(this, QStringLiteral("The ITIC curve could not be printed: the printer could not be opened."),
                        QString(), dialogs::Icon::Warning);
        return;
    }
    // The painter's origin is the printable area's corner.
    zDrawItic(painter, QRectF(QPointF(0, 0), m_printer.pageLayout().paintRectPixels(m_printer.resolution()).size()),
              m_judged);
    // Ending the painter finishes the page and the print job.
    painter.end();
}
