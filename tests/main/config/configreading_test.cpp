// What the configuration window makes of the unit's "rc" reply.

#include "config/choicelists.h"
#include "config/configreading.h"

#include <gtest/gtest.h>

using namespace config;

namespace {

// An "rc" reply: type, record bytes, period, -, -, service, ratio, range,
// frequency, offset, firmware.
QStringList reply(const QString &firmware, const QString &ratio = "20", const QString &period = "15",
                  const QString &service = "2")
{
    return {"0", "50", period, "3", "0", service, ratio, "3", "1", "-2.5", firmware};
}

}  // namespace

TEST(ConfigReading, FirmwareChoosesTheRangesTheRatioAndTheMeterEntry)
{
    const struct {
        const char *firmware;
        bool milliamps;
        const char *ratioShown;
        bool meter;
    } cases[] = {
        {"3.31", false, "20", false}, {"3.30", true, "2000", false}, {"3.2", true, "2000", false},
        {"3.34", true, "2000", false}, {"3.35", false, "20", true},   {" 3.3 ", true, "2000", false},
        {"3.0", true, "2000", false},
    };
    for (const auto &c : cases) {
        const ConfigReading r = fReadConfig(reply(c.firmware));
        EXPECT_EQ(r.milliampRanges, c.milliamps) << c.firmware;
        EXPECT_EQ(r.ratioText, c.ratioShown) << c.firmware;
        EXPECT_EQ(r.meterShown, c.meter) << c.firmware;
        EXPECT_EQ(r.versionText, QString(c.firmware).trimmed()) << c.firmware;
    }
    EXPECT_FLOAT_EQ(fReadConfig(reply("3.31")).firmwareVersion, 3.31f);
    EXPECT_EQ(rangeTexts(true)[7], "0-1000 mA");
    EXPECT_EQ(rangeTexts(false)[2], "0-75A     10mV/A");  // the blanks line the factors up
}

TEST(ConfigReading, PeriodMinutesMapToTheListWithFifteenForAnythingElse)
{
    const struct {
        const char *line;
        int index;
    } cases[] = {{"1", 0}, {"2", 1}, {"5", 2}, {"15", 3}, {"10", 3}, {"0", 3}, {"x", 3}};
    for (const auto &c : cases) EXPECT_EQ(fReadConfig(reply("3.35", "20", c.line)).periodIndex, c.index) << c.line;
    EXPECT_EQ(periodTexts()[fPeriodIndex(10)], "15 Minute");
}

TEST(ConfigReading, AValueOutsideItsListLeavesTheListAsItWas)
{
    const ConfigReading unknown = fReadConfig({"3", "26", "15", "0", "0", "12", "20", "8", "2", "0", "3.35"});
    EXPECT_FALSE(unknown.typeIndex);
    EXPECT_FALSE(unknown.serviceIndex);
    EXPECT_FALSE(unknown.rangeIndex);
    EXPECT_FALSE(unknown.frequencyIndex);
    EXPECT_FALSE(fReadConfig(reply("3.35", "20", "15", "-1")).serviceIndex);

    const ConfigReading known = fReadConfig({"2", "6", "5", "0", "0", "9", "1000", "7", "1", "12.5", "3.35"});
    EXPECT_EQ(known.typeIndex, 2);
    EXPECT_EQ(known.serviceIndex, 9);
    EXPECT_EQ(known.rangeIndex, 7);
    EXPECT_EQ(known.frequencyIndex, 1);
    EXPECT_EQ(known.periodIndex, 2);
    EXPECT_EQ(known.ratioText, "1000");
    EXPECT_EQ(known.offsetText, "12.5");
    EXPECT_EQ(known.recordBytes, "6");
    EXPECT_EQ(serviceTexts()[9], "240 / 480 3 Wire");
}

TEST(ConfigReading, RecordSizeSetsTheOptionBoxesItNamesAndKeepsTheOthers)
{
    const OptionBoxes none{};
    const OptionBoxes all{true, true, true};
    const OptionBoxes minMax{true, false, false};
    const struct {
        const char *line;
        OptionBoxes before;
        OptionBoxes after;
    } cases[] = {
        {"48", minMax, {true, true, true}},   // 48 after a read of 50: periodic min/max stays checked
        {"48", none, {false, true, true}},
        {"36", all, {true, true, false}},
        {"50", none, {true, false, false}},
        {"50", {false, true, true}, all},
        {"26", all, none},
        {" 36", all, none},  // compared as text
    };
    for (const auto &c : cases) EXPECT_EQ(fOptionBoxes(c.line, c.before), c.after) << c.line;
}
