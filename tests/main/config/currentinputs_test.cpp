// What the captures read of the unit's current inputs agrees with what the
// configuration window shows of them, for every kind of firmware.

#include "config/currentinputs.h"

#include "config/choicelists.h"
#include "config/configreading.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace config;

namespace {

// The top of a range list entry: 750 for "0-750A     1mV/A", 250 for "0-250 mA".
int rangeTop(const QString &entry)
{
    static const QRegularExpression top(QStringLiteral("^0-(\\d+)"));
    return top.match(entry).captured(1).toInt();
}

}  // namespace

TEST(CurrentInputs, TheRangeAndRatioAsSetAreThoseTheConfigurationWindowShows)
{
    for (const float firmware : {3.0f, 3.2f, 3.3f, 3.31f, 3.34f, 3.35f}) {
        SCOPED_TRACE(firmware);
        const bool milliamps = config::fMilliampRanges(firmware);
        for (int index = 0; index < 8; ++index)
            EXPECT_EQ(fRangeAmpsAsSet(firmware, QString::number(index)), rangeTop(config::rangeTexts(milliamps)[index]))
                << index;
        for (const char *stored : {"1", "6", "600", "32767"}) {
            QStringList reply = {"0", "26", "15", "0", "0", "2", stored, "4", "0", "0", QString::number(firmware)};
            const auto reading = config::fReadConfig(reply);
            ASSERT_TRUE(reading) << stored;
            EXPECT_EQ(QString::number(fCtRatioAsSet(firmware, stored)), reading->ratioText) << stored;
        }
    }
}
