// Calibration: the voltages and factors from the unit's replies, the new
// factor of a phase with its limits, and the command that sends it.

#include "live/calibration.h"

#include <gtest/gtest.h>

using namespace live;

namespace {

// The first 31 lines of the unit's page, phase voltages on lines 2, 11, 20.
QStringList page(const QString &a, const QString &b, const QString &c)
{
    QStringList lines;
    for (const QString &volts : {a, b, c}) {
        lines << "Phase" << "Volts AB   :   208.0" << "Volts      :" + volts;
        for (int i = 0; i < 6; ++i) lines << "kW         :    1.00";
    }
    while (lines.size() < kVoltagePageLines) lines << "Totals";
    return lines;
}

}  // namespace

TEST(CalibrationReplies, VoltagesFromThePageAndFactorsFromCl)
{
    const auto voltages = fPhaseVoltages(page("   118.0", "  119.96", "     0"));
    ASSERT_TRUE(voltages);
    EXPECT_EQ((*voltages)[0], "118.0");
    EXPECT_EQ((*voltages)[1], "120.0");
    EXPECT_EQ((*voltages)[2], "0.0");

    const auto factors = fFactors({"Phase A: 1.000", "Phase B: 0.987", "Phase C: 1.1"});
    ASSERT_TRUE(factors);
    EXPECT_DOUBLE_EQ((*factors)[0], 1.0);
    EXPECT_DOUBLE_EQ((*factors)[1], 0.987);
    EXPECT_EQ(fFactorText((*factors)[2]), "1.100");

    EXPECT_FALSE(fPhaseVoltages(page("118.0", "119.0", "120.0").mid(1)));
    EXPECT_FALSE(fPhaseVoltages(page("118.0", "1l9.0", "120.0")));
    EXPECT_FALSE(fFactors({"Phase A: 1.000", "Phase B: 0.987"}));
    EXPECT_FALSE(fFactors({"Phase A: 1.000", "Phase B:", "Phase C: 1.1"}));
}

TEST(CalibrationFactor, ReferenceRuleTypedFactorsAndTheLimits)
{
    struct Case {
        const char *name;
        CalRequest request;
        int phase;
        double factor;
        const char *command;
    };
    const Case cases[] = {
        {"120 V reference on 118 V", {"118.0", false, "", "120.0", 1.0}, 0, 120.0 / 118.0, "cl a 1016.94915254237"},
        {"above 1.1", {"120.0", false, "", "140.0", 1.0}, 0, 1.1, "cl a 1100"},
        {"below 0.9", {"120.0", false, "", "100", 1.0}, 2, 0.9, "cl c 900"},
        {"a factor already set", {"120.0", false, "", "121.5", 1.0}, 1, 1.0125, "cl b 1012.5"},
        {"typed 0.9", {"", true, "0.9", "", std::nullopt, 1}, 1, 0.9, "cl b 900"},
        {"typed wins over the reference", {"118.0", true, "1.05", "120", 1.0}, 0, 1.05, "cl a 1050"},
        {"typed 1.1", {"118.0", true, " 1.1", "", 1.0, 2}, 2, 1.1, "cl c 1100"},
    };
    for (const Case &c : cases) {
        const CalDecision decision = fCalFactor(c.request);
        ASSERT_TRUE(decision.factor) << c.name;
        EXPECT_NEAR(*decision.factor, c.factor, 1e-12) << c.name;
        EXPECT_EQ(fFactorCommand(c.phase, *decision.factor), c.command) << c.name;
    }
}

TEST(CalibrationFactor, NothingIsSentWithoutAReadOrAReference)
{
    // Before any read: only a read follows.
    EXPECT_EQ(fCalFactor({"", false, "", "120.0", std::nullopt}).refusal, CalRefusal::NothingToCalibrate);
    EXPECT_EQ(fCalFactor({"0.0", false, "1.000", "120.0", 1.0}).refusal, CalRefusal::NothingToCalibrate);
    // Voltages read but the factors not: the rule has nothing to scale.
    EXPECT_EQ(fCalFactor({"118.0", false, "", "120.0", std::nullopt}).refusal, CalRefusal::NothingToCalibrate);
    // No reference typed would send the lowest factor.
    EXPECT_EQ(fCalFactor({"118.0", false, "1.000", "", 1.0}).refusal, CalRefusal::NoReference);
    EXPECT_EQ(fCalFactor({"118.0", false, "1.000", "0", 1.0}).refusal, CalRefusal::NoReference);
    for (const auto &request : {CalRequest{"", false, "", "120.0", std::nullopt}, CalRequest{"118.0", false, "", "", 1.0}})
        EXPECT_FALSE(fCalFactor(request).factor);
}

// A typed factor goes to the unit as typed or not at all: one that is no
// number, or lies outside 0.9 .. 1.1, is refused naming its box, as is a
// reference that is no number. Only a factor worked out from a reference is
// brought within the limits.
TEST(CalibrationFactor, ATypedNumberThatIsNoNumberOrOutOfRangeIsRefusedNamingItsBox)
{
    const struct {
        const char *name;
        CalRequest request;
        const char *problem;
    } cases[] = {
        {"factor xyz", {"118.0", true, "xyz", "", 1.0, 0},
         "Phase A Factor: \"xyz\" is not a number.  Type digits, with a point for decimals.  Nothing was sent."},
        {"factor abc, no read yet", {"", true, "abc", "", std::nullopt, 2},
         "Phase C Factor: \"abc\" is not a number.  Type digits, with a point for decimals.  Nothing was sent."},
        {"factor 0.8", {"120.0", true, "0.8", "", 1.0, 1},
         "Phase B Factor: 0.8 is outside 0.9 to 1.1.  Nothing was sent."},
        {"factor 1.2", {"120.0", true, " 1.2", "120", 1.0, 2},
         "Phase C Factor: 1.2 is outside 0.9 to 1.1.  Nothing was sent."},
        {"factor emptied", {"120.0", true, "", "120", 1.0, 0},
         "Phase A Factor: \"\" is not a number.  Type digits, with a point for decimals.  Nothing was sent."},
        {"reference abc", {"118.0", false, "1.000", "abc", 1.0, 0},
         "Reference: \"abc\" is not a number.  Type digits, with a point for decimals.  Nothing was sent."},
        {"reference 119,4", {"118.0", false, "1.000", "119,4", 1.0, 0},
         "Reference: \"119,4\" is not a number.  Type digits, with a point for decimals.  Nothing was sent."},
    };
    for (const auto &c : cases) {
        const CalDecision decision = fCalFactor(c.request);
        EXPECT_FALSE(decision.factor) << c.name;
        EXPECT_EQ(decision.refusal, CalRefusal::TypedNumber) << c.name;
        EXPECT_EQ(decision.problem, c.problem) << c.name;
    }
}
