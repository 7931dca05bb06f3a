// The live readings from the unit's replies: the meter's displays, the
// viewer's settings and readings, and the replies that must show nothing.

#include "live/livereadings.h"

#include <gtest/gtest.h>

using namespace live;

namespace {

// Returns the first `count` lines of one good twelve-line meter reply, in display order; for
// example, meterLines(10) drops the C voltage and C current.
QStringList meterLines(int count)
{
    const QStringList all = {"120.1", "119.8", "12.5", "11.0", "2.80", "2.75",
                             "1234.5", "0.40", "2.83", "98.9", "121.0", "10.2"};
    return all.mid(0, count);
}

}  // namespace

TEST(MeterReading, TenLinesHideCAndALeadingPowerFactorLosesItsSign)
{
    QStringList lines = meterLines(10);
    // Index 9 is the power factor; a minus sign marks it as leading, and the shown text loses the
    // sign.
    lines[9] = "-87.5";
    const auto reading = fMeterReading(lines);
    ASSERT_TRUE(reading);
    EXPECT_FALSE(reading->threePhase);
    EXPECT_EQ(reading->leading, true);
    EXPECT_EQ(reading->texts[9], "87.5");
    EXPECT_EQ(reading->texts[0], "120.1");
    EXPECT_EQ(reading->texts[8], "2.83");
}

TEST(MeterReading, TwelveLinesTrimmedAndTheIndicatorFollowsThePowerFactor)
{
    QStringList lines = meterLines(12);
    lines[0] = "  120.3 ";
    lines[7] = "-0.40";  // kVAr exported: the sign goes, the power factor decides
    const auto reading = fMeterReading(lines);
    ASSERT_TRUE(reading);
    EXPECT_TRUE(reading->threePhase);
    EXPECT_EQ(reading->texts[0], "120.3");
    EXPECT_EQ(reading->texts[7], "0.40");
    EXPECT_EQ(reading->texts[11], "10.2");
    EXPECT_EQ(reading->leading, false);

    lines[9] = "-95.0";  // the last line, the C current, does not decide
    EXPECT_EQ(fMeterReading(lines)->leading, true);
}

TEST(MeterReading, RepliesOfAnotherLengthShowNothing)
{
    // Only 10 or 12 lines are accepted: 0, 9, 11 and 13 lines all give no reading.
    const QStringList replies[] = {{}, meterLines(9), meterLines(11), meterLines(12) << "1.0"};
    for (const QStringList &reply : replies) EXPECT_FALSE(fMeterReading(reply)) << reply.join('|').toStdString();
}

// A line that is not a number leaves only its own display without a value;
// the power factor's leaves the indicator without lead or lag.
TEST(MeterReading, ALineThatIsNotANumberStandsOnlyForItsOwnDisplay)
{
    struct Case {
        int count;
        int line;
        const char *text;
    };
    // The cases cover the power factor at both lengths, a mid-row value, a blank line and the last
    // line of a twelve-line reply.
    const Case cases[] = {{12, 9, "----"}, {10, 9, "-"}, {12, 4, "2.8O"}, {10, 3, "   "}, {12, 11, "--.-"}};
    for (const Case &c : cases) {
        QStringList lines = meterLines(c.count);
        lines[c.line] = c.text;
        const auto reading = fMeterReading(lines);
        ASSERT_TRUE(reading) << c.text;
        // Every other display must still match the untouched reply, so one bad line costs only its
        // own value.
        for (int i = 0; i < c.count; ++i) {
            if (i == c.line)
                EXPECT_FALSE(reading->texts[i].has_value()) << c.text;
            else
                EXPECT_EQ(reading->texts[i], meterLines(c.count)[i]) << c.text << " " << i;
        }
        // If the bad line is the power factor, lead or lag is unknown; otherwise the untouched
        // power factor 98.9 is positive, so the indicator reads lag.
        if (c.line == kPowerFactorDisplay)
            EXPECT_FALSE(reading->leading.has_value()) << c.text;
        else
            EXPECT_EQ(reading->leading, false) << c.text;
    }
}

TEST(ViewerReadings, ADeltaServiceShows3WLAndItsCVoltageTimesRootThree)
{
    // The second line holds the phase code and the period; code 4 is shown as 3-WL.
    const auto settings = fViewerSettings({"Phs Period", "  4    15"});
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->phases, "3-WL");
    EXPECT_EQ(settings->period, "15");

    const auto readings = fViewerReadings({"1200", "1201", "1200", "31", "2"}, settings->phases);
    ASSERT_TRUE(readings);
    EXPECT_EQ(readings->voltageA, "120.0");
    EXPECT_EQ(readings->voltageB, "120.1");
    // Voltages come in tenths, so 1200 is 120.0, and the delta C voltage is 120.0 × 1.732 ≈ 207.8.
    EXPECT_EQ(readings->voltageC, "207.8");
    EXPECT_EQ(readings->temperature, "31");
    EXPECT_EQ(readings->blinks, "2");

    // With phases "3", the C voltage is shown as read, 1200 becoming 120.0.
    EXPECT_EQ(fViewerReadings({"1200", "1201", "1200", "31", "2"}, "3")->voltageC, "120.0");
}

TEST(ViewerReadings, SettingsAndResetStamps)
{
    const auto wye = fViewerSettings({"Phs Period", "  3     5"});
    ASSERT_TRUE(wye);
    EXPECT_EQ(wye->phases, "3");
    EXPECT_EQ(wye->period, "5");

    // Each stamp is month and day, then hour and minute, zero-padded: "1231,5" becomes 12/31
    // 00:05.
    const auto stamps = fResetStamps({"312,945", "1025,1530", "1231,5"});
    ASSERT_TRUE(stamps);
    EXPECT_EQ((*stamps)[0], "03/12  09:45");
    EXPECT_EQ((*stamps)[1], "10/25  15:30");
    EXPECT_EQ((*stamps)[2], "12/31  00:05");
}

TEST(ViewerReadings, RepliesThatFailTheirChecksShowNothing)
{
    // Settings need the header line and both fields, stamps need three comma-separated lines, and
    // readings need five numeric lines.
    EXPECT_FALSE(fViewerSettings({"  3    15"}));
    EXPECT_FALSE(fViewerSettings({"Phs Period", "Enter Co"}));
    EXPECT_FALSE(fViewerSettings({"Phs Period", "  3"}));
    EXPECT_FALSE(fResetStamps({"312,945", "1025,1530"}));
    EXPECT_FALSE(fResetStamps({"312,945", "1025 1530", "1231,5"}));
    EXPECT_FALSE(fViewerReadings({"1200", "1201", "1200", "31"}, "3"));
    EXPECT_FALSE(fViewerReadings({"1200", "12#1", "1200", "31", "2"}, "3"));
}
