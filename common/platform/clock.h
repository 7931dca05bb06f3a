#pragma once

// The two clocks the link reads: a millisecond counter that wraps like a
// 32-bit signed number, and the time of day in seconds, which falls back to 0
// at midnight. Waits handle both events explicitly. The calendar day comes
// from here too, for every date the programs write into a file or a name.
// Tests can install their own clock to move through midnight or a wrap, or to
// download on a day of their choosing.

#include <QDate>
#include <QDateTime>
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int32_t milliseconds() = 0;
    virtual double secondsOfDay() = 0;
    virtual QDate today() = 0;
};

Clock *setClock(Clock *clock);  // nullptr: the system clock

std::int32_t milliseconds();
double secondsOfDay();
// Take it once per operation, so that one download never straddles two dates.
QDate today();
// The local date and time of day together, from the same clock; a midnight
// that passes while they are taken never pairs one day with the other's time.
QDateTime now();

}  // namespace platform
