#pragma once

// A clock that runs at the real pace from a chosen starting point, so that a
// test can put midnight or the wrap of the millisecond counter a moment ahead.
// Its calendar day is fixed. Installed for the object's lifetime.

#include "clock.h"

#include <QElapsedTimer>
#include <cmath>

class OffsetClock final : public platform::Clock {
public:
    OffsetClock(std::int32_t startMs, double startSecondsOfDay, QDate day = QDate::currentDate())
        : m_startMs(startMs), m_startSeconds(startSecondsOfDay), m_day(day), m_previous(platform::setClock(this))
    {
        m_elapsed.start();
    }
    ~OffsetClock() override { platform::setClock(m_previous); }

    std::int32_t milliseconds() override
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_startMs) +
                                         static_cast<std::uint32_t>(m_elapsed.elapsed()));
    }
    double secondsOfDay() override { return std::fmod(m_startSeconds + m_elapsed.elapsed() / 1000.0, 86400.0); }
    QDate today() override { return m_day; }

private:
    QElapsedTimer m_elapsed;
    std::int32_t m_startMs;
    double m_startSeconds;
    QDate m_day;
    platform::Clock *m_previous;
};
