#pragma once

// The unit records its clock's date and time, which the computer set from
// its own local time. A record's time is therefore read in the time zone the
// computer knows: the local time zone, with its summer time.

#include "dayserial.h"

#include <QtGlobal>
#include <optional>

namespace collect {

// Milliseconds since 1970-01-01 00:00 UTC of a local date and time; nothing
// for a date or time that does not exist, or that the local time zone skips
// (the hour clocks are put forward). A time the zone repeats (the hour
// clocks are put back) is its first occurrence.
std::optional<qint64> fLocalInstant(const conv::DateTimeParts &local);

}  // namespace collect
