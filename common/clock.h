#pragma once

// The two clocks the link reads: a millisecond counter that wraps like a
// 32-bit signed number, and the time of day in seconds, which falls back to 0
// at midnight. Waits handle both events explicitly. Tests can install their
// own clock to move through midnight or a wrap.

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int32_t milliseconds() = 0;
    virtual double secondsOfDay() = 0;
};

Clock *setClock(Clock *clock);  // nullptr: the system clock

std::int32_t milliseconds();
double secondsOfDay();

}  // namespace platform
