// The Range A band a strip shades, per service and strip.

#include "strip/rangeaband.h"

#include <gtest/gtest.h>

using namespace modSVChart;

namespace {

struct BandCase {
    const char *parameter;
    const char *phase;
    int configCode;
    bool banded;
    double low;
    double high;
};

}  // namespace

TEST(RangeABand, LimitsOfEachServiceAndStrip)
{
    const BandCase cases[] = {
        {"Voltage", "A", 0, true, 114, 126},             // 120 Volt Single Phase
        {"Voltage", "B", 2, true, 114, 126},             // 120 / 208 Y
        {"Voltage", "3", 2, true, 114, 126},
        {"Voltage", "C", 6, true, 263.15, 290.85},       // 277 / 480 Y
        {"Voltage", "3", 6, true, 263.15, 290.85},
        {"Voltage", "A", 1, true, 114, 126},             // 240 split phase: 120 to the neutral
        {"Voltage", "3", 1, true, 114, 126},
        {"Voltage", "C", 1, false, 0, 0},                // which has no phase C
        {"Voltage", "B", 4, true, 228, 252},             // 240 3 Wire Delta
        {"Voltage", "C", 5, true, 197.4537921, 218.2384018},  // 240 4 Wire Delta's high leg
        {"Voltage", "3", 5, true, 141.8179307, 156.7461339},  // the mean of 120, 120 and 207.85
        {"V Ph-Ph", "AB", 2, false, 0, 0},
        {"Max V", "A", 2, false, 0, 0},
        {"Current", "A", 2, false, 0, 0},
        {"Voltage", "", 2, false, 0, 0},
    };
    for (const BandCase &c : cases) {
        const auto band = fRangeABand(fParmKey(QString::fromLatin1(c.parameter), QString::fromLatin1(c.phase), c.configCode),
                                      c.configCode);
        SCOPED_TRACE(std::string(c.parameter) + " " + c.phase + " code " + std::to_string(c.configCode));
        ASSERT_EQ(band.has_value(), c.banded);
        if (!band) continue;
        EXPECT_NEAR(band->low, c.low, 1e-6);
        EXPECT_NEAR(band->high, c.high, 1e-6);
    }
}
