// The voltage limits and the comparison listed beside the table.

#include "harmonics/harmoniclimits.h"

#include <gtest/gtest.h>

using namespace harmonics;

TEST(VoltageLimits, En50160Table)
{
    const std::map<int, double> expected = {{2, 2.0},  {3, 5.0},  {4, 1.0},  {5, 6.0},  {6, 0.5},  {7, 5.0},
                                            {8, 0.5},  {9, 1.5},  {10, 0.5}, {11, 3.5}, {12, 0.5}, {13, 3.0},
                                            {14, 0.5}, {15, 0.5}, {16, 0.5}, {17, 2.0}, {18, 0.5}, {19, 1.5},
                                            {20, 0.5}, {21, 0.5}, {22, 0.5}, {23, 1.5}, {24, 0.5}, {25, 1.5}};
    // h runs from 1 to 37, so the fundamental and every harmonic above 25 are checked too: any h
    // missing from the map must give std::nullopt, and the streamed h names the harmonic that
    // failed.
    for (int h = 1; h <= 37; ++h) {
        const auto it = expected.find(h);
        EXPECT_EQ(en50160Limit(h), it == expected.end() ? std::nullopt : std::optional(it->second)) << h;
    }
    EXPECT_EQ(kIeee519Individual, 5.0);
    EXPECT_EQ(kIeee519Thd, 8.0);
    EXPECT_EQ(kEn50160Thd, 8.0);
}

// Each value is picked against both limits: 6.5 % is above 6.0 and 5.0, 3 % is below both, 2 % is
// above 1.5 but below 5.0, and 5.5 % at h = 27 has no EN 50160 limit yet is above IEEE 519's 5.0.
// The harmonics listed therefore come out as 5, 9 and 27.
TEST(VoltageLimits, ComparisonMarksWhatIsOver)
{
    HarmonicSpectrum s;
    s.m[1] = 1.0;
    s.m[5] = 0.065;   // over both
    s.m[7] = 0.03;    // within both
    s.m[9] = 0.02;    // over EN 50160 only
    s.m[27] = 0.055;  // over IEEE 519; EN 50160 gives none
    // thd is a fraction: 0.09 prints as 9.000% against the 8.0% limit and is marked over.
    s.thd = 0.09;
    EXPECT_EQ(harmonicsOverLimits(s), (QList<int>{5, 9, 27}));
    const QStringList lines = limitComparison(s);
    EXPECT_TRUE(lines[0].contains("indicative")) << lines[0].toStdString();
    EXPECT_TRUE(lines.contains("THD    9.000%  limit  8.0% over"));
    EXPECT_TRUE(lines.contains("Above a limit: 5, 9, 27"));
    EXPECT_TRUE(lines.contains(" h   Content  EN 50160    IEEE 519"));
    EXPECT_TRUE(lines.contains(" 5    6.500%   6.0% over   5.0% over"));
    EXPECT_TRUE(lines.contains(" 7    3.000%   5.0%        5.0%     "));
    EXPECT_TRUE(lines.contains(" 9    2.000%   1.5% over   5.0%     "));
    EXPECT_TRUE(lines.contains("27    5.500%      -        5.0% over"));

    // A spectrum that holds only the fundamental gives the closing sentence in place of the list
    // of harmonics.
    HarmonicSpectrum clean;
    clean.m[1] = 1.0;
    EXPECT_TRUE(limitComparison(clean).contains("No harmonic above a limit."));
}

TEST(VoltageLimits, AChannelWithoutSignalIsLeftOut)
{
    // What a dead channel's guard leaves: every harmonic at 100 %, a THD of 600 %.
    HarmonicSpectrum dead;
    dead.m.fill(1.0);
    dead.thd = 6.0;
    dead.noSignal = true;
    // noSignal outweighs the values: ratios of 1.0 and a THD of 6.0 are above every limit, yet
    // nothing is listed and the comparison becomes two fixed lines.
    EXPECT_TRUE(harmonicsOverLimits(dead).isEmpty());
    EXPECT_EQ(limitComparison(dead), (QStringList{"no signal: the channel is left out", "of the limits comparison."}));
}
