/*
 * Gives the link its millisecond counter, time of day and date through one replaceable Clock, the
 * system's by default. setClock installs another clock for every later call. now() reads the
 * installed clock's day and time together so that they belong to the same day.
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
        // Elapsed milliseconds are cut to their low 32 bits and read as signed. After 2^31 ms,
        // about 24.8 days, the value turns negative and goes on from there.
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
    return previous == &systemClock ? nullptr : previous;
}

std::int32_t milliseconds() { return current->milliseconds(); }
double secondsOfDay() { return current->secondsOfDay(); }
QDate today() { return current->today(); }

QDateTime now()
{
    for (;;) {
        const double before = current->secondsOfDay();
        const QDate day = current->today();
        const double after = current->secondsOfDay();
        // A later reading smaller than the earlier one means midnight passed between them, and the
        // date may belong to either side, so all three are read again.
        if (after >= before)
            return QDateTime(day, QTime::fromMSecsSinceStartOfDay(static_cast<int>(after * 1000.0)));
    }
}

}  // namespace platform
