// The recording-days estimate and the option boxes it allows.

#include "config/recordingdays.h"

#include <gtest/gtest.h>

using namespace config;

TEST(RecordingDays, EstimateFromTypeServicePeriodAndOptions)
{
    // Type indices for the first field of RecordingChoice: 0, 1 and 2. The last case passes -1,
    // and its expected 33 days are those of the voltage type.
    enum { Overview, Metered, Voltage };
    // Period indices 0 to 3, for the third field of RecordingChoice. The second field is the
    // service index, and any trailing booleans left out stay at their defaults.
    enum { OneMinute, TwoMinutes, FiveMinutes, FifteenMinutes };
    // Each case gives a whole choice and the days it should allow. The voltage single-phase case
    // expects 256, where the estimate by itself would be 1002.
    const struct {
        const char *name;
        RecordingChoice choice;
        int days;
    } cases[] = {
        {"overview, 15 minutes", {Overview, 2, FifteenMinutes}, 77},
        {"overview with min/max, 1 minute", {Overview, 2, OneMinute, true, true}, 2},
        {"voltage single phase, 15 minutes: 1002, capped", {Voltage, 0, FifteenMinutes}, 256},
        {"overview, current harmonics", {Overview, 2, FifteenMinutes, true, false, true, true}, 52},
        {"overview, current harmonics not allowed without voltage ones",
         {Overview, 2, FifteenMinutes, true, false, false, true}, 77},
        {"metered, 1 minute", {Metered, 2, OneMinute}, 13},
        {"metered ignores current harmonics", {Metered, 2, OneMinute, true, false, true, true}, 13},
        {"metered with min/max", {Metered, 2, OneMinute, true, true}, 3},
        {"metered, min/max disabled", {Metered, 2, OneMinute, false, true}, 13},
        {"voltage 3 wire, 5 minutes", {Voltage, 1, FiveMinutes}, 167},
        {"voltage wye, 2 minutes", {Voltage, 2, TwoMinutes}, 44},
        {"voltage, no service chosen", {Voltage, -1, TwoMinutes}, 44},
        {"no type chosen counts as voltage", {-1, 9, OneMinute}, 33},
    };
    // Only .days is compared here, and the case name is streamed so that a failing row names
    // itself.
    for (const auto &c : cases) EXPECT_EQ(fFiggerDays(c.choice).days, c.days) << c.name;
}

TEST(RecordingDays, OptionBoxesEachTypeAllows)
{
    const struct {
        const char *name;
        RecordingChoice choice;
        // The enabled state each of the three option boxes should have after fFiggerDays, compared
        // field by field below.
        bool minMax, voltageHarmonics, currentHarmonics;
    } cases[] = {
        {"overview enables min/max", {0, 2, 3, false}, true, false, false},
        {"overview with voltage harmonics", {0, 2, 3, true, false, true}, true, false, true},
        {"metered keeps min/max enabled", {1, 2, 3, true, false, true}, true, false, false},
        {"metered keeps min/max disabled", {1, 2, 3, false}, false, false, false},
        {"voltage", {2, 2, 3, true, false, true, true}, true, false, false},
    };
    for (const auto &c : cases) {
        const RecordingDays r = fFiggerDays(c.choice);
        EXPECT_EQ(r.periodicMinMaxEnabled, c.minMax) << c.name;
        EXPECT_EQ(r.voltageHarmonicsEnabled, c.voltageHarmonics) << c.name;
        EXPECT_EQ(r.currentHarmonicsEnabled, c.currentHarmonics) << c.name;
    }
}
