// Every charted quantity from a small table of samples, with the cases where
// a sign, a zero or a missing phase decides the result.

#include "trend/parmvalue.h"
#include "trend/servicephases.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

using namespace modSVChart;

namespace {

constexpr int kWye = 2;  // "120 / 208 Y": three phases

TrendSample sample(std::array<double, 3> volts, std::array<double, 4> amps, std::array<double, 3> angle)
{
    TrendSample s;
    for (int p = 0; p < 3; ++p) {
        s.volts[p] = volts[p];
        s.voltsPP[p] = 200 + 10 * p;
        s.maxVolts[p] = volts[p] + 5;
        s.minVolts[p] = volts[p] - 5;
        s.maxVoltsPP[p] = 250 + p;
        s.minVoltsPP[p] = 150 + p;
        s.angle[p] = angle[p];
    }
    for (int p = 0; p < 4; ++p) s.amps[p] = amps[p];
    return s;
}

class ParmValue : public ::testing::Test {
protected:
    const std::array<TrendSample, 7> samples{
        sample({120, 121, 125}, {10, 20, 45, 5}, {0, 300, 270}),
        sample({0, 0, 0}, {0, 0, 0, 7}, {30, 40, 50}),          // no power at all
        sample({100, 100, 100}, {10, 10, 10, 0}, {30, 30, 30}),    // balanced, lagging
        sample({100, 100, 100}, {10, 10, 10, 0}, {330, 330, 330}),  // balanced, leading
        // Reverse power at unity, as the record back-calculation gives it.
        sample({100, 100, 100}, {10, 10, 10, 0}, {180, 180, 180}),
        sample({100, 100, 100}, {10, 10, 10, 0}, {180, 180, 0}),   // one phase forward
        sample({100, 100, 100}, {10, 10, 10, 0}, {540, -180, 90}),
    };
};

struct Case {
    const char16_t *parameter;
    const char16_t *phase;
    int index;
    double expected;
};

}  // namespace

TEST_F(ParmValue, EveryParameterAndPhase)
{
    const double cos30 = std::cos(std::numbers::pi / 6);
    const Case cases[] = {
        {u"Voltage", u"A", 0, 120},          {u"VOLTAGE", u"B", 0, 121},        {u"voltage", u"3", 0, 122},
        {u"V Ph-Ph", u"BC", 0, 210},         {u"V Ph-Ph", u"3", 0, 210},        {u"Max V", u"C", 0, 130},
        {u"Min V", u"3", 0, 117},            {u"Max Ph-Ph", u"CA", 0, 252},     {u"Min Ph-Ph", u"AB", 0, 150},
        {u"Current", u"C", 0, 45},           {u"Current", u"3", 0, 25},         {u"Current", u"N", 0, 5},
        {u"kW", u"A", 0, 1.2},               {u"kVAr", u"A", 0, 0},             {u"kVA", u"B", 0, 2.42},
        {u"kVA", u"3", 0, 1.2 + 2.42 + 5.625},
        {u"kW", u"3", 2, 3 * cos30},         {u"kVAr", u"3", 2, 1.5},           {u"kVAr", u"3", 3, -1.5},
        // Angle 0: no sine, so 100; 300: positive cosine, negative sine.
        {u"Power Factor", u"A", 0, 100},     {u"Power Factor", u"B", 0, -50},
        {u"Power Factor", u"3", 2, 100 * cos30}, {u"Power Factor", u"3", 3, -100 * cos30},
        {u"Phase Angle +", u"C", 0, -90},    {u"Phase Angle -", u"C", 0, 270},  {u"phase angle +", u"B", 0, -60},
        {u"Phase Angle +", u"A", 0, 0},      {u"Phase Angle +", u"3", 2, 30},   {u"Phase Angle -", u"3", 3, 30},
        // Three phases without any VA have neither power factor nor angle.
        {u"Power Factor", u"3", 1, 0},       {u"Phase Angle +", u"3", 1, 0},    {u"Current", u"N", 1, 7},
        // Outside the table: unknown names, a phase the quantity lacks, no phase.
        {u"Frequency", u"A", 0, 0},          {u"Voltage", u"N", 0, 0},          {u"kW", u"N", 0, 0},
        {u"Voltage", u"", 0, 0},             {u"Power Factor", u"", 0, 0},      {u"Current", u"x", 0, 0},
        // 180 degrees is unity: no reactive part, neither leading nor lagging.
        {u"Power Factor", u"A", 4, 100},     {u"Power Factor", u"3", 4, 100},   {u"kVAr", u"3", 4, 0},
        {u"kW", u"3", 4, -3},                {u"Power Factor", u"3", 5, 100.0 / 3},
        {u"Power Factor", u"A", 6, 100},     {u"Power Factor", u"B", 6, 100},   {u"Power Factor", u"C", 6, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.parameter) + " / " + QString::fromUtf16(c.phase) + " @" + QString::number(c.index)).toStdString());
        EXPECT_NEAR(fParmValue(QStringView(c.parameter), QStringView(c.phase), kWye, samples[c.index]), c.expected, 1e-9);
    }
}

TEST_F(ParmValue, ResolvedKeyGivesTheSameValues)
{
    ParmKey key = fParmKey(u"kVA", u"3", kWye);
    EXPECT_EQ(key.quantity, ParmKey::Quantity::KVA);
    EXPECT_EQ(key.phase, 3);
    EXPECT_DOUBLE_EQ(fParmValue(key, samples[0]), fParmValue(u"kVA", u"3", kWye, samples[0]));
    EXPECT_EQ(fPhaseIndex(u"AB"), 0);
    EXPECT_EQ(fPhaseIndex(u"BC"), 1);
    EXPECT_EQ(fPhaseIndex(u"CA"), 2);
    EXPECT_EQ(fPhaseIndex(u"N"), 4);
    EXPECT_EQ(fPhaseIndex(u""), -1);
}

// The service types and the phases and pairs each has: A alone; A and B
// with AB (split phases, three-wire services measured by two elements); all
// three. Codes beyond the list are taken as the last kind.
TEST(ServicePhases, ByConfigurationCode)
{
    const struct {
        int code, phases, pairs;
    } cases[] = {{0, 1, 0}, {1, 2, 1}, {2, 3, 3}, {3, 3, 3}, {4, 2, 1}, {5, 3, 3}, {6, 3, 3},
                 {7, 2, 1}, {8, 3, 3}, {9, 2, 1}, {10, 2, 1}, {-1, 2, 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(fServicePhases(c.code).phases, c.phases) << c.code;
        EXPECT_EQ(fServicePhases(c.code).pairs, c.pairs) << c.code;
    }
}

// A three-phase mean averages the phases (or pairs) the recording's service
// has; what it lacks the records hold as 0. Sums and the power factor run
// over A, B and C as before: a missing phase adds nothing to them.
TEST(ParmValueOfAService, ThreePhaseMeansAverageOnlyTheServicesPhases)
{
    // 120 V single phase: only phase A carries anything.
    TrendSample single;
    single.volts[0] = 120;
    single.amps[0] = 30;
    single.maxVolts[0] = 126;
    single.minVolts[0] = 114;
    // 120 / 240 split phase: A and B, and the pair AB between them.
    TrendSample split;
    split.volts[0] = 121;
    split.volts[1] = 119;
    split.amps[0] = 40;
    split.amps[1] = 20;
    split.voltsPP[0] = 240;
    split.maxVoltsPP[0] = 244;
    split.minVoltsPP[0] = 236;
    split.maxVolts[0] = 124;
    split.maxVolts[1] = 122;
    // 240 three-wire delta, measured on two elements: phases A and B, C none.
    TrendSample delta;
    delta.volts[0] = 240;
    delta.volts[1] = 242;
    delta.voltsPP[0] = 241;
    delta.amps[0] = 10;
    delta.amps[1] = 14;
    const struct {
        const char16_t *parameter;
        int code;
        const TrendSample &s;
        double expected;
    } cases[] = {
        {u"Voltage", 0, single, 120},  {u"Current", 0, single, 30},   {u"Max V", 0, single, 126},
        {u"Min V", 0, single, 114},    {u"V Ph-Ph", 0, single, 0},    {u"Max Ph-Ph", 0, single, 0},
        {u"kVA", 0, single, 3.6},      {u"Power Factor", 0, single, 100},
        {u"Voltage", 1, split, 120},   {u"Current", 1, split, 30},    {u"Max V", 1, split, 123},
        {u"V Ph-Ph", 1, split, 240},   {u"Max Ph-Ph", 1, split, 244}, {u"Min Ph-Ph", 1, split, 236},
        {u"kVA", 1, split, (121 * 40 + 119 * 20) / 1000.0},
        {u"Voltage", 9, split, 120},   {u"V Ph-Ph", 9, split, 240},
        {u"Voltage", 4, delta, 241},   {u"Current", 4, delta, 12},    {u"V Ph-Ph", 4, delta, 241},
        {u"Voltage", 7, delta, 241},
        // A three-phase service still averages all three.
        {u"Voltage", 2, split, 80},    {u"V Ph-Ph", 6, split, 80},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.parameter) + " of service " + QString::number(c.code)).toStdString());
        EXPECT_NEAR(fParmValue(QStringView(c.parameter), u"3", c.code, c.s), c.expected, 1e-9);
    }
    // A single phase still reads as itself.
    EXPECT_EQ(fParmValue(u"Voltage", u"B", 1, split), 119);
}

// Interruptions dip a voltage strip to the value it shows: the phase's own,
// or the mean over the service's phases; no other strip.
TEST(ParmValueOfAService, InterruptionPointsFollowTheStripsMean)
{
    const EventPoint dip{40000.5, {60, 50, 0}};
    EXPECT_EQ(fEventValue(fParmKey(u"Voltage", u"3", 1), dip), 55);
    EXPECT_EQ(fEventValue(fParmKey(u"Voltage", u"3", 0), dip), 60);
    EXPECT_NEAR(*fEventValue(fParmKey(u"Voltage", u"3", 2), dip), 110.0 / 3, 1e-12);
    EXPECT_EQ(fEventValue(fParmKey(u"Voltage", u"B", 2), dip), 50);
    EXPECT_FALSE(fEventValue(fParmKey(u"Current", u"3", 1), dip));
    EXPECT_FALSE(fEventValue(fParmKey(u"Voltage", u"N", 1), dip));
}

TEST_F(ParmValue, PhasePowers)
{
    EXPECT_DOUBLE_EQ(fPhaseVA(1, samples[0]), 121 * 20);
    EXPECT_NEAR(fPhaseWatts(1, samples[0]), 121 * 20 * 0.5, 1e-9);
    EXPECT_NEAR(fPhaseVArs(1, samples[0]), -121 * 20 * std::sqrt(3) / 2, 1e-9);
    EXPECT_EQ(fPhaseVA(3, samples[0]), 0);
    EXPECT_EQ(fPhaseVArs(0, samples[4]), 0);
    EXPECT_EQ(fPhaseWatts(0, samples[4]), -1000);
}

// Whole multiples of 90 degrees give exact zeros and ones; the rest agree
// with the radian functions.
TEST(TrendMath, SineAndCosineInDegrees)
{
    const struct {
        double degrees, sine, cosine;
    } exact[] = {
        {0, 0, 1},    {90, 1, 0},   {180, 0, -1},  {270, -1, 0},  {360, 0, 1},  {-90, -1, 0},
        {-180, 0, -1}, {540, 0, -1}, {-270, 1, 0}, {720, 0, 1},
    };
    for (const auto &c : exact) {
        EXPECT_EQ(fSinDeg(c.degrees), c.sine) << c.degrees;
        EXPECT_EQ(fCosDeg(c.degrees), c.cosine) << c.degrees;
    }
    for (double d : {30.0, 179.9, 180.1, 300.0, -45.0, 1000.5}) {
        EXPECT_NEAR(fSinDeg(d), std::sin(d * std::numbers::pi / 180), 1e-12) << d;
        EXPECT_NEAR(fCosDeg(d), std::cos(d * std::numbers::pi / 180), 1e-12) << d;
    }
}

TEST(TrendMath, AcosDegreesAndInterpolation)
{
    EXPECT_EQ(fAcosDeg(1), 0);
    EXPECT_EQ(fAcosDeg(1.5), 0);
    EXPECT_EQ(fAcosDeg(-1), 180);
    EXPECT_EQ(fAcosDeg(-7), 180);
    EXPECT_NEAR(fAcosDeg(0.5), 60, 1e-12);
    EXPECT_NEAR(fAcosDeg(0), 90, 1e-12);
    EXPECT_NEAR(fAcosDeg(-0.5), 120, 1e-12);
    EXPECT_DOUBLE_EQ(zInterpolate(100, 200, 10, 12.5, 20), 125);
    EXPECT_DOUBLE_EQ(zInterpolate(120, 60, 0, 1, 4), 105);
}
