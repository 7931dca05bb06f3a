/*
 * Routes the platform time functions through a replaceable Clock. The default is backed by Qt's
 * elapsed timer and wall clock, and now() combines the date with the time of day.
 */
#include "clock.h"

#include <QElapsedTimer>
#include <QTime>

namespace platform {

namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { m_started.start(); }
    std::int32_t milliseconds() override
    {
        // The 64-bit elapsed count is cut to 32 bits and read as signed, so after about 24.8 days
        // it wraps to negative.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_started.elapsed()));
    }
    double secondsOfDay() override { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }
    QDate today() override { return QDate::currentDate(); }

private:
    QElapsedTimer m_started;
};

SystemClock systemClock;
Clock *current = &systemClock;

}  // namespace

Clock *setClock(Clock *clock)
{
    Clock *previous = current;
    current = clock ? clock : &systemClock;
    // Returns the test clock being replaced, or nullptr when it was the system clock, matching
    // nullptr as the argument that restores it.
    return previous == &systemClock ? nullptr : previous;
}

std::int32_t milliseconds() { return current->milliseconds(); }
double secondsOfDay() { return current->secondsOfDay(); }
QDate today() { return current->today(); }

QDateTime now()
{
    QDate day = current->today();
    double seconds = current->secondsOfDay();
    // Midnight between the two readings: read the time again on the new day.
    if (const QDate after = current->today(); after != day) {
        day = after;
        seconds = current->secondsOfDay();
    }
    // The int cast drops any fraction of a second.
    return QDateTime(day, QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

}  // namespace platform
