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
        const std::optional<ConfigReading> r = fReadConfig(reply(c.firmware));
        ASSERT_TRUE(r) << c.firmware;
        EXPECT_EQ(r->milliampRanges, c.milliamps) << c.firmware;
        EXPECT_EQ(r->ratioText, c.ratioShown) << c.firmware;
        EXPECT_EQ(r->meterShown, c.meter) << c.firmware;
        EXPECT_EQ(r->versionText, QString(c.firmware).trimmed()) << c.firmware;
    }
    EXPECT_FLOAT_EQ(fReadConfig(reply("3.31"))->firmwareVersion, 3.31f);
    EXPECT_EQ(rangeTexts(true)[7], "0-1000 mA");
    EXPECT_EQ(rangeTexts(false)[2], "0-75A     10mV/A");  // the blanks line the factors up
}

TEST(ConfigReading, PeriodMinutesMapToTheList)
{
    const struct {
        const char *line;
        int index;
    } cases[] = {{"1", 0}, {"2", 1}, {"5", 2}, {"15", 3}};
    for (const auto &c : cases) EXPECT_EQ(fReadConfig(reply("3.35", "20", c.line))->periodIndex, c.index) << c.line;
    EXPECT_EQ(fPeriodIndex(10), std::nullopt);

    const std::optional<ConfigReading> known =
        fReadConfig({"2", "6", "5", "0", "0", "9", "1000", "7", "1", "12.5", "3.35"});
    ASSERT_TRUE(known);
    EXPECT_EQ(known->typeIndex, 2);
    EXPECT_EQ(known->serviceIndex, 9);
    EXPECT_EQ(known->rangeIndex, 7);
    EXPECT_EQ(known->frequencyIndex, 1);
    EXPECT_EQ(known->periodIndex, 2);
    EXPECT_EQ(known->ratioText, "1000");
    EXPECT_EQ(known->offsetText, "12.5");
    EXPECT_EQ(known->recordBytes, "6");
    EXPECT_EQ(serviceTexts()[9], "240 / 480 3 Wire");
}

// A reply that lost or gained characters on the line, or whose lines shifted
// when one was lost, holds a value the unit cannot hold: nothing of it is
// taken.
TEST(ConfigReading, AValueOutsideItsListOrRangeRefusesTheWholeReply)
{
    const QStringList good = reply("3.35");
    ASSERT_TRUE(fReadConfig(good));
    const struct {
        int line;
        const char *value;
    } damaged[] = {
        {0, "3"},   {0, "-1"},   {0, "0x"},            // type
        {1, "0"},   {1, "505"},  {1, "5 0"},           // record size
        {2, "10"},  {2, "0"},    {2, "x"}, {2, "1.5"},  // period
        {5, "12"},  {5, "-1"},   {5, "2.5"},           // service type
        {6, "0"},   {6, "2.5"},  {6, "32768"}, {6, "2O"},  // CT ratio as stored
        {7, "8"},   {8, "2"},                          // range, frequency
        {9, "361"}, {9, "-2.5.3"}, {9, ""},            // phase offset
        {10, "0"},  {10, "3.3.5"}, {10, "V3"},         // firmware
    };
    for (const auto &d : damaged) {
        QStringList lines = good;
        lines[d.line] = d.value;
        EXPECT_FALSE(fReadConfig(lines)) << d.line << ": " << d.value;
    }
    // Line 9 lost: the firmware shows up as the offset and the record-mode
    // flag of the twelfth line as the firmware.
    QStringList shifted = good;
    shifted.removeAt(9);
    shifted << "0";
    EXPECT_FALSE(fReadConfig(shifted));
    // The lines the window does not use are not looked at.
    QStringList unused = good;
    unused[3] = "x";
    unused[4] = "";
    EXPECT_TRUE(fReadConfig(unused));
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
