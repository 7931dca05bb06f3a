/*
 * Builds the strip-chart main window and reacts to its controls: the constructor makes the toolbar
 * lists and buttons, the chart and the status-bar panels, and connects their signals to the
 * handlers here. Track layout lives in m_state as one position per strip; zSetTracks and
 * zSizeTracks turn those positions into the chart's track bands, and handle moves and
 * zBounceTracks read the chart's track bottoms back. Cursor moves add one read-out label per track
 * beside the captions, and view moves refresh them and the statistics notes. zRecordMargins keeps
 * the plot margins in twips, which zResize reapplies on each chart resize once zShowChart has run.
 */
#include "frmSVStrip.h"

#include "dayserial.h"
#include "launcher.h"
#include "reports/reportinputs.h"
#include "reports/standardscommands.h"
#include "strip/rangeaband.h"
#include "strip/readout.h"
#include "strip/stripblock.h"
#include "strip/stripchart.h"
#include "strip/stripgeometry.h"
#include "strip/viewstatistics.h"
#include "trend/chartsettings.h"
#include "trend/modSVChart.h"
#include "trend/parmvalue.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

using namespace modSVChart;

namespace {

// Converts chart sizes in pixels to twips for zRecordMargins and zResize: an 800-pixel chart is
// 12000 twips, so margins are handled in twips rather than pixels.
constexpr double kTwipsPerPixel = 15.0;
constexpr int kChartGap = 3;  // pixels between the chart and the window's right edge

// The handles panel's caption doubles as its state: sbrScap_PanelClick compares it with
// kShowHandles to decide which way to toggle.
const QString kShowHandles = QStringLiteral("Show Handles");
const QString kNoHandles = QStringLiteral("No Handles");

// Makes a caption label and a combo, both owned by the bar. The buddy link lets the caption's &
// letter move focus to the combo, and `width` is the combo's minimum width in pixels.
QComboBox *labelledCombo(QToolBar *bar, const QString &caption, const char *name, int width)
{
    auto *label = new QLabel(caption, bar);
    auto *combo = new QComboBox(bar);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(width);
    label->setBuddy(combo);
    label->setContentsMargins(6, 0, 3, 0);
    bar->addWidget(label);
    bar->addWidget(combo);
    return combo;
}

// Makes a toolbar button fixed to its caption's width. For example, a 40-pixel caption in a font
// whose average character is 8 pixels gets 40 + 24 + 12 = 76 pixels.
QPushButton *button(QToolBar *bar, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, bar);
    b->setObjectName(QLatin1String(name));
    // As wide as its caption, not the style's wide default, so that the
    // Location list has room for a whole entry and Exit stays in view.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(text) + 3 * b->fontMetrics().averageCharWidth() + 12);
    bar->addWidget(b);
    return b;
}

}  // namespace

// Builds the widgets and their connections; nothing is loaded here, and the chart stays hidden
// until zShowChart.
frmSVStrip::frmSVStrip(QWidget *parent) : QMainWindow(parent), m_state(chartFormat, programTrend())
{
    setWindowTitle(QStringLiteral("Dezezerezi"));
    // Wide enough for the toolbar to show every list and button.
    resize(1280, 760);

    tbrScap = new QToolBar(this);
    tbrScap->setObjectName(QStringLiteral("tbrScap"));
    tbrScap->setMovable(false);
    tbrScap->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, tbrScap);
    // The & in each caption marks the shortcut letter that moves focus to its list.
    cboScap = labelledCombo(tbrScap, QStringLiteral("&Location"), "cboScap", 260);
    cboDate = labelledCombo(tbrScap, QStringLiteral("&Date"), "cboDate", 90);
    cboDays = labelledCombo(tbrScap, QStringLiteral("Da&ys"), "cboDays", 50);
    tbrScap->addSeparator();
    cmdDay = button(tbrScap, QStringLiteral("Draw"), "cmdDay");
    cmdNext = button(tbrScap, QStringLiteral("Next"), "cmdNext");
    cmdPrev = button(tbrScap, QStringLiteral("Prev"), "cmdPrev");
    cmdSetup = button(tbrScap, QStringLiteral("Setup"), "cmdSetup");
    tbrScap->addSeparator();
    cmdTabular = button(tbrScap, QStringLiteral("Tabular"), "cmdTabular");
    cmdCSV = button(tbrScap, QStringLiteral("CSV"), "cmdCSV");
    cmdCSV->setToolTip(QStringLiteral("Export the loaded days as comma-separated values"));
    cmdMinMax = button(tbrScap, QStringLiteral("MinMax"), "cmdMinMax");
    cmdBlinks = button(tbrScap, QStringLiteral("Blinks"), "cmdBlinks");
    cmdStandards = button(tbrScap, QStringLiteral("Standards"), "cmdStandards");
    // The Standards button opens a drop-down menu of two reports rather than acting on a click;
    // the menu is owned by the button.
    auto *standards = new QMenu(cmdStandards);
    mnuCompliance = standards->addAction(QStringLiteral("&Compliance"));
    mnuEvents = standards->addAction(QStringLiteral("&Events by Standard"));
    cmdStandards->setMenu(standards);
    auto *spacer = new QWidget(tbrScap);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbrScap->addWidget(spacer);
    cmdOK = button(tbrScap, QStringLiteral("Exit"), "cmdOK");
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Set before close() so that it is already true when the close is handled, which tells
        // Exit apart from other ways of closing the window.
        m_exitAsked = true;
        close();
    });
    connect(cmdDay, &QPushButton::clicked, this, &frmSVStrip::cmdDay_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmSVStrip::cmdNext_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &frmSVStrip::cmdPrev_Click);
    connect(cmdSetup, &QPushButton::clicked, this, &frmSVStrip::cmdSetup_Click);
    connect(cmdTabular, &QPushButton::clicked, this, &frmSVStrip::cmdTabular_Click);
    connect(cmdCSV, &QPushButton::clicked, this, &frmSVStrip::cmdCSV_Click);
    connect(cmdMinMax, &QPushButton::clicked, this, &frmSVStrip::cmdMinMax_Click);
    connect(cmdBlinks, &QPushButton::clicked, this, &frmSVStrip::cmdBlinks_Click);
    connect(mnuCompliance, &QAction::triggered, this, &frmSVStrip::mnuCompliance_Click);
    // The lambda reads blinkFilePath when the menu item fires, so the events window gets the path
    // of the download chosen at that moment.
    connect(mnuEvents, &QAction::triggered, this, [this] { reports::zShowEvents(this, blinkFilePath); });
    mnuCopy = new QAction(QStringLiteral("&Copy Chart"), this);
    mnuCopy->setShortcut(QKeySequence::Copy);
    // Added to the window rather than to a menu, so Ctrl+C works while focus is anywhere in the
    // window.
    addAction(mnuCopy);
    connect(mnuCopy, &QAction::triggered, this, &frmSVStrip::zCopyChart);
    // A user's pick emits currentIndexChanged when it changes the entry, then
    // activated: the first acts, the second only for a pick of the entry
    // already shown (after a change of Days, say). The program's own changes
    // of the lists emit only the first.
    connect(cboScap, &QComboBox::currentIndexChanged, this, [this] {
        m_scapPicked = true;
        cboScap_Click();
    });
    connect(cboScap, &QComboBox::activated, this, [this] {
        // std::exchange clears the flag each time. Picking a new entry acts in
        // currentIndexChanged, and this activation only clears the flag; picking the entry already
        // shown finds the flag false and acts here, once.
        if (!std::exchange(m_scapPicked, false)) cboScap_Click();
    });
    connect(cboDate, &QComboBox::currentIndexChanged, this, [this] {
        m_datePicked = true;
        cboDate_Click();
    });
    connect(cboDate, &QComboBox::activated, this, [this] {
        if (!std::exchange(m_datePicked, false)) cboDate_Click();
    });

    tmrStart = new QTimer(this);
    tmrStart->setObjectName(QStringLiteral("tmrStart"));
    // Single-shot, so tmrStart_Timer runs once for each start() of the timer, 100 ms later.
    tmrStart->setSingleShot(true);
    tmrStart->setInterval(100);
    connect(tmrStart, &QTimer::timeout, this, &frmSVStrip::tmrStart_Timer);

    auto *centre = new QWidget(this);
    auto *layout = new QHBoxLayout(centre);
    // Leaves a right margin of kChartGap pixels; the chart fills the rest of the central area.
    layout->setContentsMargins(0, 0, kChartGap, 0);
    stpSV = new StripChart(centre);
    stpSV->setObjectName(QStringLiteral("stpSV"));
    stpSV->setTimeView(m_state.view());
    // Sized for kTrendSampleCount points, the same count m_block reserves at the end of the
    // constructor.
    stpSV->setPointCapacity(kTrendSampleCount);
    // As the chart comes before any format is applied: the first start, with
    // no format file, shows phase A voltages on this caption and scale.
    stpSV->setLabelCaption(QStringLiteral("Voltage"));
    stpSV->setScaleMax(300);
    stpSV->setScaleMin(0);
    layout->addWidget(stpSV);
    setCentralWidget(centre);
    // Hidden until the window has its final size, but laid out meanwhile so
    // its margins can be taken from the size it will have.
    QSizePolicy policy = stpSV->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    stpSV->setSizePolicy(policy);
    stpSV->hide();
    // The chart's resize events reach eventFilter, which calls zResize and still lets the chart
    // handle them.
    stpSV->installEventFilter(this);

    QStatusBar *sbrScap = statusBar();
    sbrScap->setObjectName(QStringLiteral("sbrScap"));
    sbrScap->setSizeGripEnabled(true);
    m_panelCursor = new QLabel(sbrScap);
    m_panelHelp = new QToolButton(sbrScap);
    m_panelHelp->setText(QStringLiteral("Help"));
    m_panelStatus = new QLabel(QStringLiteral("Dadozoru"), sbrScap);
    m_panelHandles = new QToolButton(sbrScap);
    m_panelHandles->setText(kShowHandles);
    // Beside the handles, another way of looking at the chart; the toolbar
    // has no room left for it at the window's usual width.
    cmdStats = new QToolButton(sbrScap);
    cmdStats->setObjectName(QStringLiteral("cmdStats"));
    cmdStats->setText(QStringLiteral("&Statistics"));
    cmdStats->setCheckable(true);
    cmdStats->setToolTip(QStringLiteral("Average, minimum and maximum of each strip over the part of the chart in view"));
    // Flat until hovered, and reachable by Tab but not focused by a click, so clicking a panel
    // leaves focus where it was.
    for (QToolButton *panel : {m_panelHelp, cmdStats, m_panelHandles}) {
        panel->setAutoRaise(true);
        panel->setFocusPolicy(Qt::TabFocus);
    }
    m_panelCursor->setMinimumWidth(180);
    m_panelStatus->setMinimumWidth(180);
    // Stretch factors 2 and 1: spare width goes twice as much to the cursor time as to the status
    // text, while the buttons keep their own size.
    sbrScap->addWidget(m_panelCursor, 2);
    sbrScap->addWidget(m_panelHelp);
    sbrScap->addWidget(m_panelStatus, 1);
    sbrScap->addWidget(cmdStats);
    sbrScap->addWidget(m_panelHandles);
    // Panel numbers match panelText: 2 is Help and 4 is the handles.
    connect(m_panelHelp, &QToolButton::clicked, this, [this] { sbrScap_PanelClick(2); });
    connect(m_panelHandles, &QToolButton::clicked, this, [this] { sbrScap_PanelClick(4); });
    // toggled fires on every change of the check state, so the statistics appear and clear with
    // the button.
    connect(cmdStats, &QToolButton::toggled, this, &frmSVStrip::zShowStatistics);

    // CursorMoved carries the cursor time to zUpdateValues.
    connect(stpSV, &StripChart::CursorMoved, this, &frmSVStrip::zUpdateValues);
    connect(stpSV, &StripChart::HandlesMoved, this, &frmSVStrip::stpSV_HandlesMoved);
    connect(stpSV, &StripChart::ButtonEvent, this, &frmSVStrip::stpSV_ButtonEvent);
    connect(stpSV, &StripChart::ViewMoved, this, &frmSVStrip::stpSV_ViewMoved);

    m_block.reserve(kTrendSampleCount);
    // Application-wide, so key presses reach eventFilter before the focused control sees them; the
    // destructor removes it.
    qApp->installEventFilter(this);
}

frmSVStrip::~frmSVStrip()
{
    // Removed first, so no event reaches this filter while the window is being torn down.
    qApp->removeEventFilter(this);
    // The chart draws and moves m_state's view, which goes before the
    // window's children do.
    delete std::exchange(stpSV, nullptr);
}

// ---- tracks ----

void frmSVStrip::zSetTracks()
{
    // The track count changes only when the strip count does; with the same count, the existing
    // tracks are just re-placed.
    const int n = m_state.stripCount();
    if (stpSV->TrackCount() == n)
        zSizeTracks();
    else
        stpSV->setTrackCount(n);
    if (stpSV->ChannelCount() != n) stpSV->setChannelCount(n);
    stpSV->setLabelCount(n);
    const double h = stpSV->HandleHeight();
    const auto positions = m_state.stripPositions();
    for (int i = 0; i < n; ++i) {
        const StripFormat &strip = m_state.format().strips[i];
        stpSV->setCurrentTrack(i);
        // Bands come from the first n strip positions and the handle height. The first track keeps
        // its top and the last keeps its bottom, so only the inner edges move.
        const strip::TrackBand band = strip::fTrackBand(std::span(positions).first(n), i, h);
        if (i > 0) stpSV->setTrackTop(band.top);
        if (i < n - 1) stpSV->setTrackBottom(band.bottom);
        stpSV->setScaleMax(strip.maximum);
        stpSV->setScaleMin(strip.minimum);
        stpSV->setScaleMax(strip.maximum);
        stpSV->setAxisMax(strip.maximum);
        stpSV->setAxisMin(strip.minimum);
        stpSV->setTrackBackColor(Qt::white);
        // Each track is analog on channel i, with label i shown on it and its pen colour taken
        // from zColor.
        stpSV->setTrackKind(StripChart::Analog);
        stpSV->setTrackChannel(i);
        stpSV->setCurrentLabel(i);
        stpSV->setLabelTrack(i);
        stpSV->setPenColor(zColor(i));
    }
    // Shades and captions depend on the tracks just set, so they come last.
    zSetShades();
    zSetCaptions();
}

void frmSVStrip::zSetShades()
{
    // No track is shaded until samples are charted and the Setup option is on.
    const bool shown = !m_state.chartedSamples().empty() && fShowRangeABand();
    const int service = m_state.trendFormat().ConfigCode;
    for (int i = 0; i < stpSV->TrackCount(); ++i) {
        stpSV->setCurrentTrack(i);
        // An empty shade clears the track's shading; tracks past the strip count, and strips with
        // no Range A in this service, get none.
        std::optional<StripChart::ValueBand> shade;
        if (shown && i < m_state.stripCount()) {
            const StripFormat &strip = m_state.format().strips[i];
            if (const auto range = fRangeABand(fParmKey(strip.parameter, strip.phase, service), service))
                shade = StripChart::ValueBand{range->low, range->high};
        }
        stpSV->setTrackShade(shade);
    }
}

void frmSVStrip::zSizeTracks()
{
    // Bounded by both counts, so a format with more strips than tracks never reaches past the
    // chart's tracks.
    const int n = std::min(m_state.stripCount(), stpSV->TrackCount());
    const double h = stpSV->HandleHeight();
    const auto positions = m_state.stripPositions();
    for (int i = 0; i < n; ++i) {
        stpSV->setCurrentTrack(i);
        const strip::TrackBand band = strip::fTrackBand(std::span(positions).first(n), i, h);
        if (i > 0) stpSV->setTrackTop(band.top);
        if (i < n - 1) stpSV->setTrackBottom(band.bottom);
    }
}

void frmSVStrip::zBounceTracks()
{
    const int n = m_state.stripCount();
    stpSV->setTrackCount(n);
    const double h = stpSV->HandleHeight();
    // Changing the handle height is what makes the chart spread its tracks
    // evenly again; setting it back keeps the handles as they were.
    stpSV->setHandleHeight(h + 0.01);
    stpSV->setHandleHeight(h);
    // Only n - 1 handles separate n tracks, so the last strip's position is not rewritten; each
    // stored position is the centre of the handle under track i.
    for (int i = 0; i < n - 1; ++i) {
        stpSV->setCurrentTrack(i);
        m_state.setStripPosition(i, strip::fHandleCentre(stpSV->TrackBottom(), h));
    }
    zSetCaptions();
}

void frmSVStrip::zSetCaptions()
{
    stpSV->setCurrentLabel(0);
    // Every caption takes label 0's x, so all captions line up.
    const double x = stpSV->LabelX();
    // Six tenths of a text line as a share of the chart's height: a 16-pixel line on a 400-pixel
    // chart gives 0.024. The max keeps a zero-height chart from dividing by zero.
    const double lift = 0.6 * fontMetrics().height() / std::max(1, stpSV->height());
    // The plot rectangle within a unit square, so label positions are shares of the chart's size.
    const QRectF plot = strip::fPlotRect(QRectF(0, 0, 1, 1), stpSV->plotEdges());
    const int n = std::min(m_state.stripCount(), stpSV->TrackCount());
    for (int i = 0; i < n; ++i) {
        const StripFormat &strip = m_state.format().strips[i];
        stpSV->setCurrentLabel(i);
        stpSV->setLabelCaption(reports::fTrackCaption(strip));
        stpSV->setCurrentTrack(i);
        stpSV->setLabelX(x);
        stpSV->setLabelAlign(0);
        // Each caption sits at its track's top, shifted by lift.
        stpSV->setLabelY(strip::fPlotY(plot, stpSV->TrackTop()) - lift);
    }
}

void frmSVStrip::zSetHeaders()
{
    for (int i = 0; i < m_state.stripCount(); ++i) trackHeaders[i] = reports::fStripHeader(m_state.format().strips[i]);
}

void frmSVStrip::zSetCaption()
{
    setWindowTitle(reports::fChartCaption(m_state.format().title));
}

QColor frmSVStrip::zColor(int track)
{
    // Track 0 and any track past 5 are black; for example, track 3 is green (0, 128, 0).
    switch (track) {
    case 1: return QColor(255, 0, 0);
    case 2: return QColor(0, 0, 255);
    case 3: return QColor(0, 128, 0);
    case 4: return QColor(128, 0, 128);
    case 5: return QColor(128, 128, 0);
    default: return QColor(0, 0, 0);
    }
}

// ---- data ----

void frmSVStrip::zChart(double days)
{
    // Takes the samples of `days` days from m_state. Each strip's block is built into m_block,
    // which is reused for every strip, and then handed to the chart.
    const std::span<const TrendSample> samples = m_state.chartDays(days);
    for (int r = 0; r < m_state.stripCount(); ++r) {
        const StripFormat &strip = m_state.format().strips[r];
        const ParmKey key = fParmKey(strip.parameter, strip.phase, m_state.trendFormat().ConfigCode);
        zStripBlock(key, samples, m_state.recorded(), m_block);
        stpSV->AddBlock(r, m_block);
        // Interruptions dip a voltage trace: to the minimum of the strip's
        // phase, or of the mean of the service's phases on a three-phase strip.
        for (const EventPoint &event : m_state.eventPoints())
            if (const auto value = fEventValue(key, event)) stpSV->AddPoint(r, event.time, *value);
    }
    // Shading depends on whether samples are charted, so it is redone after loading.
    zSetShades();
}

// ---- cursor ----

void frmSVStrip::zUpdateValues(double time)
{
    const QRectF plot = strip::fPlotRect(QRectF(0, 0, 1, 1), stpSV->plotEdges());
    // The cursor time as a share of the chart's width, found from the start and span of the
    // chart's view.
    double x = strip::TimeScale{stpSV->StartTime(), stpSV->SpanDays(), plot.left(), plot.width()}.x(time);
    // The width of kReadoutClearance 'X' characters as a share of the chart's width; with 6
    // characters of 8 pixels on an 800-pixel chart this is 0.06, and the cursor x is then held at
    // least that far from the left edge.
    const double minimum =
        fontMetrics().horizontalAdvance(QString(kReadoutClearance, QLatin1Char('X'))) / double(std::max(1, stpSV->width()));
    x = std::max(x, minimum);
    const int n = stpSV->TrackCount();
    // Labels 0 to n - 1 stay as captions; labels n to 2n - 1 become read-outs, with read-out i
    // placed at caption i's height on track i.
    stpSV->setLabelCount(2 * n);
    for (int i = 0; i < n; ++i) {
        stpSV->setCurrentLabel(i);
        const double y = stpSV->LabelY();
        stpSV->setCurrentLabel(n + i);
        stpSV->setLabelAlign(2);
        stpSV->setLabelX(x);
        stpSV->setLabelY(y);
        stpSV->setLabelTrack(i);
        stpSV->setCurrentTrack(i);
        // Tracks past kMaxStrips read out with an empty parameter instead of indexing past the
        // format's strips.
        const QString parameter = i < kMaxStrips ? m_state.format().strips[i].parameter : QString();
        // fReadoutText is told whether the track is digital.
        stpSV->setLabelCaption(fReadoutText(parameter, stpSV->TrackValue(i), stpSV->TrackKind() == StripChart::Digital));
    }
    // Panel 1 shows the cursor time as month, day, hours and minutes with AM or PM.
    setPanelText(1, conv::formatDateTime(time, u"mmm d,  hh:mm AMPM"));
}

void frmSVStrip::zFollowCursor()
{
    // A cursor still in view has its read-outs refreshed; a removed cursor is cleared the same way
    // a chart button event with code 2 clears it.
    switch (m_state.followCursor()) {
    case ChartState::CursorFollow::NoCursor: break;
    case ChartState::CursorFollow::InView: zUpdateValues(m_state.view().cursor()); break;
    case ChartState::CursorFollow::Removed: stpSV_ButtonEvent(2); break;
    }
}

void frmSVStrip::zShowStatistics()
{
    // With the button unchecked, every track's note is cleared.
    const bool shown = cmdStats->isChecked();
    const std::span<const TrendSample> samples = m_state.chartedSamples();
    // Statistics cover the view from its start to its end, over the charted samples.
    const double from = m_state.view().start();
    const double to = m_state.view().end();
    for (int i = 0; i < stpSV->TrackCount(); ++i) {
        stpSV->setCurrentTrack(i);
        if (!shown || i >= m_state.stripCount()) {
            stpSV->setTrackNote(QString());
            continue;
        }
        const StripFormat &strip = m_state.format().strips[i];
        const ParmKey key = fParmKey(strip.parameter, strip.phase, m_state.trendFormat().ConfigCode);
        stpSV->setTrackNote(
            fStatisticsText(strip.parameter, fViewStatistics(key, samples, m_state.recorded(), from, to)));
    }
}

void frmSVStrip::stpSV_ViewMoved()
{
    // The cursor is dealt with first, then the statistics for the new view.
    zFollowCursor();
    zShowStatistics();
}

void frmSVStrip::stepCursor(int step, bool right)
{
    // No time comes back when the cursor could not step, and nothing is redrawn then.
    const auto time = m_state.stepCursor(step, right);
    if (!time) return;
    // Repaints for the moved cursor, then shows the read-outs at its new time.
    stpSV->update();
    zUpdateValues(*time);
}

bool frmSVStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == stpSV && event->type() == QEvent::Resize) {
        zResize();
        // Returns false so the chart still handles its own resize.
        return false;
    }
    // Key presses are looked at only while key preview is on.
    if (!m_keyPreview || event->type() != QEvent::KeyPress) return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // The filter sees every widget of the application; only widgets in this window move the
    // cursor.
    if (!widget || widget->window() != this) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) return false;
    const auto step = fKeyStep(key->modifiers());
    // fKeyStep gives no step for some modifier sets, and those keys pass on unchanged.
    if (!step) return false;
    stepCursor(*step, key->key() == Qt::Key_Right);
    // Consumed, so the focused control does not also act on the arrow key.
    return true;
}

// ---- handles and removal ----

void frmSVStrip::stpSV_HandlesMoved()
{
    // Captions follow the moved handles; each strip then stores the centre of the handle under its
    // track, the form zSizeTracks reads back.
    zSetCaptions();
    const double h = stpSV->HandleHeight();
    for (int i = 0; i < m_state.stripCount() && i < stpSV->TrackCount(); ++i) {
        stpSV->setCurrentTrack(i);
        m_state.setStripPosition(i, strip::fHandleCentre(stpSV->TrackBottom(), h));
    }
}

void frmSVStrip::stpSV_ButtonEvent(int code)
{
    // Only code 2 removes the cursor.
    if (code != 2) return;
    m_state.view().clearCursor();
    stpSV->update();
    // Going back to one label per track drops the read-outs zUpdateValues added.
    stpSV->setLabelCount(stpSV->TrackCount());
    setPanelText(1, QString());
}

// ---- layout ----

void frmSVStrip::zRecordMargins()
{
    const double width = stpSV->width() * kTwipsPerPixel;
    const double height = stpSV->height() * kTwipsPerPixel;
    const strip::PlotEdges edges = stpSV->plotEdges();
    // Margins in twips, derived from the chart's current plot edges and size.
    const strip::PlotMargins margins = strip::fPlotMargins(edges, width, height);
    plotLeft = margins.left;
    plotRight = margins.right;
    plotTop = margins.top;
    plotBottom = margins.bottom;
    // trackPitch holds the handle height relative to the plot's share of the chart, so zResize can
    // rebuild it for a new size.
    trackPitch = strip::fTrackPitch(stpSV->HandleHeight(), edges, height);
}

void frmSVStrip::zShowChart()
{
    // Set before zResize, which does nothing while this flag is false.
    m_chartShown = true;
    zResize();
    stpSV->show();
}

void frmSVStrip::zResize()
{
    // Skipped before zShowChart, while minimised, and at zero size.
    if (!m_chartShown || isMinimized() || stpSV->width() <= 0 || stpSV->height() <= 0) return;
    const double width = stpSV->width() * kTwipsPerPixel;
    const double height = stpSV->height() * kTwipsPerPixel;
    // The kept twip margins are turned back into plot edges for the new size; a chart 1000 pixels
    // wide is 15000 twips wide.
    const strip::PlotEdges edges = strip::fPlotEdges({plotLeft, plotRight, plotTop, plotBottom}, width, height);
    stpSV->setPlotLeft(edges.left);
    stpSV->setPlotRight(edges.right);
    stpSV->setPlotTop(edges.top);
    stpSV->setPlotBottom(edges.bottom);
    // fHandleHeight rebuilds the handle height from trackPitch with the new edges and height;
    // tracks and captions are then re-placed to match.
    stpSV->setHandleHeight(strip::fHandleHeight(trackPitch, edges, height));
    zSizeTracks();
    zSetCaptions();
}

// ---- status bar ----

QString frmSVStrip::panelText(int panel) const
{
    // Panels are numbered 1 to 4; any other number gives an empty string.
    switch (panel) {
    case 1: return m_panelCursor->text();
    case 2: return m_panelHelp->text();
    case 3: return m_panelStatus->text();
    case 4: return m_panelHandles->text();
    default: return {};
    }
}

void frmSVStrip::setPanelText(int panel, const QString &text)
{
    // Any other panel number is ignored.
    switch (panel) {
    case 1: m_panelCursor->setText(text); break;
    case 2: m_panelHelp->setText(text); break;
    case 3: m_panelStatus->setText(text); break;
    case 4: m_panelHandles->setText(text); break;
    default: break;
    }
}

void frmSVStrip::sbrScap_PanelClick(int panel)
{
    // Panel 2 opens the user guide from workFolder.
    if (panel == 2) {
        platform::openUserGuide(workFolder + QStringLiteral("Dezezerezi.hlp"), QStringLiteral("Dezezerezi.html"));
    } else if (panel == 4) {
        // Toggles by caption: pressed while showing kShowHandles, the panel switches to kNoHandles
        // and sets handle mode 3; pressed again, it switches back and sets handle mode 0.
        const bool show = m_panelHandles->text() == kShowHandles;
        m_panelHandles->setText(show ? kNoHandles : kShowHandles);
        stpSV->setHandleMode(show ? 3 : 0);
    }
}
