// The chart window's state without a window: a load and what it resets, the
// samples handed to the chart, the cursor through loads, zooms and pans and
// the arrow-key steps, and the format in use.

#include "testfolder.h"
#include "trend/chartstate.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace modSVChart;

namespace {

constexpr double kDay0 = 40244;  // a day serial, midnight

class ChartStateTest : public ::testing::Test {
protected:
    // Two days of 15-minute samples, from kDay0.
    void SetUp() override
    {
        arrays->format = {2, 50, 96};
        for (int k = 0; k < kTrendSampleCount; ++k) arrays->samples[k].time = kDay0 + k / 96.0;
    }
    // What the chart does with the samples it is handed: their times start
    // the whole span.
    void chart(int days)
    {
        const auto charted = state.chartDays(days);
        if (!charted.empty()) state.view().noteData(charted.front().time);
    }
    void load(int days)
    {
        state.beginLoad(days);
        chart(days);
        state.endLoad();
    }
    double sample(int k) const { return arrays->samples[k].time; }

    struct Arrays {
        std::array<TrendSample, kTrendSampleCount> samples;
        RecordedSamples recorded;
        TrendFormat format;
        std::array<EventPoint, kEventPointCount> events;
        int eventCount = 0;
    };
    std::unique_ptr<Arrays> arrays = std::make_unique<Arrays>();
    ChartFormat format;
    ChartState state{format, {arrays->samples, arrays->recorded, arrays->format, arrays->events, arrays->eventCount}};
};

}  // namespace

TEST_F(ChartStateTest, ALoadResetsWhatWasChartedAndShowsTheWholeRun)
{
    EXPECT_EQ(state.loadedDays(), 0);
    EXPECT_TRUE(state.chartedSamples().empty());
    EXPECT_FALSE(state.view().showsTimes()) << "no axis dates before a load";

    load(2);
    EXPECT_EQ(state.loadedDays(), 2);
    EXPECT_EQ(state.chartStartTime(), kDay0);
    EXPECT_EQ(state.chartedSamples().size(), 192u);
    EXPECT_EQ(state.view().start(), kDay0);
    EXPECT_EQ(state.view().span(), 2);

    // Zoomed in, then the next load: all of its days in view, nothing charted
    // (no shade, no statistics) until its samples are handed over, and no
    // axis dates until then.
    ASSERT_TRUE(state.view().zoomAbout(0.5, 0.25));
    state.beginLoad(3);
    EXPECT_EQ(state.loadedDays(), 3);
    EXPECT_TRUE(state.chartedSamples().empty());
    EXPECT_FALSE(state.view().showsTimes());
    EXPECT_EQ(state.view().offset(), 0);
    EXPECT_EQ(state.view().span(), 3);
    EXPECT_EQ(state.view().wholeSpan(), 3);

    // A load stopped by a format conflict charts nothing and never ends: the
    // run before it keeps its start.
    arrays->samples[0].time = kDay0 + 5;
    EXPECT_EQ(state.chartStartTime(), kDay0);
    state.endLoad();
    EXPECT_EQ(state.chartStartTime(), kDay0 + 5);
}

TEST_F(ChartStateTest, TheSamplesHandedToTheChartAreTheDaysDrawnWithinTheArray)
{
    struct Case {
        double days;
        int samplesPerDay;
        std::size_t rows;
    } cases[] = {
        {1, 96, 96},
        {2.5, 96, 240},
        {0, 96, 0},
        {-1, 96, 0},
        {28, 1440, kTrendSampleCount},  // beyond the array: as many as it holds
        {1, 0, 0},
    };
    for (const Case &c : cases) {
        arrays->format.samplesPerDay = c.samplesPerDay;
        const auto charted = state.chartDays(c.days);
        EXPECT_EQ(charted.size(), c.rows) << c.days << " x " << c.samplesPerDay;
        EXPECT_EQ(state.chartedSamples().size(), c.rows);
        if (!charted.empty()) {
            EXPECT_EQ(charted.data(), arrays->samples.data());
        }
    }
}

// After a load, a zoom or a pan the cursor keeps its place while it is in
// view; out of view it goes, so no read-out shows the values of another time.
TEST_F(ChartStateTest, TheCursorStaysOnlyWhileInView)
{
    using Follow = ChartState::CursorFollow;
    struct Case {
        const char *what;
        double cursor;
        std::function<void()> change;
        Follow follow;
    } cases[] = {
        {"no cursor", 0, [] {}, Follow::NoCursor},
        {"the first sample", sample(0), [] {}, Follow::InView},
        {"the last sample", sample(191), [] {}, Follow::InView},
        {"zoomed in about it", sample(120), [&] { state.view().zoomAbout(0.75, 0.3); }, Follow::InView},
        {"zoomed in away from it", sample(120), [&] { state.view().zoomAbout(0, 0.3); }, Follow::Removed},
        {"panned out of view", sample(10), [&] { state.view().showPart(0.5, 1); }, Follow::Removed},
        {"on the left edge after a pan", sample(96), [&] { state.view().showPart(0.5, 1); }, Follow::InView},
        {"the same first day loaded with more days", sample(150), [&] { load(3); }, Follow::InView},
        {"a run of later days loaded", sample(150), [&] {
             for (int k = 0; k < kTrendSampleCount; ++k) arrays->samples[k].time = kDay0 + 2 + k / 96.0;
             load(1);
         },
         Follow::Removed},
    };
    for (const Case &c : cases) {
        SetUp();
        load(2);
        state.view().setCursor(c.cursor);
        c.change();
        EXPECT_EQ(state.followCursor(), c.follow) << c.what;
        EXPECT_EQ(state.view().cursor(), c.follow == Follow::Removed ? 0 : c.cursor) << c.what;
    }
}

// An arrow key moves the cursor by samples of the loaded days, from the
// first sample when there is no cursor, and never past either end.
TEST_F(ChartStateTest, CursorStepsStayWithinTheLoadedSamples)
{
    struct Case {
        const char *what;
        int loadedDays;
        double cursor;
        int step;
        bool right;
        std::optional<int> lands;
    } cases[] = {
        {"no cursor, right", 2, 0, 1, true, 0},
        {"no cursor, left", 2, 0, 4, false, 0},
        {"a step right", 2, sample(10), 4, true, 14},
        {"a day left", 2, sample(100), 96, false, 4},
        {"left of the first sample", 2, sample(0), 1, false, 0},
        {"right of the last sample", 2, sample(191), 1, true, 191},
        {"a day right near the end", 2, sample(150), 96, true, 191},
        {"more days than the array holds", 200, sample(14390), 96, true, kTrendSampleCount - 1},
        {"nothing loaded", 0, sample(10), 1, true, std::nullopt},
    };
    for (const Case &c : cases) {
        load(c.loadedDays);
        state.view().setCursor(c.cursor);
        const auto time = state.stepCursor(c.step, c.right);
        if (!c.lands) {
            EXPECT_EQ(time, std::nullopt) << c.what;
            EXPECT_EQ(state.view().cursor(), c.cursor) << c.what << ": the cursor stays";
            continue;
        }
        EXPECT_EQ(time, sample(*c.lands)) << c.what;
        EXPECT_EQ(state.view().cursor(), sample(*c.lands)) << c.what;
    }
}

TEST_F(ChartStateTest, TheFormatInUse)
{
    struct Case {
        int count;
        int strips;
    } cases[] = {{0, 1}, {1, 1}, {4, 4}, {6, 6}, {9, 6}, {-3, 1}};
    for (const Case &c : cases) {
        format.stripCount = c.count;
        EXPECT_EQ(state.stripCount(), c.strips) << c.count;
    }

    state.setStripPosition(1, 0.4);
    state.setStripPosition(kMaxStrips, 0.9);
    state.setStripPosition(-1, 0.9);
    EXPECT_EQ(format.strips[1].position, 0.4);
    EXPECT_EQ(state.stripPositions()[1], 0.4);
    EXPECT_EQ(state.stripPositions()[0], 0);

    format.stripCount = 3;
    format.strips[0].position = 0.25;
    state.newFormat(QStringLiteral("Voltage"), 300, 0);
    EXPECT_EQ(format.title, "New");
    EXPECT_EQ(format.stripCount, 1);
    EXPECT_EQ(format.strips[0].parameter, "Voltage");
    EXPECT_EQ(format.strips[0].phase, "A");
    EXPECT_EQ(format.strips[0].maximum, 300);
    EXPECT_EQ(format.strips[0].minimum, 0);
    EXPECT_EQ(format.strips[0].position, 0.25) << "the handle stays where it was";
}

TEST_F(ChartStateTest, TheInterruptionPointsAreThoseCounted)
{
    for (int count : {-1, 0, 3, kEventPointCount + 5}) {
        arrays->eventCount = count;
        EXPECT_EQ(state.eventPoints().size(), static_cast<std::size_t>(std::clamp(count, 0, kEventPointCount)))
            << count;
    }
}

// A load reads the run's day files into the arrays it was given; a folder
// without them leaves every day empty but timed, and the run starts at its
// first day.
TEST_F(ChartStateTest, ALoadFillsTheArraysItWasGiven)
{
    TestFolder folder;
    const double cursor = sample(5);
    state.view().setCursor(cursor);
    const LoadResult result = state.load(folder.path() + "/", kDay0 + 10, 2, kTrendSampleCount, {});
    EXPECT_EQ(result.stop, LoadStop::None);
    EXPECT_EQ(result.missingDays.size(), 2u);
    EXPECT_EQ(state.loadedDays(), 2);
    EXPECT_EQ(state.view().span(), 2);
    EXPECT_EQ(state.view().cursor(), cursor) << "the cursor is judged once the run is charted";
    state.chartDays(result.daysToDraw);
    state.endLoad();
    EXPECT_EQ(state.chartStartTime(), kDay0 + 10);
    EXPECT_EQ(arrays->samples[191].time, kDay0 + 10 + 191 / 96.0);
    EXPECT_FALSE(arrays->recorded[0]);
}
