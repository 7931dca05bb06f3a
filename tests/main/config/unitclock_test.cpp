// The unit's clock: the label, the 2-minute check and the clock command; and
// the computer's date and time taken together from the clock seam.

#include "config/unitclock.h"

#include "clock.h"

#include <gtest/gtest.h>

using namespace config;

TEST(UnitClock, LabelFromTheClockLines)
{
    const struct {
        const char *date;
        const char *time;
        const char *label;
    } cases[] = {
        {"3/7/10", "14:5:9", "03/07/10 at 14:05:09"},
        {"12/31/99", "0:0:0", "12/31/99 at 00:00:00"},
        {"1/1/9", "23:59:59", "01/01/09 at 23:59:59"},
        {"13/45/10", "25:0:0", "13/45/10 at 25:00:00"},  // shown as sent, even when it is no date
    };
    for (const auto &c : cases) {
        const auto clock = fReadClock(c.date, c.time);
        ASSERT_TRUE(clock) << c.date;
        EXPECT_EQ(clock->label, c.label) << c.date;
    }
    for (const auto &[date, time] : {std::pair{"3/7", "14:5:9"}, {"3-7-10", "14:5:9"}, {"3/7/10", "14.5.9"},
                                     {"", ""}})
        EXPECT_FALSE(fReadClock(date, time)) << date << " " << time;
    EXPECT_EQ(lz("7"), "07");
    EXPECT_EQ(lz("12"), "12");
    EXPECT_EQ(lz(""), "");
}

TEST(UnitClock, AccurateWithinTwoMinutesEitherWay)
{
    const auto unit = fReadClock("3/7/10", "14:5:9");
    ASSERT_TRUE(unit);
    const QDateTime exact(QDate(2010, 3, 7), QTime(14, 5, 9));
    const struct {
        int secondsOff;
        bool accurate;
    } cases[] = {{0, true}, {90, true}, {-90, true}, {119, true}, {180, false}, {-180, false}, {3600, false}};
    for (const auto &c : cases)
        EXPECT_EQ(fClockAccurate(*unit, exact.addSecs(c.secondsOff)), c.accurate) << c.secondsOff;

    // Two-digit years from 80 are the 1900s, whatever the computer's settings.
    EXPECT_TRUE(fClockAccurate(*fReadClock("1/1/80", "0:0:30"), QDateTime(QDate(1980, 1, 1), QTime(0, 1, 0))));
    // Across midnight and the year's end.
    EXPECT_TRUE(fClockAccurate(*fReadClock("12/31/09", "23:59:30"), QDateTime(QDate(2010, 1, 1), QTime(0, 0, 30))));
    // A clock that holds no date is not accurate.
    EXPECT_FALSE(fClockAccurate(*fReadClock("13/45/10", "14:5:9"), exact));
    EXPECT_FALSE(fClockAccurate(*fReadClock("3/7/10", "14:x:9"), exact));
}

TEST(UnitClock, ClockCommandWithoutLeadingZerosAndATwoDigitYear)
{
    EXPECT_EQ(fClockCommand(QDateTime(QDate(2009, 1, 1), QTime(0, 0, 5))), "dt 9,1,1,0,0,5");
    EXPECT_EQ(fClockCommand(QDateTime(QDate(2010, 3, 7), QTime(14, 5, 9))), "dt 10,3,7,14,5,9");
    EXPECT_EQ(fClockCommand(QDateTime(QDate(2005, 12, 31), QTime(23, 59, 59))), "dt 5,12,31,23,59,59");
}

namespace {

// A clock that reaches midnight while it is being read: every reading, of
// the day or of the time of day, is 100 ms after the one before.
class MidnightClock final : public platform::Clock {
public:
    MidnightClock() : m_previous(platform::setClock(this)) {}
    ~MidnightClock() override { platform::setClock(m_previous); }
    std::int32_t milliseconds() override { return 0; }
    double secondsOfDay() override { return next().time().msecsSinceStartOfDay() / 1000.0; }
    QDate today() override { return next().date(); }

private:
    QDateTime next()
    {
        const QDateTime t = QDateTime(QDate(2010, 3, 7), QTime(23, 59, 59, 900)).addMSecs(100 * m_readings++);
        return t;
    }
    int m_readings = 0;
    platform::Clock *m_previous;
};

}  // namespace

TEST(ComputerClock, DateAndTimeComeFromTheSameSideOfMidnight)
{
    {
        MidnightClock clock;
        const QDateTime now = platform::now();
        EXPECT_LT(std::abs(QDateTime(QDate(2010, 3, 8), QTime(0, 0)).msecsTo(now)), 1000) << now.toString(Qt::ISODateWithMs).toStdString();
    }
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_LE(std::abs(before.msecsTo(platform::now())), 1000);
}
