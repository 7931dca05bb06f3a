/*
 * Converts between calendar parts and unit time in milliseconds, taking the date from conv's day
 * serials and the time of day by plain arithmetic.
 */
#include "unittime.h"

#include <cmath>

namespace sim {

std::optional<UnitTime> unitTime(const conv::DateTimeParts &parts)
{
    // Out-of-range times are rejected here, since daySerial checks only the date.
    if (parts.hour < 0 || parts.hour > 23 || parts.minute < 0 || parts.minute > 59 || parts.second < 0 ||
        parts.second > 59)
        return std::nullopt;
    const auto day = conv::daySerial(parts.year, parts.month, parts.day);
    if (!day) return std::nullopt;
    return static_cast<qint64>(*day) * kMsPerDay +
           ((parts.hour * 60 + parts.minute) * 60 + parts.second) * kMsPerSecond;
}

UnitTime unitTime(const QDateTime &dateTime)
{
    return *unitTime(conv::dateTimeParts(dateTime)) + dateTime.time().msec();
}

conv::DateTimeParts calendar(UnitTime time)
{
    const qint64 day = dayOf(time);
    conv::DateTimeParts parts = conv::dateTimeParts(static_cast<double>(day));
    // Seconds since midnight stay from 0 to 86399 because dayOf rounds down for negative times.
    // For example, 3,723,000 ms past midnight gives 3723 s, which is 1:02:03.
    const qint64 seconds = (time - day * kMsPerDay) / kMsPerSecond;
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

}  // namespace sim
