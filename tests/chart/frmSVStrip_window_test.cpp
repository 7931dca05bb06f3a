// The chart window with two synthetic days of 15-minute samples and a
// three-strip format: tracks and captions from the format, the cursor moved
// with the keyboard, its read-outs and status panel through zooms and pans,
// the interruption dip, cursor removal, handles, even spreading, resizing
// and the statistics of what is in view.

#include "chartmodulefixture.h"
#include "dayserial.h"
#include "recordinglauncher.h"
#include "shownhelp.h"
#include "testfolder.h"
#include "textfile.h"
#include "strip/frmSVStrip.h"
#include "strip/stripchart.h"
#include "strip/stripgeometry.h"
#include "trend/modSVChart.h"

#include <QApplication>
#include <QImage>
#include <QToolButton>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

using namespace modSVChart;

namespace {

const double kDay0 = *conv::daySerial(2010, 3, 7);
const double kDipTime = kDay0 + 100.5 / 96;

// Two days: voltages and currents swing once a day; the load lags on the
// first day and leads on the second. One interruption between samples 100
// and 101 dips to 12, 11 and 13 volts.
void loadTwoDays()
{
    trendFormat = {2, 50, 96};
    for (int k = 0; k < 192; ++k) {
        TrendSample &s = trendSamples[k];
        s.day = kDay0 + k / 96;
        s.timeOfDay = (k % 96) / 96.0;
        s.time = s.day + s.timeOfDay;
        const double swing = std::sin(2 * M_PI * k / 96);
        for (int p = 0; p < 3; ++p) {
            s.volts[p] = 120 + 5 * swing + p;
            s.amps[p] = 20 + 10 * swing + 2 * p;
            s.angle[p] = k < 96 ? 30 : 340;
        }
        s.amps[3] = 2;
    }
    recordedSamples.set();
    const double level = 120 + 5 * std::sin(2 * M_PI * 100.5 / 96);
    eventPoints[0] = {kDipTime, {level, level + 1, level + 2}};
    eventPoints[1] = {kDipTime + 0.5 / 1440, {12, 11, 13}};
    eventPoints[2] = {kDipTime + 1.0 / 1440, {level, level + 1, level + 2}};
    eventPointCount = 3;
}

void threeStrips()
{
    chartFormat.title = QStringLiteral("Feeder 4");
    chartFormat.stripCount = 3;
    chartFormat.strips[0] = {QStringLiteral("Voltage"), QStringLiteral("A"), 130, 100, 0.3};
    chartFormat.strips[1] = {QStringLiteral("Current"), QStringLiteral("3"), 50, 0, 0.62};
    chartFormat.strips[2] = {QStringLiteral("Power Factor"), QStringLiteral("3"), 100, -100, 1.02};
}

class ChartWindow : public ChartModuleTest {
protected:
    void SetUp() override
    {
        ChartModuleTest::SetUp();
        loadTwoDays();
        threeStrips();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        chart = window.stpSV;
        window.zRecordMargins();
        window.zSetTracks();
        window.zSetHeaders();
        window.zSetCaption();
        draw(2);
        window.zShowChart();
        window.setKeyPreview(true);
    }
    // What a load does around its drawing.
    void draw(int days)
    {
        chart->ClearAll();
        window.chartState().beginLoad(days);
        window.zChart(days);
        window.chartState().endLoad();
        chart->Redraw();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers) { QTest::keyClick(&window, k, modifiers); }
    int cursorSample() const { return static_cast<int>(std::lround((chart->CursorTime() - kDay0) * 96)); }
    QString label(int index) const
    {
        chart->setCurrentLabel(index);
        return chart->LabelCaption();
    }
    double labelY(int index) const
    {
        chart->setCurrentLabel(index);
        return chart->LabelY();
    }

    frmSVStrip window;
    StripChart *chart = nullptr;
};

}  // namespace

TEST_F(ChartWindow, TracksCaptionsAndHeadersFollowTheFormat)
{
    EXPECT_EQ(window.windowTitle(), "Dezezerezi  --  Format:  Feeder 4");
    EXPECT_TRUE(chart->isVisible());
    ASSERT_EQ(chart->TrackCount(), 3);
    EXPECT_EQ(chart->LabelCount(), 3);
    EXPECT_EQ(label(0), "Voltage - Phase A");
    EXPECT_EQ(label(1), "Current - Total");
    EXPECT_EQ(label(2), "Power Factor - Total");
    EXPECT_EQ(trackHeaders[0], "Voltage A");
    EXPECT_EQ(trackHeaders[1], "Current 3Ph");
    EXPECT_EQ(trackHeaders[2], "Power Factor 3Ph");

    const double h = chart->HandleHeight();
    chart->setCurrentTrack(0);
    EXPECT_EQ(chart->TrackTop(), 0);
    EXPECT_DOUBLE_EQ(chart->TrackBottom(), 0.3 - h / 2);
    EXPECT_EQ(chart->PenColor(), QColor(0, 0, 0));
    EXPECT_EQ(chart->ScaleMax(), 130);
    EXPECT_EQ(chart->AxisMin(), 100);
    chart->setCurrentTrack(1);
    EXPECT_DOUBLE_EQ(chart->TrackTop(), 0.3 + h / 2);
    EXPECT_DOUBLE_EQ(chart->TrackBottom(), 0.62 - h / 2);
    EXPECT_EQ(chart->PenColor(), QColor(255, 0, 0));
    chart->setCurrentTrack(2);
    EXPECT_DOUBLE_EQ(chart->TrackTop(), 0.62 + h / 2);
    EXPECT_EQ(chart->TrackBottom(), 1);
    EXPECT_EQ(chart->PenColor(), QColor(0, 0, 255));
    EXPECT_EQ(chart->ScaleMin(), -100);
    // Each caption sits just above its track.
    chart->setCurrentTrack(1);
    const double top1 = strip::fPlotY(strip::fPlotRect(QRectF(0, 0, 1, 1), chart->plotEdges()), chart->TrackTop());
    EXPECT_LT(labelY(1), top1);
    EXPECT_GT(labelY(1), top1 - 0.05);

    EXPECT_EQ(window.panelText(1), "");
    EXPECT_EQ(window.panelText(2), "Help");
    EXPECT_EQ(window.panelText(3), "Dadozoru");
    EXPECT_EQ(window.panelText(4), "Show Handles");
    EXPECT_EQ(frmSVStrip::zColor(3), QColor(0, 128, 0));
    EXPECT_EQ(frmSVStrip::zColor(4), QColor(128, 0, 128));
    EXPECT_EQ(frmSVStrip::zColor(5), QColor(128, 128, 0));
    EXPECT_EQ(frmSVStrip::zColor(6), QColor(0, 0, 0));
}

TEST_F(ChartWindow, KeyboardMovesTheCursorAndTheReadOutsFollow)
{
    key(Qt::Key_Right, Qt::ControlModifier);  // no cursor yet: the first sample
    EXPECT_EQ(chart->CursorTime(), trendSamples[0].time);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(cursorSample(), 4);
    key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(cursorSample(), 100);
    key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(cursorSample(), 124);
    EXPECT_EQ(chart->CursorTime(), trendSamples[124].time);
    key(Qt::Key_Right, Qt::NoModifier);  // does nothing
    EXPECT_EQ(cursorSample(), 124);

    // Sample 124 is 07:00 AM of the second day, when the load leads.
    ASSERT_EQ(chart->LabelCount(), 6);
    EXPECT_EQ(label(3), "124.8");
    EXPECT_EQ(label(4), "31.7");
    EXPECT_EQ(label(5), "94.0% Lead");
    EXPECT_EQ(window.panelText(1), "Mar 8,  07:00 AM");
    const QRectF plot = strip::fPlotRect(QRectF(0, 0, 1, 1), chart->plotEdges());
    const double x = strip::TimeScale{kDay0, 2, plot.left(), plot.width()}.x(trendSamples[124].time);
    for (int i = 0; i < 3; ++i) {
        const double captionY = labelY(i);
        chart->setCurrentLabel(3 + i);
        EXPECT_EQ(chart->LabelAlign(), 2);
        EXPECT_EQ(chart->LabelTrack(), i);
        EXPECT_EQ(chart->LabelY(), captionY);
        EXPECT_NEAR(chart->LabelX(), x, 1e-9);
    }

    // Both ends hold.
    key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(cursorSample(), 191);
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(cursorSample(), 191);
    EXPECT_EQ(window.panelText(1), "Mar 8,  11:45 PM");
    key(Qt::Key_Left, Qt::AltModifier);
    key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(cursorSample(), 0);
    key(Qt::Key_Right, Qt::ControlModifier);
    key(Qt::Key_Right, Qt::ControlModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(cursorSample(), 0);
    EXPECT_EQ(label(5), "86.6% Lag");
    EXPECT_EQ(window.panelText(1), "Mar 7,  12:00 AM");

    // Near the left edge the read-outs keep clear of the captions.
    chart->setCurrentLabel(3);
    EXPECT_GT(chart->LabelX(), chart->PlotLeft());
}

TEST_F(ChartWindow, InterruptionsDipTheVoltageTrackOnly)
{
    chart->setCursorTime(kDipTime + 0.5 / 1440);
    window.zUpdateValues(chart->CursorTime());
    EXPECT_EQ(chart->TrackValue(0), 12);
    EXPECT_EQ(label(3), "12.0");
    EXPECT_NE(label(4), "12.0");

    // A three-phase voltage strip dips to the mean of the three phases.
    chartFormat.strips[0].phase = QStringLiteral("3");
    draw(2);
    chart->setCursorTime(kDipTime + 0.5 / 1440);
    EXPECT_EQ(chart->TrackValue(0), 12);
    chart->setCursorTime(trendSamples[100].time);
    EXPECT_NEAR(chart->TrackValue(0), 121 + 5 * std::sin(2 * M_PI * 100 / 96), 1e-9);
}

// On a split-phase recording phase C holds nothing (the interruption file's
// C voltages read as 0 too): a three-phase voltage strip and its dips show
// the mean of phases A and B.
TEST_F(ChartWindow, ASplitPhaseTotalVoltageStripAndItsDipsAveragePhasesAAndB)
{
    trendFormat.ConfigCode = 1;
    for (int k = 0; k < 192; ++k) trendSamples[k].volts[2] = trendSamples[k].amps[2] = 0;
    for (int e = 0; e < 3; ++e) eventPoints[e].volts[2] = 0;
    chartFormat.strips[0].phase = QStringLiteral("3");
    draw(2);
    chart->setCursorTime(kDipTime + 0.5 / 1440);
    EXPECT_EQ(chart->TrackValue(0), 11.5);
    chart->setCursorTime(trendSamples[100].time);
    EXPECT_NEAR(chart->TrackValue(0), 120.5 + 5 * std::sin(2 * M_PI * 100 / 96), 1e-9);
    window.zUpdateValues(chart->CursorTime());
    EXPECT_EQ(label(4), QString::number(21 + 10 * std::sin(2 * M_PI * 100 / 96), 'f', 1)) << "the current: A and B too";
}

TEST_F(ChartWindow, RightButtonRemovesTheCursorAndItsReadOuts)
{
    key(Qt::Key_Right, Qt::AltModifier);
    ASSERT_EQ(chart->LabelCount(), 6);
    QTest::mouseClick(chart, Qt::RightButton, Qt::NoModifier, QPoint(chart->width() / 2, chart->height() / 2));
    EXPECT_EQ(chart->CursorTime(), 0);
    EXPECT_EQ(chart->LabelCount(), 3);
    EXPECT_EQ(window.panelText(1), "");

    // A click with the left button places it again, read-outs and all.
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, QPoint(chart->width() / 2, chart->height() / 2));
    EXPECT_NE(chart->CursorTime(), 0);
    EXPECT_EQ(chart->LabelCount(), 6);
    EXPECT_FALSE(window.panelText(1).isEmpty());
}

TEST_F(ChartWindow, HandlesPanelDragsAndEvenSpreading)
{
    window.sbrScap_PanelClick(4);
    EXPECT_EQ(window.panelText(4), "No Handles");
    EXPECT_EQ(chart->HandleMode(), 3);

    const double before = labelY(1);
    const double h = chart->HandleHeight();
    const QRectF plot = strip::fPlotRect(chart->rect(), chart->plotEdges());
    const int x = chart->width() / 2;
    const QPoint grip(x, static_cast<int>(strip::fPlotY(plot, 0.3)));
    const QPoint lower(x, static_cast<int>(strip::fPlotY(plot, 0.4)));
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(chart, lower);
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, lower);
    EXPECT_NEAR(chartFormat.strips[0].position, 0.4, 2.0 / plot.height());
    chart->setCurrentTrack(0);
    EXPECT_DOUBLE_EQ(chartFormat.strips[0].position, strip::fHandleCentre(chart->TrackBottom(), h));
    EXPECT_GT(labelY(1), before);  // the caption moved with its track
    EXPECT_DOUBLE_EQ(chartFormat.strips[1].position, 0.62);

    window.zBounceTracks();
    const double track = (1 - 2 * h) / 3;
    EXPECT_NEAR(chartFormat.strips[0].position, strip::fHandleCentre(track, h), 1e-12);
    EXPECT_NEAR(chartFormat.strips[1].position, 2 * track + 1.5 * h, 1e-12);

    window.sbrScap_PanelClick(4);
    EXPECT_EQ(window.panelText(4), "Show Handles");
    EXPECT_EQ(chart->HandleMode(), 0);

    // Help: the user guide beside the program, or a help file the user placed.
    RecordingLauncher launcher;
    TestFolder folder;
    workFolder = folder.path() + "/";
    window.sbrScap_PanelClick(2);
    EXPECT_EQ(shownGuide(), QCoreApplication::applicationDirPath() + "/Dezezerezi.html");
    EXPECT_TRUE(launcher.documents.isEmpty());
    closeHelpWindows();
    ASSERT_TRUE(conv::writeTextFile(workFolder + "Dezezerezi.hlp", {"help"}));
    window.sbrScap_PanelClick(2);
    EXPECT_EQ(launcher.documents.last(), workFolder + "Dezezerezi.hlp");
    window.sbrScap_PanelClick(1);
    window.sbrScap_PanelClick(3);
    EXPECT_EQ(launcher.documents.size(), 1);
    EXPECT_TRUE(shownHelpWindows().isEmpty());
}

TEST_F(ChartWindow, ResizingKeepsThePlotMarginsInPixels)
{
    const strip::PlotMargins margins = strip::fPlotMargins(chart->plotEdges(), chart->width(), chart->height());
    const double pitch = strip::fTrackPitch(chart->HandleHeight(), chart->plotEdges(), chart->height());
    const QSize before = chart->size();

    window.resize(window.width() + 300, window.height() + 200);
    QTest::qWait(50);
    ASSERT_NE(chart->size(), before);
    const strip::PlotMargins after = strip::fPlotMargins(chart->plotEdges(), chart->width(), chart->height());
    EXPECT_NEAR(after.left, margins.left, 1e-6);
    EXPECT_NEAR(after.right, margins.right, 1e-6);
    EXPECT_NEAR(after.top, margins.top, 1e-6);
    EXPECT_NEAR(after.bottom, margins.bottom, 1e-6);
    EXPECT_NEAR(strip::fTrackPitch(chart->HandleHeight(), chart->plotEdges(), chart->height()), pitch, 1e-6);
    // The tracks keep the format's positions.
    chart->setCurrentTrack(0);
    EXPECT_DOUBLE_EQ(strip::fHandleCentre(chart->TrackBottom(), chart->HandleHeight()), 0.3);
}

TEST_F(ChartWindow, OneStripAndTheDefaultFormatWithoutAPhase)
{
    chartFormat = ChartFormat{};
    chartFormat.title = QStringLiteral("New");
    chartFormat.stripCount = 1;
    chartFormat.strips[0].parameter = QStringLiteral("Voltage");
    window.zSetTracks();
    draw(2);
    EXPECT_EQ(chart->TrackCount(), 1);
    EXPECT_EQ(label(0), "Voltage - Phase ");
    key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(chart->LabelCount(), 2);
    EXPECT_EQ(chart->TrackValue(0), 0);  // no phase: charted as 0
    EXPECT_EQ(label(1), "0.00");
    chart->setCurrentTrack(0);
    EXPECT_EQ(chart->TrackTop(), 0);
    EXPECT_EQ(chart->TrackBottom(), 1);
}

// Samples no file gave (before the first record, a missing stretch) are
// zero in every field, but the read-outs say there is no data instead of
// showing 0, and the status bar still shows where the cursor is.
TEST_F(ChartWindow, ReadOutsSayNoDataWhereNothingWasRecorded)
{
    for (int k = 0; k < 192; ++k) {
        if (k >= 24 && k < 150) continue;
        trendSamples[k] = TrendSample{trendSamples[k].time, trendSamples[k].day, trendSamples[k].timeOfDay};
        recordedSamples[k] = false;
    }
    draw(2);
    // The power factor strip (blue, -100 to 100) would show 0 across its middle.
    const QImage image = chart->grab().toImage();
    const QRectF plot = strip::fPlotRect(image.rect(), chart->plotEdges());
    const strip::TimeScale scale{kDay0, 2, plot.left(), plot.width()};
    auto blueInColumn = [&](double sample) {
        const int x = static_cast<int>(scale.x(kDay0 + sample / 96));
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == QColor(0, 0, 255)) return true;
        return false;
    };
    for (double k : {5.0, 20.0, 160.0, 185.0}) EXPECT_FALSE(blueInColumn(k)) << k;
    EXPECT_TRUE(blueInColumn(100));
    for (int sample : {0, 10, 160, 191}) {
        chart->setCursorTime(trendSamples[sample].time);
        window.zUpdateValues(chart->CursorTime());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(label(3 + i), "no data") << sample << " " << i;
    }
    EXPECT_EQ(window.panelText(1), "Mar 8,  11:45 PM");
    chart->setCursorTime(trendSamples[24].time);
    window.zUpdateValues(chart->CursorTime());
    EXPECT_EQ(label(3), "125.0");
    EXPECT_EQ(label(5), "86.6% Lag");
}

namespace {

void wheel(StripChart *chart, QPointF pos, int delta)
{
    QWheelEvent event(pos, chart->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &event);
}

// Where a time lies across the chart, as a fraction of its width.
double xOf(const StripChart *chart, double time)
{
    const QRectF plot = strip::fPlotRect(QRectF(0, 0, 1, 1), chart->plotEdges());
    return strip::TimeScale{chart->StartTime(), chart->SpanDays(), plot.left(), plot.width()}.x(time);
}

}  // namespace

// A zoom (wheel) or a pan (middle button) moves the cursor across the chart:
// the read-outs go with it; a cursor panned out of view takes its read-outs
// and the time in the status bar with it, so Print heads no chart with them.
TEST_F(ChartWindow, ReadOutsFollowTheCursorWhenTheViewIsZoomedOrPanned)
{
    key(Qt::Key_Right, Qt::ControlModifier);
    key(Qt::Key_Right, Qt::AltModifier);
    key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(cursorSample(), 120);  // 06:00 AM of the second day
    const QRectF plot = strip::fPlotRect(chart->rect(), chart->plotEdges());
    const QPointF noon(plot.left() + 0.75 * plot.width(), plot.center().y());

    wheel(chart, noon, 3 * 120);
    ASSERT_LT(chart->SpanDays(), 1.1);
    ASSERT_EQ(chart->LabelCount(), 6);
    for (int i = 0; i < 3; ++i) {
        chart->setCurrentLabel(3 + i);
        EXPECT_NEAR(chart->LabelX(), xOf(chart, trendSamples[120].time), 1e-9) << "read-out " << i;
    }
    EXPECT_EQ(label(3), "125.0");
    EXPECT_EQ(window.panelText(1), "Mar 8,  06:00 AM");

    // Dragged a plot's width to the right: the first day in view.
    QTest::mousePress(chart, Qt::MiddleButton, Qt::NoModifier, noon.toPoint());
    QTest::mouseMove(chart, (noon + QPointF(plot.width(), 0)).toPoint());
    QTest::mouseRelease(chart, Qt::MiddleButton, Qt::NoModifier, (noon + QPointF(plot.width(), 0)).toPoint());
    ASSERT_EQ(chart->StartTime(), kDay0);
    EXPECT_EQ(chart->CursorTime(), 0);
    EXPECT_EQ(chart->LabelCount(), 3);
    EXPECT_EQ(window.panelText(1), "");
}

// "Statistics" (Alt+S) notes, per strip, the average, minimum and maximum
// of the recorded samples in view, and follows each zoom and pan; up again,
// the notes go.
TEST_F(ChartWindow, StatisticsOfWhatIsInView)
{
    auto note = [&](int track) {
        chart->setCurrentTrack(track);
        return chart->TrackNote();
    };
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    // A mnemonic clicks its button as the mouse would, press and release.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.cmdStats->isChecked(); })) << "Alt+S";
    // Two whole days of a daily swing: the middle of it on average.
    EXPECT_EQ(note(0), "Avg 120.0  Min 115.0  Max 125.0");
    EXPECT_EQ(note(1), "Avg 22.0  Min 12.0  Max 32.0");
    EXPECT_EQ(note(2), "Avg 3.7% Lead  Min 94.0% Lead  Max 86.6% Lag");

    // Zoomed in from the left edge: the samples up to the right edge.
    const QRectF plot = strip::fPlotRect(chart->rect(), chart->plotEdges());
    wheel(chart, QPointF(plot.left(), plot.center().y()), 2 * 120);
    const double right = chart->StartTime() + chart->SpanDays();
    double sum = 0;
    double low = 1e9;
    double high = -1e9;
    int count = 0;
    for (int k = 0; k < 192 && trendSamples[k].time <= right; ++k, ++count) {
        sum += trendSamples[k].volts[0];
        low = std::min(low, trendSamples[k].volts[0]);
        high = std::max(high, trendSamples[k].volts[0]);
    }
    ASSERT_GT(count, 100);
    ASSERT_LT(count, 192);
    EXPECT_EQ(note(0), QStringLiteral("Avg %1  Min %2  Max %3")
                           .arg(sum / count, 0, 'f', 1)
                           .arg(low, 0, 'f', 1)
                           .arg(high, 0, 'f', 1));

    // Samples no file gave are left out, not taken as zeros.
    for (int k = 0; k < 48; ++k) {
        trendSamples[k] = TrendSample{trendSamples[k].time, trendSamples[k].day, trendSamples[k].timeOfDay};
        recordedSamples[k] = false;
    }
    draw(2);
    window.zShowStatistics();
    EXPECT_EQ(note(0).section(QLatin1String("  "), 1), "Min 115.0  Max 125.0");

    window.cmdStats->click();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(note(i), "") << i;
}
