// The statistics of what a strip shows between the chart's edges, without a
// window: which samples count, and the text the chart notes them in.

#include "strip/viewstatistics.h"
#include "trend/parmvalue.h"

#include <gtest/gtest.h>
#include <vector>

using namespace modSVChart;

namespace {

// Ten samples a quarter of an hour apart from day 40244, phase A at
// 100 + 2k volts.
std::vector<TrendSample> samples()
{
    std::vector<TrendSample> s(10);
    for (int k = 0; k < 10; ++k) {
        s[k].time = 40244 + k / 96.0;
        s[k].volts[0] = 100 + 2 * k;
    }
    return s;
}

}  // namespace

TEST(ViewStatistics, RecordedSamplesBetweenTheEdges)
{
    const std::vector<TrendSample> all = samples();
    const ParmKey volts = fParmKey(u"Voltage", u"A", 2);
    RecordedSamples recorded;
    for (int k = 0; k < 10; ++k) recorded[k] = true;
    RecordedSamples gaps = recorded;
    gaps[0] = gaps[5] = false;  // left out, whatever they hold
    struct Case {
        const char *what;
        const RecordedSamples &recorded;
        double from, to;
        double average, minimum, maximum;
        int count;
    };
    const Case cases[] = {
        {"all", recorded, 40244, 40245, 109, 100, 118, 10},
        {"both edges included", recorded, 40244 + 2 / 96.0, 40244 + 4 / 96.0, 106, 104, 108, 3},
        {"between samples", recorded, 40244 + 2.5 / 96.0, 40244 + 3.5 / 96.0, 106, 106, 106, 1},
        {"not recorded: left out", gaps, 40244, 40245, 110, 102, 118, 8},
    };
    for (const Case &c : cases) {
        const auto s = fViewStatistics(volts, all, c.recorded, c.from, c.to);
        ASSERT_TRUE(s.has_value()) << c.what;
        EXPECT_DOUBLE_EQ(s->average, c.average) << c.what;
        EXPECT_EQ(s->minimum, c.minimum) << c.what;
        EXPECT_EQ(s->maximum, c.maximum) << c.what;
        EXPECT_EQ(s->count, c.count) << c.what;
    }
    // Nothing recorded in view, or no samples.
    EXPECT_FALSE(fViewStatistics(volts, all, gaps, 40244 + 4.5 / 96.0, 40244 + 5.5 / 96.0));
    EXPECT_FALSE(fViewStatistics(volts, all, recorded, 40245, 40246));
    EXPECT_FALSE(fViewStatistics(volts, {}, recorded, 40244, 40245));
    // `recorded` covers no more samples than it has bits.
    std::vector<TrendSample> many(kTrendSampleCount + 5, all[3]);
    RecordedSamples every;
    every.set();
    EXPECT_EQ(fViewStatistics(volts, many, every, 40244, 40245)->count, kTrendSampleCount);
}

TEST(ViewStatistics, TextAsTheReadOutsWriteValues)
{
    EXPECT_EQ(fStatisticsText(u"Voltage"_qs, StripStatistics{120.04, 115, 125.05, 9}), "Avg 120.0  Min 115.0  Max 125.1");
    EXPECT_EQ(fStatisticsText(u"Power Factor"_qs, StripStatistics{-3.68, -93.97, 86.6, 9}),
              "Avg 3.7% Lead  Min 94.0% Lead  Max 86.6% Lag");
    EXPECT_EQ(fStatisticsText(u"kW"_qs, StripStatistics{0.456, 0, 1500, 2}), "Avg 0.46  Min 0.00  Max 1500");
    EXPECT_EQ(fStatisticsText(u"Voltage"_qs, std::nullopt), "No data in view");
}
