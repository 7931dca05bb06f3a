#pragma once

// Runs a test in a time zone of its choosing (the TZ variable), with the
// one before put back afterwards.

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

class TimeZoneForTest {
public:
    explicit TimeZoneForTest(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneForTest()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneForTest(const TimeZoneForTest &) = delete;
    TimeZoneForTest &operator=(const TimeZoneForTest &) = delete;

private:
    bool m_had;
    QByteArray m_before;
};
