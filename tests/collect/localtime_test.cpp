// A record's local date and time as an instant, in a time zone with summer
// time: the hour put forward does not exist, the hour put back is read as
// its first occurrence, and dates and times that do not exist give nothing.

#include "localtime.h"
#include "timezone.h"

#include <gtest/gtest.h>

using namespace collect;

TEST(CollectLocalTime, SummerTimeChangesAndTimesThatDoNotExist)
{
    TimeZoneForTest zone("America/Chicago");
    // Seconds since 1970 UTC, worked out from the zone's offsets.
    const struct {
        conv::DateTimeParts local;
        std::optional<qint64> utcSeconds;
    } cases[] = {
        {{2010, 3, 5, 14, 5, 9}, 1267819509},     // winter: UTC - 6 h
        {{2010, 7, 1, 0, 0, 0}, 1277960400},      // summer: UTC - 5 h
        {{2010, 3, 14, 1, 59, 0}, 1268553540},    // the last minute before the change
        {{2010, 3, 14, 2, 0, 0}, std::nullopt},   // clocks go from 02:00 to 03:00
        {{2010, 3, 14, 2, 45, 0}, std::nullopt},
        {{2010, 3, 14, 3, 0, 0}, 1268553600},     // one minute after 01:59
        {{2010, 11, 7, 1, 30, 0}, 1289111400},    // happens twice: the first, at UTC - 5 h
        {{2010, 11, 7, 2, 0, 0}, 1289116800},     // back at UTC - 6 h
        {{2010, 2, 30, 0, 0, 0}, std::nullopt},
        {{2010, 3, 5, 24, 0, 0}, std::nullopt},
        {{2010, 3, 5, 12, 60, 0}, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto &p = c.local;
        SCOPED_TRACE(QStringLiteral("%1-%2-%3 %4:%5:%6").arg(p.year).arg(p.month).arg(p.day).arg(p.hour).arg(p.minute).arg(p.second).toStdString());
        const auto got = fLocalInstant(p);
        EXPECT_EQ(got.has_value(), c.utcSeconds.has_value());
        if (got && c.utcSeconds) {
            EXPECT_EQ(*got, *c.utcSeconds * 1000);
        }
    }
}
