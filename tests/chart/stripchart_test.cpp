// The strip-chart widget as its callers rely on it: tracks stacked in order
// and spread evenly, per-track values addressing the current track, points
// drawn in time order however they came, the value at the cursor, the mouse
// (cursor, removal, handles, zoom) and drawing onto any painter.

#include "strip/stripchart.h"
#include "strip/stripgeometry.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <climits>
#include <functional>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kStart = 40244.0;  // 03/07/2010

// Three tracks, 0..200 each, one day of 15-minute points on track 1.
class StripChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(800, 500);
        chart.setTrackCount(3);
        chart.setChannelCount(3);
        for (int i = 0; i < 3; ++i) {
            chart.setCurrentTrack(i);
            chart.setScaleMax(200);
            chart.setScaleMin(0);
        }
        chart.setSpanDays(1);
        for (int k = 0; k < 96; ++k) day.push_back({kStart + k / 96.0, 100.0 + k});
        for (int i = 0; i < 3; ++i) chart.AddBlock(i, day);
    }
    QRectF plot() const { return strip::fPlotRect(chart.rect(), chart.plotEdges()); }
    QPointF at(double time, double fractionOfPlotHeight) const
    {
        const QRectF p = plot();
        return QPointF(strip::TimeScale{chart.StartTime(), chart.SpanDays(), p.left(), p.width()}.x(time),
                       strip::fPlotY(p, fractionOfPlotHeight));
    }
    void wheel(QPointF pos, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWheelEvent event(pos, chart.mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &event);
    }

    StripChart chart;
    std::vector<strip::ChartPoint> day;
};

}  // namespace

TEST_F(StripChartTest, TracksStackAndSpreadEvenly)
{
    const double h = chart.HandleHeight();
    double previousBottom = -h;
    for (int i = 0; i < 3; ++i) {
        chart.setCurrentTrack(i);
        EXPECT_NEAR(chart.TrackTop() - previousBottom, h, 1e-12) << i;
        previousBottom = chart.TrackBottom();
    }
    EXPECT_EQ(previousBottom, 1);

    chart.setCurrentTrack(1);
    chart.setTrackTop(0.5);
    chart.setScaleMax(130);
    chart.setPenColor(QColor(255, 0, 0));
    chart.setCurrentTrack(0);
    EXPECT_EQ(chart.ScaleMax(), 200);
    EXPECT_EQ(chart.PenColor(), QColor(Qt::black));
    chart.setCurrentTrack(1);
    EXPECT_EQ(chart.TrackTop(), 0.5);
    EXPECT_EQ(chart.ScaleMax(), 130);
    EXPECT_EQ(chart.PenColor(), QColor(255, 0, 0));
    EXPECT_EQ(chart.TrackChannel(), 1);

    // Changing the handle height spreads the tracks again.
    chart.setHandleHeight(0.1);
    EXPECT_NEAR(chart.TrackTop(), (1 - 0.2) / 3 + 0.1, 1e-12);
    chart.setTrackCount(6);
    chart.setCurrentTrack(5);
    EXPECT_EQ(chart.CurrentTrack(), 5);
    EXPECT_EQ(chart.TrackBottom(), 1);
    EXPECT_NEAR(chart.TrackTop(), 5 * ((1 - 0.5) / 6 + 0.1), 1e-12);
    chart.setCurrentTrack(9);  // out of range: the last one
    EXPECT_EQ(chart.CurrentTrack(), 5);
}

TEST_F(StripChartTest, LabelsAddressTheCurrentLabel)
{
    chart.setLabelCount(6);
    chart.setCurrentLabel(4);
    chart.setLabelCaption(QStringLiteral("85.0% Lag"));
    chart.setLabelAlign(2);
    chart.setLabelX(0.5);
    chart.setCurrentLabel(0);
    chart.setLabelCaption(QStringLiteral("Voltage - Phase A"));
    chart.setCurrentLabel(4);
    EXPECT_EQ(chart.LabelCaption(), "85.0% Lag");
    EXPECT_EQ(chart.LabelAlign(), 2);
    EXPECT_EQ(chart.LabelX(), 0.5);
    chart.setLabelCount(3);  // the read-outs go, the captions stay
    EXPECT_EQ(chart.LabelCount(), 3);
    EXPECT_EQ(chart.CurrentLabel(), 2);
    chart.setCurrentLabel(0);
    EXPECT_EQ(chart.LabelCaption(), "Voltage - Phase A");
}

TEST_F(StripChartTest, PointsAddedSinglyJoinTheTraceInTimeOrder)
{
    EXPECT_EQ(chart.StartTime(), kStart);  // the first point added sets the start
    const double dip = kStart + 10.5 / 96.0;
    chart.AddPoint(1, dip, 5);
    chart.AddPoint(1, kStart + 10.25 / 96.0, 110.25);
    chart.setCursorTime(dip);
    EXPECT_EQ(chart.TrackValue(1), 5);
    EXPECT_EQ(chart.TrackValue(0), 110.5);  // between two samples
    chart.setCursorTime(kStart + 3 / 96.0);
    EXPECT_EQ(chart.TrackValue(2), 103);
    chart.setCursorTime(0);
    EXPECT_EQ(chart.TrackValue(1), 0);
    EXPECT_EQ(chart.TrackValue(7), 0);

    chart.ClearTrack(1);
    chart.ClearTrack(3);  // no such channel: nothing happens
    chart.setCursorTime(kStart + 3 / 96.0);
    EXPECT_EQ(chart.TrackValue(1), 0);
    EXPECT_EQ(chart.TrackValue(0), 103);

    chart.ClearAll();
    chart.AddPoint(0, kStart + 2, 1);
    EXPECT_EQ(chart.StartTime(), kStart + 2);
}

TEST_F(StripChartTest, DrawnTraceKeepsAOneSampleDipAtFullLoad)
{
    chart.ClearAll();
    chart.setSpanDays(10);
    std::vector<strip::ChartPoint> points;
    for (int k = 0; k < 14401; ++k) points.push_back({kStart + k / 1440.0, 150});
    points[7005].value = 20;  // inside a pixel column, neither its first nor its last sample
    chart.setCurrentTrack(0);
    chart.setPenColor(QColor(255, 0, 0));
    chart.AddBlock(0, points);

    QImage image(1600, 1000, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    chart.drawChart(painter, image.rect());
    painter.end();

    const QRectF p = strip::fPlotRect(image.rect(), chart.plotEdges());
    chart.setCurrentTrack(0);
    const QRectF track = strip::fTrackRect(p, {chart.TrackTop(), chart.TrackBottom()});
    const int dipX = static_cast<int>(strip::TimeScale{kStart, 10, p.left(), p.width()}.x(points[7005].time));
    auto redRun = [&](int x) {
        int from = static_cast<int>(strip::fValueY(track, 150, 0, 200)) + 2;
        int to = static_cast<int>(strip::fValueY(track, 20, 0, 200)) - 2;
        for (int y = from; y <= to; ++y)
            if (image.pixelColor(x, y) != QColor(255, 0, 0)) return false;
        return true;
    };
    EXPECT_TRUE(redRun(dipX) || redRun(dipX + 1) || redRun(dipX - 1)) << "the dip is drawn down to its value";
    EXPECT_FALSE(redRun(dipX - 40)) << "elsewhere the trace stays level";
    EXPECT_EQ(image.pixelColor(2, 2), chart.BackColor());
}

// Scales that cannot be drawn (equal bounds, bounds too close for their
// size, a range beyond the largest double, no number at all) draw no trace
// and no scale numbers, and drawing them returns.
TEST_F(StripChartTest, ScalesThatCannotBeDrawnDrawNoTraceAndReturn)
{
    const double scales[][2] = {{1e17, 99999999999999984.0}, {1e308, -1e308}, {100, 100}, {NAN, 0}, {INFINITY, -INFINITY}};
    for (const auto &scale : scales) {
        chart.setCurrentTrack(1);
        chart.setPenColor(QColor(255, 0, 0));
        chart.setScaleMax(scale[0]);
        chart.setScaleMin(scale[1]);
        chart.setAxisMax(scale[0]);
        chart.setAxisMin(scale[1]);
        QImage image(800, 500, QImage::Format_RGB32);
        QPainter painter(&image);
        chart.drawChart(painter, image.rect());
        painter.end();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) red += image.pixelColor(x, y) == QColor(255, 0, 0);
        EXPECT_EQ(red, 0) << scale[0] << " " << scale[1];
    }
}

// Where a trace has no recorded sample (NaN) nothing is drawn: no line
// down to 0 and none across the gap; recorded stretches keep their line.
TEST_F(StripChartTest, NoLineWhereNothingWasRecorded)
{
    chart.ClearAll();
    std::vector<strip::ChartPoint> points = day;
    for (int k = 0; k < 96; ++k)
        if (k < 24 || (k >= 48 && k < 72)) points[k].value = NAN;  // before the first record, and a gap
    chart.setCurrentTrack(1);
    chart.setPenColor(QColor(255, 0, 0));
    chart.AddBlock(1, points);
    QImage image(800, 500, QImage::Format_RGB32);
    QPainter painter(&image);
    chart.drawChart(painter, image.rect());
    painter.end();

    auto redInColumn = [&](double sample) {
        const int x = static_cast<int>(at(kStart + sample / 96, 0).x());
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == QColor(255, 0, 0)) return true;
        return false;
    };
    for (double k : {2.0, 12.0, 23.5, 50.0, 60.0, 71.5}) EXPECT_FALSE(redInColumn(k)) << k;
    for (double k : {30.0, 40.0, 80.0, 90.0}) EXPECT_TRUE(redInColumn(k)) << k;

    chart.setCursorTime(kStart + 60.0 / 96);
    EXPECT_TRUE(std::isnan(chart.TrackValue(1)));
    chart.setCursorTime(kStart + 30.0 / 96);
    EXPECT_EQ(chart.TrackValue(1), 130);
}

TEST_F(StripChartTest, PrintChartPlacesTheChartInInches)
{
    QImage page(1200, 900, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(200 / 0.0254));
    page.setDotsPerMeterY(qRound(200 / 0.0254));
    page.fill(QColor(1, 2, 3));
    chart.setBackColor(Qt::white);
    QPainter painter(&page);
    chart.PrintChart(painter, 1.5, 1.5, 4, 2.5);  // 300..1100 x 300..800 pixels
    painter.end();
    EXPECT_EQ(page.pixelColor(299, 299), QColor(1, 2, 3));
    EXPECT_EQ(page.pixelColor(301, 301), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(1098, 798), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(1101, 801), QColor(1, 2, 3));
}

TEST_F(StripChartTest, MousePlacesDragsAndRemovesTheCursor)
{
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QSignalSpy moved(&chart, &StripChart::CursorMoved);
    QSignalSpy buttons(&chart, &StripChart::ButtonEvent);

    // A click snaps to the nearest sample.
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, at(kStart + 20.3 / 96.0, 0.5).toPoint());
    ASSERT_EQ(moved.size(), 1);
    EXPECT_DOUBLE_EQ(moved[0][0].toDouble(), kStart + 20 / 96.0);
    EXPECT_DOUBLE_EQ(chart.CursorTime(), kStart + 20 / 96.0);
    EXPECT_DOUBLE_EQ(chart.TrackValue(0), 120);

    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, at(kStart + 20 / 96.0, 0.5).toPoint());
    QTest::mouseMove(&chart, at(kStart + 50 / 96.0, 0.5).toPoint());
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, at(kStart + 50 / 96.0, 0.5).toPoint());
    EXPECT_DOUBLE_EQ(chart.CursorTime(), kStart + 50 / 96.0);
    EXPECT_DOUBLE_EQ(moved.last()[0].toDouble(), kStart + 50 / 96.0);

    QTest::mouseClick(&chart, Qt::RightButton, Qt::NoModifier, at(kStart + 0.7, 0.5).toPoint());
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0][0].toInt(), 2);
    EXPECT_EQ(chart.CursorTime(), 0);
}

TEST_F(StripChartTest, HandlesDragOnlyWhenShown)
{
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QSignalSpy handles(&chart, &StripChart::HandlesMoved);
    chart.setCurrentTrack(0);
    const double bottom0 = chart.TrackBottom();
    const double centre = strip::fHandleCentre(bottom0, chart.HandleHeight());
    const QPoint grip = at(kStart + 0.5, centre).toPoint();
    const QPoint lower = at(kStart + 0.5, centre + 0.1).toPoint();

    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(&chart, lower);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, lower);
    EXPECT_EQ(handles.size(), 0);
    EXPECT_EQ(chart.TrackBottom(), bottom0);

    chart.setCursorTime(0);
    chart.setHandleMode(3);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(&chart, lower);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, lower);
    EXPECT_GE(handles.size(), 1);
    EXPECT_NEAR(chart.TrackBottom(), bottom0 + 0.1, 0.01);
    const double newBottom = chart.TrackBottom();
    chart.setCurrentTrack(1);
    EXPECT_NEAR(chart.TrackTop() - newBottom, chart.HandleHeight(), 1e-12);
    EXPECT_EQ(chart.CursorTime(), 0) << "dragging a handle does not place the cursor";

    // A handle stops short of squeezing a track away.
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, at(kStart + 0.5, strip::fHandleCentre(newBottom, chart.HandleHeight())).toPoint());
    QTest::mouseMove(&chart, at(kStart + 0.5, 0.99).toPoint());
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, at(kStart + 0.5, 0.99).toPoint());
    chart.setCurrentTrack(1);
    EXPECT_GT(chart.TrackBottom() - chart.TrackTop(), 0.019);
}

TEST_F(StripChartTest, WheelZoomsAndPansAndSetViewShowsItAll)
{
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    const double noon = kStart + 0.5;
    const QPointF pointer = at(noon, 0.5);
    wheel(pointer, 120 * 3);
    EXPECT_NEAR(chart.SpanDays(), std::pow(1.25, -3), 1e-9);
    // The time under the pointer stays under it.
    const QRectF p = plot();
    EXPECT_NEAR((strip::TimeScale{chart.StartTime(), chart.SpanDays(), p.left(), p.width()}.time(pointer.x())), noon, 1e-9);

    const double before = chart.StartTime();
    wheel(at(noon, 0.5), -120, Qt::ShiftModifier);
    EXPECT_NEAR(chart.StartTime() - before, 0.1 * chart.SpanDays(), 1e-9);
    EXPECT_NEAR(chart.TimeOffset(), chart.StartTime() - kStart, 1e-9);

    // Zooming out never goes past the whole span.
    wheel(at(noon, 0.5), -120 * 20);
    EXPECT_EQ(chart.SpanDays(), 1);
    EXPECT_EQ(chart.StartTime(), kStart);

    chart.SetView(0.25, 0.5);
    EXPECT_DOUBLE_EQ(chart.StartTime(), kStart + 0.25);
    EXPECT_DOUBLE_EQ(chart.SpanDays(), 0.25);
    chart.SetView(0, 1);
    EXPECT_EQ(chart.StartTime(), kStart);
    EXPECT_EQ(chart.SpanDays(), 1);
}

// Only the user's zooms and pans say the view moved, and only when it did;
// the windows set the view themselves around a load.
TEST_F(StripChartTest, TheUsersZoomsAndPansSayTheViewMoved)
{
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QSignalSpy moved(&chart, &StripChart::ViewMoved);
    wheel(at(kStart + 0.5, 0.5), -120);  // out, at the whole span already
    EXPECT_EQ(moved.size(), 0);
    wheel(at(kStart + 0.5, 0.5), 120);
    EXPECT_EQ(moved.size(), 1);
    wheel(at(kStart + 0.5, 0.5), -120, Qt::ShiftModifier);
    EXPECT_EQ(moved.size(), 2);
    const double start = chart.StartTime();
    QTest::mousePress(&chart, Qt::MiddleButton, Qt::NoModifier, at(kStart + 0.5, 0.5).toPoint());
    QTest::mouseMove(&chart, at(kStart + 0.4, 0.5).toPoint());
    QTest::mouseRelease(&chart, Qt::MiddleButton, Qt::NoModifier, at(kStart + 0.4, 0.5).toPoint());
    EXPECT_GT(chart.StartTime(), start);
    EXPECT_EQ(moved.size(), 3);
    chart.SetView(0, 1);
    chart.setTimeOffset(0.1);
    chart.setSpanDays(2);
    EXPECT_EQ(moved.size(), 3);
}

// Until a point is added (or the start set), the time axis has no times to
// show: no ticks, no labels, no grid.
TEST(StripChartTimeAxis, NoTimesUntilSomethingIsLoaded)
{
    StripChart chart;
    chart.resize(800, 500);
    const auto axis = [&] {
        QImage image(chart.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.drawLayer(painter, chart.rect(), StripChart::Layer::TimeAxis);
        return image;
    };
    QImage blank(chart.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(axis(), blank) << "a new chart";
    chart.AddPoint(0, kStart, 1);
    EXPECT_NE(axis(), blank) << "a point added";
    chart.ClearAll();
    EXPECT_EQ(axis(), blank) << "cleared";
    chart.setStartTime(kStart);
    EXPECT_NE(axis(), blank) << "a start set";
}

// A track's note ends at the plot's right edge on the line above the track,
// in the track's colour, and moves left of a read-out that lies there.
TEST_F(StripChartTest, ANoteSitsAboveItsTrackClearOfItsReadOut)
{
    chart.setLabelCount(3);
    for (int i = 0; i < 3; ++i) {
        chart.setCurrentTrack(i);
        chart.setPenColor(QColor(0, 0, 255));
    }
    chart.setCurrentTrack(1);
    chart.setPenColor(QColor(255, 0, 0));
    chart.setCurrentLabel(1);
    chart.setLabelTrack(1);
    chart.setLabelAlign(0);
    chart.setLabelX(chart.PlotLeft());
    chart.setLabelCaption(QStringLiteral("Voltage - Phase A"));
    const QRectF plot = strip::fPlotRect(chart.rect(), chart.plotEdges());
    const double top = strip::fPlotY(plot, chart.TrackTop());
    chart.setLabelY((top - strip::kCaptionLift * chart.fontMetrics().height()) / chart.height());
    // The read-out of track 1, ending at the plot's right edge.
    chart.setCurrentLabel(2);
    chart.setLabelTrack(1);
    chart.setLabelAlign(2);
    chart.setLabelX(chart.PlotRight());
    chart.setLabelY((top - strip::kCaptionLift * chart.fontMetrics().height()) / chart.height());
    const QString readOut = QStringLiteral("123.4");
    const auto draw = [&](const QString &note, const QString &readOutText) {
        chart.setCurrentTrack(1);
        chart.setTrackNote(note);
        chart.setCurrentLabel(2);
        chart.setLabelCaption(readOutText);
        QImage image(chart.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        chart.drawChart(painter, chart.rect());
        return image;
    };
    // The pixels of track 1's colour above its frame from column `from` on:
    // their count and extent.
    struct Ink {
        int pixels = 0;
        int left = INT_MAX;
        int right = -1;
        int bottom = -1;
    };
    const auto ink = [&](const QImage &image, int from, int to) {
        Ink found;
        for (int y = 0; y < static_cast<int>(top); ++y)
            for (int x = from; x < to; ++x)
                if (image.pixelColor(x, y) == QColor(255, 0, 0)) {
                    ++found.pixels;
                    found.left = std::min(found.left, x);
                    found.right = std::max(found.right, x);
                    found.bottom = std::max(found.bottom, y);
                }
        return found;
    };
    const int middle = static_cast<int>(plot.center().x());
    const QString statistics = QStringLiteral("Avg 150.0  Min 100.0  Max 195.0");
    EXPECT_EQ(ink(draw(QString(), QString()), middle, chart.width()).pixels, 0);
    const Ink note = ink(draw(statistics, QString()), middle, chart.width());
    EXPECT_GT(note.pixels, 0);
    EXPECT_LE(note.right, plot.right());
    EXPECT_GT(note.right, plot.right() - 6);
    EXPECT_LT(note.bottom, top - 1) << "clear of the frame";
    const Ink alone = ink(draw(QString(), readOut), middle, chart.width());
    ASSERT_GT(alone.pixels, 0);
    const QImage both = draw(statistics, readOut);
    EXPECT_EQ(ink(both, alone.left, chart.width()).pixels, alone.pixels) << "nothing of the note on the read-out";
    const Ink moved = ink(both, middle, alone.left);
    EXPECT_GT(moved.pixels, 0);
    EXPECT_LT(moved.right, alone.left - 2);
}

// The traces are drawn as runs of rows per pixel column; a plain polyline
// through every point, clipped to the track, lights the same columns from
// the same top row to the same bottom row: a one-sample dip, a flat trace, a
// trace beyond both scale limits, a single point, a noisy trace.
TEST_F(StripChartTest, TracesLightTheColumnsAPolylineOfEveryPointLights)
{
    using Points = std::vector<strip::ChartPoint>;
    auto samples = [](int count, auto value) {
        Points points;
        for (int k = 0; k < count; ++k) points.push_back({kStart + k / 1440.0, value(k)});
        return points;
    };
    unsigned seed = 7;
    const struct {
        const char *name;
        Points points;
    } cases[] = {
        {"dip", samples(14401, [](int k) { return k == 7005 ? 20.0 : 150.0; })},
        {"flat", samples(14401, [](int) { return 150.0; })},
        {"off the scale", samples(14401, [](int k) { return 100 + 250 * std::sin(k / 700.0); })},
        {"single point", samples(1, [](int) { return 50.0; })},
        {"noisy", samples(14401, [&](int) { seed = seed * 1103515245u + 12345u; return 100 + ((seed >> 16) % 1000) / 20.0; })},
    };
    const QColor red(255, 0, 0);
    for (const auto &c : cases) {
        chart.ClearAll();
        chart.setSpanDays(10);
        chart.AddBlock(0, c.points);
        chart.setCurrentTrack(0);
        chart.setPenColor(red);
        QImage drawn(800, 500, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QImage plain = drawn;
        {
            QPainter painter(&drawn);
            chart.drawLayer(painter, drawn.rect(), StripChart::Layer::Traces);
        }
        // Drawn through the painter, as on a printer, the same pixels.
        QImage painted(drawn.size(), QImage::Format_RGB888);
        painted.fill(Qt::white);
        {
            QPainter painter(&painted);
            chart.drawLayer(painter, painted.rect(), StripChart::Layer::Traces);
        }
        EXPECT_TRUE(painted.convertToFormat(QImage::Format_RGB32) == drawn) << c.name;
        {
            const QRectF plot = strip::fPlotRect(plain.rect(), chart.plotEdges());
            const QRectF track = strip::fTrackRect(plot, {chart.TrackTop(), chart.TrackBottom()});
            const strip::TimeScale scale{chart.StartTime(), chart.SpanDays(), plot.left(), plot.width()};
            // Beyond the scale pinned to the rows at the track's edges.
            const double top = qRound(track.top()) + 0.5;
            const double bottom = qRound(track.bottom()) - 0.5;
            QPolygonF line;
            for (const strip::ChartPoint &p : c.points)
                line << QPointF(scale.x(p.time), std::clamp(strip::fValueY(track, p.value, 0, 200), top, bottom));
            QPainter painter(&plain);
            painter.setClipRect(track);
            QPen pen(red, 1);
            pen.setCosmetic(true);
            painter.setPen(pen);
            if (line.size() == 1)
                painter.drawPoint(line.front());
            else
                painter.drawPolyline(line);
        }
        // Per column the rows from the first to the last lit one (-1 for
        // none). Where a steep line passes from one column into the next is
        // the raster engine's own choice, so each column's rows must lie
        // within those the other drawing lights in that column and its
        // neighbours, give or take a row: a dip or a peak missing from either
        // fails.
        auto extents = [&](const QImage &image) {
            std::vector<std::pair<int, int>> rows(image.width(), {-1, -1});
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (image.pixelColor(x, y) == red) rows[x] = {rows[x].first < 0 ? y : rows[x].first, y};
            return rows;
        };
        const auto drawnRows = extents(drawn);
        const auto plainRows = extents(plain);
        auto within = [&](const std::vector<std::pair<int, int>> &rows, const std::vector<std::pair<int, int>> &other, int x) {
            if (rows[x].first < 0) return true;
            std::pair<int, int> around{INT_MAX, -1};
            for (int n = std::max(0, x - 1); n <= std::min(drawn.width() - 1, x + 1); ++n)
                if (other[n].first >= 0) around = {std::min(around.first, other[n].first), std::max(around.second, other[n].second)};
            return rows[x].first >= around.first - 1 && rows[x].second <= around.second + 1;
        };
        int columns = 0;
        for (int x = 0; x < drawn.width(); ++x) {
            EXPECT_EQ(drawnRows[x].first >= 0, plainRows[x].first >= 0) << c.name << " column " << x;
            EXPECT_TRUE(within(drawnRows, plainRows, x)) << c.name << " column " << x << " drawn " << drawnRows[x].first << ".." << drawnRows[x].second;
            EXPECT_TRUE(within(plainRows, drawnRows, x)) << c.name << " column " << x << " plain " << plainRows[x].first << ".." << plainRows[x].second;
            columns += plainRows[x].first >= 0;
        }
        EXPECT_GT(columns, 0) << c.name;
    }
}

namespace {

// The traces of a chart drawn on one kind of device and turned into pixels:
// an image as the screen and PNG pictures have it, a PDF page as printing
// and PDF pictures make it (read back by poppler's pdftoppm), and an SVG
// picture rendered by Qt's SVG module.
QImage tracesOn(const QString &device, const StripChart &chart)
{
    const QRectF whole(QPointF(0, 0), QSizeF(chart.size()));
    if (device == "image") {
        QImage image(chart.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.drawLayer(painter, whole, StripChart::Layer::Traces);
        return image;
    }
    if (device == "SVG") {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(chart.size());
        svg.setViewBox(whole);
        svg.setResolution(96);
        {
            QPainter painter(&svg);
            chart.drawLayer(painter, whole, StripChart::Layer::Traces);
        }
        QImage image(chart.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QSvgRenderer renderer(file.data());
        QPainter painter(&image);
        renderer.render(&painter, whole);
        return image;
    }
    QTemporaryDir folder;
    const QString pdfPath = folder.filePath("chart.pdf");
    {
        QPdfWriter pdf(pdfPath);
        pdf.setPageSize(QPageSize(QSizeF(chart.size()) / 96.0, QPageSize::Inch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(300);
        QPainter painter(&pdf);
        chart.drawLayer(painter, QRectF(0, 0, pdf.width(), pdf.height()), StripChart::Layer::Traces);
    }
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-r", "150", "-png", "-singlefile", pdfPath, folder.filePath("page")});
    EXPECT_TRUE(pdftoppm.waitForFinished(30000)) << "pdftoppm (poppler-utils, installed by scripts/setup.sh)";
    return QImage(folder.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
}

// A current strip between two others on the usual scale of 0 to 100, its
// 15-minute data over one day: 50 A, then 140 A (past Max), then exactly
// 100 A, then 50 A again. On every device the data past Max is drawn pinned to the
// strip's top edge over a mark that reaches into the strip further than the
// line, the data at Max is a line at the edge without a mark, and nothing
// is drawn outside the strip.
TEST(StripChartOffScale, EveryDeviceDrawsDataPastMaxPinnedAndMarkedInsideItsStrip)
{
    StripChart chart;
    chart.resize(800, 500);
    chart.setTrackCount(3);
    chart.setChannelCount(3);
    chart.setCurrentTrack(1);
    chart.setScaleMax(100);
    chart.setScaleMin(0);
    chart.setPenColor(QColor(255, 0, 0));
    chart.setSpanDays(1);
    std::vector<strip::ChartPoint> day;
    for (int k = 0; k < 96; ++k) day.push_back({kStart + k / 96.0, k < 24 || k >= 72 ? 50.0 : k < 48 ? 140.0 : 100.0});
    chart.AddBlock(1, day);

    for (const QString device : {"image", "PDF", "SVG"}) {
        SCOPED_TRACE(device.toStdString());
        const QImage image = tracesOn(device, chart);
        ASSERT_FALSE(image.isNull());
        const double unit = image.width() / 800.0;  // image pixels per screen pixel
        const QRectF plot = strip::fPlotRect(QRectF(image.rect()), chart.plotEdges());
        const QRectF track = strip::fTrackRect(plot, {chart.TrackTop(), chart.TrackBottom()});
        const strip::TimeScale time{kStart, 1, plot.left(), plot.width()};
        auto white = [&](int x, int y) { return image.pixelColor(x, y).lightness() > 245; };
        auto red = [&](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() > 180 && c.green() < 110 && c.blue() < 110;
        };
        auto redBetween = [&](int x, double from, double to) {
            for (int y = static_cast<int>(std::floor(from)); y <= static_cast<int>(std::ceil(to)); ++y)
                if (red(x, y)) return true;
            return false;
        };

        int outside = 0;
        const QRectF allowed = track.adjusted(-1 - unit, -1 - unit, 1 + unit, 1 + unit);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) outside += !allowed.contains(x + 0.5, y + 0.5) && !white(x, y);
        EXPECT_EQ(outside, 0) << "pixels drawn outside the strip";

        // Below the line's reach, inside the mark.
        const int belowLine = static_cast<int>(track.top() + 3 * unit);
        for (double minute : {400.0, 540.0, 680.0}) {
            const int x = static_cast<int>(time.x(kStart + minute / 1440));
            EXPECT_TRUE(redBetween(x, track.top() - 1, track.top() + 2 * unit + 1)) << "pinned at minute " << minute;
            EXPECT_FALSE(white(x, belowLine)) << "marked at minute " << minute;
        }
        for (double minute : {760.0, 900.0, 1040.0}) {
            const int x = static_cast<int>(time.x(kStart + minute / 1440));
            EXPECT_TRUE(redBetween(x, track.top() - 1, track.top() + 2 * unit + 1)) << "at Max, minute " << minute;
            EXPECT_TRUE(white(x, belowLine)) << "no mark at Max, minute " << minute;
        }
        const int x = static_cast<int>(time.x(kStart + 200.0 / 1440));
        const double half = strip::fValueY(track, 50, 0, 100);
        EXPECT_TRUE(redBetween(x, half - 2 * unit, half + 2 * unit)) << "on the scale at 50";
        EXPECT_TRUE(white(x, belowLine));
    }
}

// The screen keeps parts of its picture between paints; what it shows must
// always be what drawing every layer afresh shows.
TEST_F(StripChartTest, TheScreenShowsWhatAFreshDrawingShows)
{
    chart.setLabelCount(2);
    chart.setCurrentLabel(1);
    chart.setLabelX(0.5);
    chart.setLabelY(0.5);
    chart.setLabelCaption(QStringLiteral("Read-out"));
    // On the screen the chart lies somewhere in its window's pixels.
    const QPoint inWindow(13, 27);
    auto fresh = [&] {
        QImage image(chart.size() + QSize(40, 40), QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        painter.translate(inWindow);
        chart.drawChart(painter, chart.rect());
        return image;
    };
    auto screen = [&] {
        QImage image(chart.size() + QSize(40, 40), QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        painter.translate(inWindow);
        chart.drawScreen(painter);
        return image;
    };
    const struct {
        const char *step;
        std::function<void()> change;
    } steps[] = {
        {"first paint", [] {}},
        {"cursor placed", [&] { chart.setCursorTime(kStart + 0.4); }},
        {"cursor moved", [&] { chart.setCursorTime(kStart + 0.6); }},
        {"zoomed in", [&] { chart.SetView(0.25, 0.5); }},
        {"label changed", [&] { chart.setLabelCaption(QStringLiteral("Changed")); }},
        {"note added", [&] { chart.setCurrentTrack(1); chart.setTrackNote(QStringLiteral("Avg 150.0")); }},
        {"new data", [&] { chart.AddPoint(1, kStart + 0.3, 5); chart.Redraw(); }},
        {"scale changed", [&] { chart.setCurrentTrack(2); chart.setScaleMax(150); }},
        {"resized", [&] { chart.resize(640, 420); }},
    };
    for (const auto &s : steps) {
        s.change();
        const QImage expected = fresh();
        // Painted straight after the change, and again unchanged (kept).
        EXPECT_EQ(screen(), expected) << s.step << ", first paint";
        EXPECT_EQ(screen(), expected) << s.step << ", painted again";
        EXPECT_EQ(screen(), expected) << s.step << ", third paint";
    }
}

}  // namespace
