// The pure parts of the strip chart: scale ticks, time-axis ticks and their
// labels, even spreading of tracks, and the reduction of traces to runs of
// rows per pixel column.

#include "dayserial.h"
#include "strip/columnspans.h"
#include "strip/decimate.h"
#include "strip/stripblock.h"
#include "strip/stripgeometry.h"
#include "strip/stripscale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

using namespace strip;

namespace {
// Dereferences the day serial without checking it, so every call here must pass a valid calendar
// date and time.
double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return *conv::daySerial(conv::DateTimeParts{year, month, day, hour, minute, second});
}
}  // namespace

TEST(StripScale, NiceStepsAndScaleTicks)
{
    // Each step is a round value no smaller than the span over the count: 30 / 4 = 7.5 gives 10,
    // 0.9 / 3 = 0.3 gives 0.5, and a zero span still gives a step of 1.
    EXPECT_EQ(fNiceStep(30, 4), 10);
    EXPECT_EQ(fNiceStep(200, 4), 50);
    EXPECT_EQ(fNiceStep(0.9, 3), 0.5);
    EXPECT_EQ(fNiceStep(50, 5), 10);
    EXPECT_EQ(fNiceStep(0, 5), 1);

    // A span of 30 over at most 4 ticks takes the step of 10, giving four ticks that include both
    // bounds.
    EXPECT_EQ(fScaleTicks(100, 130, 4), (std::vector<double>{100, 110, 120, 130}));
    EXPECT_EQ(fScaleTicks(-100, 100, 4), (std::vector<double>{-100, -50, 0, 50, 100}));
    // Reversed bounds give the same ascending ticks as the ordered pair.
    EXPECT_EQ(fScaleTicks(130, 100, 4), (std::vector<double>{100, 110, 120, 130}));
    // Here 50 / 2 = 25 rounds up to a step of 50, so only the two bounds remain.
    EXPECT_EQ(fScaleTicks(0, 50, 2), (std::vector<double>{0, 50}));
    // Bounds off the step: only the round values inside.
    EXPECT_EQ(fScaleTicks(97, 133, 4), (std::vector<double>{100, 110, 120, 130}));
    // Equal bounds still give one tick at their value.
    EXPECT_EQ(fScaleTicks(5, 5, 3), (std::vector<double>{5}));
    // A NaN or infinite bound gives no ticks at all.
    EXPECT_TRUE(fScaleTicks(NAN, 5, 3).empty());
    EXPECT_TRUE(fScaleTicks(0, INFINITY, 3).empty());

    // A span of 1 over 10 ticks is a step of 0.1, giving the eleven values from -0.5 to 0.5.
    auto tenths = fScaleTicks(-0.5, 0.5, 10);
    ASSERT_EQ(tenths.size(), 11u);
    EXPECT_FALSE(std::signbit(tenths[5]));  // 0, not -0
    // The eighth tick must sit within 1e-15 of 0.3, so small errors must not build up across the
    // ticks.
    EXPECT_NEAR(tenths[8], 0.3, 1e-15);
}

// Bounds a format file or the setup window may hold: far from zero, near the
// largest doubles, or tiny. Each must give a few ascending ticks inside the
// bounds, and return.
TEST(StripScale, ExtremeBoundsGiveFewTicksAndReturn)
{
    // These are pairs one step apart near 1e17, spans whose width overflows a double, a span of
    // one unit at 1e15, and spans of denormal size.
    const struct {
        double low, high;
    } cases[] = {
        {99999999999999984.0, 1e17}, {-1e308, 1e308}, {-DBL_MAX, DBL_MAX}, {1e300, DBL_MAX},
        {1e15, 1e15 + 1},            {0, 5e-324},     {-1e-300, 1e-300},   {-DBL_MAX, 0},
    };
    for (const auto &c : cases) {
        for (int maxTicks : {1, 4, 10}) {
            const std::vector<double> ticks = fScaleTicks(c.low, c.high, maxTicks);
            // The limit allows two ticks beyond maxTicks, and it must hold even for a maxTicks of
            // 1.
            EXPECT_LE(ticks.size(), static_cast<std::size_t>(maxTicks) + 2) << c.low << " " << c.high;
            EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()) &&
                        std::adjacent_find(ticks.begin(), ticks.end()) == ticks.end())
                << c.low << " " << c.high;
            for (double t : ticks) {
                // The slack is 1e-9 of each bound's magnitude, so a bound of zero gets no slack.
                EXPECT_GE(t, c.low - std::fabs(c.low) * 1e-9) << c.low << " " << c.high;
                EXPECT_LE(t, c.high + std::fabs(c.high) * 1e-9) << c.low << " " << c.high;
            }
        }
    }
    // The width 2e308 overflows a double, yet the ticks must still fall on a step of 5e307 from
    // bound to bound.
    EXPECT_EQ(fScaleTicks(-1e308, 1e308, 4), (std::vector<double>{-1e308, -5e307, 0, 5e307, 1e308}));
}

TEST(StripScale, DrawableScales)
{
    const struct {
        double maximum, minimum;
        bool drawable;
    } cases[] = {
        {130, 100, true},        {100, -100, true},       {1e300, -1e300, true},     {1e-6, 0, true},
        {100, 100, false},       {0, 0, false},           {90, 100, false},          {1e17, 99999999999999984.0, false},
        {1e308, -1e308, false},  {NAN, 0, false},         {100, NAN, false},         {INFINITY, 0, false},
        {0, -INFINITY, false},
    };
    // A scale is drawable only when maximum exceeds minimum and both are finite. The pair one
    // double apart near 1e17 and the pair at ±1e308, whose width overflows, are still rejected.
    for (const auto &c : cases) EXPECT_EQ(fDrawableScale(c.maximum, c.minimum), c.drawable) << c.maximum << " " << c.minimum;
}

TEST(StripScale, TimeTicksFollowTheSpan)
{
    // Each case gives the expected step in days, the strftime-style label format, the tick count
    // and the first tick.
    struct Case {
        const char *what;
        double start, span;
        int maxTicks;
        double step;
        const char *format;
        std::size_t count;
        double first;
    } cases[] = {
        {"two minutes", at(2010, 3, 7, 14, 0, 5), 2.0 / 1440, 8, 15.0 / 86400, "%I:%M:%S %p", 8, at(2010, 3, 7, 14, 0, 15)},
        {"half a day", at(2010, 3, 7, 6), 0.5, 6, 2.0 / 24, "%I:%M %p", 7, at(2010, 3, 7, 6)},
        {"one day", at(2010, 3, 7), 1, 16, 2.0 / 24, "%I:%M %p", 13, at(2010, 3, 7)},
        {"two days", at(2010, 3, 7, 0, 7), 2, 16, 3.0 / 24, "%I:%M %p", 16, at(2010, 3, 7, 3)},
        {"four weeks", at(2010, 3, 3), 28, 10, 7, "%m/%d/%y", 4, at(2010, 3, 7)},
        {"two years", at(2009, 11, 15), 730, 10, 3 * 30.44, "%b, %y", 8, at(2010, 1, 1)},
        {"thirty years", at(1990, 6, 1), 30 * 365.25, 10, 60 * 30.44, "%Y", 6, at(1995, 1, 1)},
    };
    // Take the thirty-year case: it steps five years (60 × 30.44 days) from the first round year
    // inside the span, 1995. The span ends about thirty years after its mid-year start, so it
    // holds 1995 to 2020, six ticks. In the two-day case the first tick is 03:00, because a start
    // at 00:07 is off the three-hour grid.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TimeTicks ticks = fTimeTicks(c.start, c.span, c.maxTicks);
        EXPECT_NEAR(ticks.stepDays, c.step, 1e-9);
        EXPECT_EQ(ticks.format, QString::fromLatin1(c.format));
        EXPECT_EQ(ticks.times.size(), c.count);
        ASSERT_FALSE(ticks.times.empty());
        EXPECT_NEAR(ticks.times.front(), c.first, 1e-9);
        // At most one tick more than maxTicks, with every tick inside the view.
        EXPECT_LE(ticks.times.size(), static_cast<std::size_t>(c.maxTicks) + 1);
        EXPECT_GE(ticks.times.front(), c.start - 1e-9);
        EXPECT_LE(ticks.times.back(), c.start + c.span + 1e-9);
    }
    // A zero span gives no ticks.
    EXPECT_TRUE(fTimeTicks(at(2010, 1, 1), 0, 10).times.empty());
    // Ticks stay on round times deep into a long span.
    TimeTicks minutes = fTimeTicks(at(2010, 3, 7), 10, 480);
    // Ten days over 480 ticks is a step of 30 minutes, so 481 ticks run from midnight to midnight.
    // The last one must still read exactly midnight, with no drift.
    EXPECT_EQ(minutes.times.size(), 481u);
    EXPECT_EQ(fAxisTimeText(minutes.times.back(), u"%I:%M:%S %p"), "12:00:00 AM");
}

TEST(StripScale, AxisTextsAndTickLabels)
{
    const double t = at(2010, 3, 7, 14, 5, 9);
    EXPECT_EQ(fAxisTimeText(t, u"%I:%M:%S %p"), "02:05:09 PM");
    EXPECT_EQ(fAxisTimeText(t, u"%I:%M %p"), "02:05 PM");
    EXPECT_EQ(fAxisTimeText(t, u"%m/%d/%y"), "03/07/10");
    EXPECT_EQ(fAxisTimeText(t, u"%b, %y"), "Mar, 10");
    EXPECT_EQ(fAxisTimeText(t, u"%Y"), "2010");
    // Midnight shows as 12 AM and noon as 12 PM on the twelve-hour clock.
    EXPECT_EQ(fAxisTimeText(at(2010, 3, 7), u"%I:%M %p"), "12:00 AM");
    EXPECT_EQ(fAxisTimeText(at(2010, 3, 7, 12), u"%I:%M %p"), "12:00 PM");
    // "%%" becomes a single percent sign, and an unknown directive such as "%q" is kept as
    // written.
    EXPECT_EQ(fAxisTimeText(at(1999, 12, 31), u"%d %% %q"), "31 % %q");

    TimeTicks ticks = fTimeTicks(at(2010, 3, 7, 18), 0.5, 6);  // 6 PM to 6 AM, every 2 hours
    ASSERT_EQ(ticks.times.size(), 7u);
    // The first tick and the first one after midnight (index 3 of 6, 8, 10 PM, 12 AM) get a second
    // line with the date.
    EXPECT_EQ(fTickLabel(ticks, 0), "06:00 PM\n03/07/10");
    EXPECT_EQ(fTickLabel(ticks, 1), "08:00 PM");
    EXPECT_EQ(fTickLabel(ticks, 3), "12:00 AM\n03/08/10");
    // An index past the last tick gives an empty label.
    EXPECT_EQ(fTickLabel(ticks, 7), "");
    TimeTicks days = fTimeTicks(at(2010, 3, 7), 28, 10);
    // Ticks already formatted as dates get no extra date line.
    EXPECT_EQ(fTickLabel(days, 0), "03/07/10");
}

TEST(StripScale, TracksSpreadEvenly)
{
    auto bands = fSpreadTracks(3, 0.04);
    ASSERT_EQ(bands.size(), 3u);
    // Three tracks share what two gaps of 0.04 leave: (1 - 0.08) / 3.
    const double h = (1 - 2 * 0.04) / 3;
    EXPECT_DOUBLE_EQ(bands[0].top, 0);
    EXPECT_DOUBLE_EQ(bands[0].bottom, h);
    EXPECT_DOUBLE_EQ(bands[1].top, h + 0.04);
    EXPECT_NEAR(bands[1].bottom - bands[1].top, h, 1e-12);
    EXPECT_NEAR(bands[2].top - bands[1].bottom, 0.04, 1e-12);
    EXPECT_DOUBLE_EQ(bands[2].bottom, 1);
    auto one = fSpreadTracks(1, 0.04);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].top, 0);
    EXPECT_EQ(one[0].bottom, 1);
    // Zero tracks give no bands, and one track fills the whole plot.
    EXPECT_TRUE(fSpreadTracks(0, 0.04).empty());
}

// Ten days of one-minute samples on 1597 columns, about nine a column: one
// run of rows per column, none missing, each joined to the next; a
// one-sample dip and swell reach their rows.
TEST(ColumnSpans, OneSampleDipAndSwellSurviveAtFullLoad)
{
    std::vector<ChartPoint> points;
    const double start = at(2010, 3, 1);
    // There are 14401 samples, one a minute for ten days including both ends, and their values
    // cycle through 120, 120.1 and 120.2.
    for (int k = 0; k < 14401; ++k) points.push_back({start + k / 1440.0, 120.0 + (k % 3) * 0.1});
    points[7001].value = 12.5;  // a dip
    points[9000].value = 180;   // a swell
    // x = (time - start) * 159.7 columns a day; y = 200 - value.
    const PixelMap map{start, 0, 159.7, 0, 200, 1, 1};
    std::vector<ColumnSpan> spans;
    std::vector<QLineF> lines;
    fColumnSpans(points, map, -1000, 1000, spans, lines);

    // The last sample lands at x = 10 × 159.7 = 1597, so columns 0 to 1597 make 1598 spans.
    ASSERT_EQ(spans.size(), 1598u);
    // At this density every column has its own span, and no joining lines are handed back.
    EXPECT_TRUE(lines.empty());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        ASSERT_EQ(spans[i].column, static_cast<int>(i));
        ASSERT_LE(spans[i].top, spans[i].bottom) << i;
    }
    // 7001 / 1440 × 159.7 ≈ 776.4 floors to column 776, and the swell's 6.25 × 159.7 ≈ 998.1 to
    // column 998.
    const int dip = static_cast<int>(std::floor(7001 / 1440.0 * 159.7));
    const int swell = static_cast<int>(std::floor(9000 / 1440.0 * 159.7));
    // 200 - 12.5 = 187.5 and 200 - 180 = 20: the last rows whose middles the lines reach.
    EXPECT_EQ(spans[dip].bottom, 187);
    EXPECT_EQ(spans[swell].top, 20);
    // The dip's column still starts at the trace's usual rows, about 200 - 120 = 80, rather than
    // above them.
    EXPECT_GE(spans[dip].top, 78);
    for (int c : {10, 500, 1590}) {
        EXPECT_GE(spans[c].top, 78) << c;
        EXPECT_LE(spans[c].bottom, 80) << c;
    }
}

// Fewer samples than columns: each sample its own run, the lines between
// them handed back whole, in device pixels.
TEST(ColumnSpans, SparsePointsAreJoinedByLines)
{
    std::vector<ChartPoint> points;
    for (int k = 0; k < 96; ++k) points.push_back({40000 + k / 96.0, 50 + 10 * std::sin(k * 0.3)});
    // With these fields x = 100.5 + (time - 40000) × 1600 and y = 300 - 2 × value, so the 96
    // samples lie about 16.7 columns apart.
    const PixelMap map{40000, 100.5, 1600, 0, 300, 2, 1};
    // The span given here is a leftover; the call must replace the contents, not append to them.
    std::vector<ColumnSpan> spans{{1, 1, 1}};
    std::vector<QLineF> lines;
    fColumnSpans(points, map, -1000, 1000, spans, lines);
    ASSERT_EQ(spans.size(), points.size());
    ASSERT_EQ(lines.size(), points.size() - 1);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const double x = 100.5 + k * 1600 / 96.0;
        const double y = 300 - 2 * points[k].value;
        EXPECT_EQ(spans[k].column, static_cast<int>(std::floor(x))) << k;
        EXPECT_EQ(spans[k].top, static_cast<int>(std::floor(y))) << k;
        EXPECT_EQ(spans[k].bottom, spans[k].top) << k;
        if (k + 1 < points.size()) {
            EXPECT_NEAR(lines[k].x1(), x, 1e-6) << k;
            EXPECT_NEAR(lines[k].y1(), y, 1e-6) << k;
        }
    }
    // An empty trace empties both outputs.
    fColumnSpans({}, map, -1000, 1000, spans, lines);
    EXPECT_TRUE(spans.empty());
    EXPECT_TRUE(lines.empty());
}

TEST(Decimation, VisibleRangeValueAtAndNearest)
{
    const std::vector<ChartPoint> points{{1, 10}, {2, 20}, {3, 40}, {4, 10}, {5, 0}};
    auto visible = fVisiblePoints(points, 2.5, 3.5);
    // Only the sample at time 3 lies inside the range, and one neighbour on each side is kept with
    // it.
    ASSERT_EQ(visible.size(), 3u);  // one on either side of 3
    EXPECT_EQ(visible.front().time, 2);
    EXPECT_EQ(visible.back().time, 4);
    // A range before all samples still keeps the first one.
    EXPECT_EQ(fVisiblePoints(points, 0, 0.5).size(), 1u);
    EXPECT_EQ(fVisiblePoints(points, 0, 10).size(), 5u);

    EXPECT_EQ(fValueAt(points, 3), 40);
    // Values between samples are interpolated: halfway from 20 to 40 is 30, and a quarter of the
    // way from 40 to 10 is 32.5.
    EXPECT_EQ(fValueAt(points, 2.5), 30);
    EXPECT_EQ(fValueAt(points, 3.25), 32.5);
    // Times outside the samples take the value at the nearer end, and an empty trace gives 0.
    EXPECT_EQ(fValueAt(points, 0.5), 10);
    EXPECT_EQ(fValueAt(points, 9), 0);
    EXPECT_EQ(fValueAt({}, 3), 0);

    EXPECT_EQ(fNearestTime(points, 2.4), 2);
    EXPECT_EQ(fNearestTime(points, 2.6), 3);
    EXPECT_EQ(fNearestTime(points, -7), 1);
    EXPECT_EQ(fNearestTime(points, 70), 5);
    // With no points the query time comes back unchanged.
    EXPECT_EQ(fNearestTime({}, 70), 70);
}

// Points without a value (no recorded sample) split a trace into runs and
// give no value at or beside them.
TEST(Decimation, UnrecordedPointsBreakTheTrace)
{
    const std::vector<ChartPoint> points{{1, NAN}, {2, 10}, {3, 12}, {4, NAN}, {5, NAN}, {6, 20}, {7, NAN}};
    std::size_t next = 0;
    std::vector<std::vector<double>> runs;
    // Each call returns the next run of recorded points and moves next past it; an empty run ends
    // the loop.
    for (auto run = fRecordedRun(points, next); !run.empty(); run = fRecordedRun(points, next)) {
        runs.emplace_back();
        for (const ChartPoint &p : run) runs.back().push_back(p.time);
    }
    EXPECT_EQ(runs, (std::vector<std::vector<double>>{{2, 3}, {6}}));
    // After the last run, next has passed the trailing unrecorded point.
    EXPECT_EQ(next, points.size());

    EXPECT_EQ(fValueAt(points, 2.5), 11);
    EXPECT_EQ(fValueAt(points, 6), 20);
    // Any time whose bracketing samples include a NaN, or that lies beyond a NaN end, gives NaN
    // rather than a value taken from one side.
    for (double t : {0.5, 1.0, 1.5, 3.5, 4.0, 5.5, 6.5, 9.0}) EXPECT_TRUE(std::isnan(fValueAt(points, t))) << t;
}

// A strip's points: the quantity of each recorded sample, none (NaN) for a
// sample no file gave, whatever its zero fields would say; their extent.
TEST(StripBlock, UnrecordedSamplesHaveNoValue)
{
    using namespace modSVChart;
    std::vector<TrendSample> samples(4);
    for (int k = 0; k < 4; ++k) {
        samples[k].time = 40244 + k / 96.0;
        // Sample 2 holds a real-looking 0 but is marked as not recorded below.
        samples[k].volts[0] = k == 2 ? 0 : 120 + k;
    }
    RecordedSamples recorded;
    recorded[0] = recorded[1] = recorded[3] = true;
    std::vector<ChartPoint> block;
    // The key used here reads its values from volts[0] of each sample.
    zStripBlock(fParmKey(u"Voltage", u"A", 2), samples, recorded, block);
    ASSERT_EQ(block.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(block[k].time, samples[k].time) << k;
    EXPECT_EQ(block[0].value, 120);
    EXPECT_EQ(block[1].value, 121);
    EXPECT_TRUE(std::isnan(block[2].value));
    EXPECT_EQ(block[3].value, 123);

    // The data's extent: of the recorded samples only; none, nothing.
    samples[2].volts[0] = 500;
    const auto bounds = fDataBounds(fParmKey(u"Voltage", u"A", 2), samples, recorded);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->maximum, 123);
    EXPECT_EQ(bounds->minimum, 120);
    // With no sample recorded there are no bounds.
    EXPECT_FALSE(fDataBounds(fParmKey(u"Voltage", u"A", 2), samples, RecordedSamples()));
}
