#pragma once

// The unit's clock: milliseconds since 30 December 1899 00:00 on the unit's
// own calendar (the same origin as the programs' day serials), so that a day,
// a minute and a recording interval are plain integer divisions.

#include "dayserial.h"

#include <QtGlobal>
#include <optional>

namespace sim {

using UnitTime = qint64;

inline constexpr qint64 kMsPerSecond = 1000;
inline constexpr qint64 kMsPerMinute = 60 * kMsPerSecond;
inline constexpr qint64 kMsPerDay = 1440 * kMsPerMinute;

// Nothing for a date or time that does not exist.
std::optional<UnitTime> unitTime(const conv::DateTimeParts &parts);
UnitTime unitTime(const QDateTime &dateTime);
conv::DateTimeParts calendar(UnitTime time);

inline qint64 dayOf(UnitTime time) { return time >= 0 ? time / kMsPerDay : -((-time + kMsPerDay - 1) / kMsPerDay); }
inline qint64 minuteOf(UnitTime time) { return time >= 0 ? time / kMsPerMinute : -((-time + kMsPerMinute - 1) / kMsPerMinute); }

}  // namespace sim
