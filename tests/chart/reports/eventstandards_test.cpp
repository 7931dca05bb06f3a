// Recorded interruptions judged by IEEE 1159 duration category, magnitude
// class and the ITIC curve, at each boundary of those limits.

#include "reports/eventstandards.h"
#include "reports/servicenominal.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

using namespace reports;

namespace {

struct CategoryCase {
    double cycles;
    double lineHz;
    DurationCategory expected;
};

TEST(EventStandards, DurationCategoryAtEachIeee1159Limit)
{
    const CategoryCase cases[] = {
        {0.4, 60, DurationCategory::Transient},       {0.5, 60, DurationCategory::Instantaneous},
        {30, 60, DurationCategory::Instantaneous},    {30.5, 60, DurationCategory::Momentary},
        {180, 60, DurationCategory::Momentary},       {180.5, 60, DurationCategory::Temporary},
        {3600, 60, DurationCategory::Temporary},      {3600.5, 60, DurationCategory::Sustained},
        // 3 s and 1 min are fewer cycles on a 50 Hz line.
        {150, 50, DurationCategory::Momentary},       {150.5, 50, DurationCategory::Temporary},
        {3000.5, 50, DurationCategory::Sustained},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fDurationCategory(c.cycles, c.lineHz), c.expected) << c.cycles << " cycles at " << c.lineHz << " Hz";
}

TEST(EventStandards, MagnitudeClassAtEachLimit)
{
    const std::pair<double, MagnitudeClass> cases[] = {
        {0.0, MagnitudeClass::Interruption}, {0.099, MagnitudeClass::Interruption}, {0.1, MagnitudeClass::Sag},
        {0.9, MagnitudeClass::Sag},          {0.901, MagnitudeClass::Normal},       {1.1, MagnitudeClass::Normal},
        {1.101, MagnitudeClass::Swell},
    };
    for (const auto &[pu, expected] : cases) EXPECT_EQ(fMagnitudeClass(pu), expected) << pu << " pu";
}

struct IticCase {
    double percent;
    double seconds;
    IticVerdict expected;
};

TEST(EventStandards, IticVerdictOnEachSideOfTheCurvesPoints)
{
    const IticCase cases[] = {
        // No interruption region: any undervoltage up to 20 ms.
        {0, 0.02, IticVerdict::Inside},        {0, 0.0201, IticVerdict::NoDamage},
        {70, 0.5, IticVerdict::Inside},        {69.9, 0.5, IticVerdict::NoDamage},
        {79.9, 0.501, IticVerdict::NoDamage},  {80, 10, IticVerdict::Inside},
        {89.9, 10.01, IticVerdict::NoDamage},  {90, 3600, IticVerdict::Inside},
        // The prohibited region above the upper curve.
        {500, 0.0001, IticVerdict::Inside},    {500.1, 0.0001, IticVerdict::Prohibited},
        {200, 0.001, IticVerdict::Inside},     {200.1, 0.001, IticVerdict::Prohibited},
        {140, 0.003, IticVerdict::Inside},     {140.1, 0.003, IticVerdict::Prohibited},
        {120, 0.5, IticVerdict::Inside},       {120.1, 0.5, IticVerdict::Prohibited},
        {110.1, 0.6, IticVerdict::Prohibited}, {110, 3600, IticVerdict::Inside},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fIticVerdict(c.percent, c.seconds), c.expected) << c.percent << " % for " << c.seconds << " s";
}

TEST(EventStandards, NominalVoltsOfEachServiceFromItsCaption)
{
    const double highLeg240 = 240 * std::sqrt(3.0) / 2;
    const std::pair<int, std::array<double, 3>> cases[] = {
        {0, {120, 0, 0}},     {1, {120, 120, 0}},           {2, {120, 120, 120}},
        {3, {139, 139, 139}}, {4, {240, 240, 0}},           {5, {120, 120, highLeg240}},
        {6, {277, 277, 277}}, {7, {480, 480, 0}},           {8, {240, 240, 2 * highLeg240}},
    };
    for (const auto &[code, expected] : cases) {
        const auto volts = fNominalVolts(code);
        for (std::size_t p = 0; p < 3; ++p) EXPECT_NEAR(volts[p], expected[p], 1e-9) << "code " << code << " phase " << p;
        EXPECT_EQ(fConfigCodeOf(modSVChart::fBlinkCaption(code)), code);
    }
}

modSVChart::InterruptionEntry event(double a, double b, double c, double cycles)
{
    modSVChart::InterruptionEntry e;
    e.minVolts[0] = a;
    e.minVolts[1] = b;
    e.minVolts[2] = c;
    e.durationCycles = cycles;
    return e;
}

TEST(EventStandards, EventsJudgedByThePhaseThatFellFurthestAndTheirLength)
{
    // 277 / 480 Y: phase B at 130 V is 0.469 pu for 15 cycles (0.25 s),
    // below the 70 % the curve asks from 20 ms.
    const EventJudgement sag = fJudgeEvent(event(250, 130, 270, 15), 6, 60);
    EXPECT_EQ(sag.phase, 1);
    EXPECT_NEAR(sag.perUnit, 130.0 / 277, 1e-9);
    EXPECT_DOUBLE_EQ(sag.seconds, 0.25);
    EXPECT_EQ(sag.category, DurationCategory::Instantaneous);
    EXPECT_EQ(sag.magnitude, MagnitudeClass::Sag);
    EXPECT_EQ(sag.verdict, IticVerdict::NoDamage);

    // Split phase: 60 V is half of the 120 V each leg has to neutral, and
    // the absent phase C (0 V) is not an interruption. 30 cycles at 50 Hz is 0.6 s.
    const EventJudgement split = fJudgeEvent(event(118, 60, 0, 30), 1, 50);
    EXPECT_EQ(split.phase, 1);
    EXPECT_DOUBLE_EQ(split.perUnit, 0.5);
    EXPECT_DOUBLE_EQ(split.seconds, 0.6);
    EXPECT_EQ(split.verdict, IticVerdict::NoDamage);

    // A swell on phase A inside the 120 % the curve allows for 10 cycles.
    const EventJudgement swell = fJudgeEvent(event(138, 121, 119, 10), 2, 60);
    EXPECT_EQ(swell.phase, 0);
    EXPECT_EQ(swell.magnitude, MagnitudeClass::Swell);
    EXPECT_EQ(swell.verdict, IticVerdict::Inside);

    // An outage logged as minus 600 whole seconds: ten minutes without supply.
    const EventJudgement outage = fJudgeEvent(event(0, 0, 0, -300), 2, 60);
    EXPECT_TRUE(outage.outage);
    EXPECT_DOUBLE_EQ(outage.seconds, 600);
    EXPECT_DOUBLE_EQ(outage.cycles, 36000);
    EXPECT_EQ(outage.category, DurationCategory::Sustained);
    EXPECT_EQ(outage.magnitude, MagnitudeClass::Interruption);
    EXPECT_EQ(outage.verdict, IticVerdict::NoDamage);

    const EventJudgement judged[] = {sag, split, swell, outage};
    EXPECT_EQ(fOutsideCount(judged), 3);
}

}  // namespace
