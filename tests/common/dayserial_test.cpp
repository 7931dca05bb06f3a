/*
 * Checks the day-serial conversions: a date as a count of days from 30 December 1899 with the time
 * as its fraction, parts read back from a serial with rounding, two-digit years, pattern
 * formatting and month-first parsing. A serial computed during static initialisation is checked
 * too.
 */
#include "dayserial.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace conv;

namespace {
// 7 March 2010, 14:05:09
const double kStamp = 40244 + (14 * 3600 + 5 * 60 + 9) / 86400.0;
// Computed while the program starts, possibly before dayserial.cpp's own values.
const double kStartupSerial = daySerial(2010, 3, 7).value_or(0);
}  // namespace

TEST(DaySerial, RightFromAnotherFilesStaticInitialiser)
{
    // A 0 here means daySerial gave no value at startup, because value_or(0) takes the place of an
    // empty result.
    EXPECT_EQ(kStartupSerial, 40244.0);
}

TEST(DaySerial, CountsDaysFromThe30thOfDecember1899)
{
    EXPECT_EQ(daySerial(1899, 12, 30), 0.0);
    // Serial 0 is 30 December, so 31 December is 1 and 1 January is 2.
    EXPECT_EQ(daySerial(1900, 1, 1), 2.0);
    EXPECT_EQ(daySerial(2010, 3, 7), 40244.0);
    // 2010 is not a leap year, so 29 February is refused rather than rolled over; in 2012 it is
    // 40968.
    EXPECT_EQ(daySerial(2010, 2, 29), std::nullopt);
    EXPECT_EQ(daySerial(2012, 2, 29), 40968.0);

    DateTimeParts p = dateTimeParts(kStamp);
    EXPECT_EQ(p.year, 2010);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 7);
    EXPECT_EQ(p.hour, 14);
    EXPECT_EQ(p.minute, 5);
    EXPECT_EQ(p.second, 9);
    EXPECT_NEAR(*daySerial(p), kStamp, 1e-9);
    EXPECT_NEAR(daySerial(QDateTime(QDate(2010, 3, 7), QTime(14, 5, 9))), kStamp, 1e-9);
    EXPECT_EQ(toDateTime(kStamp), QDateTime(QDate(2010, 3, 7), QTime(14, 5, 9)));
}

TEST(DaySerial, TimeOfDayRoundsToTheNearestSecond)
{
    // 96 samples a day summed up lands a hair below midnight.
    double nearlyMidnight = 40244 + 95.9999999 / 96;
    // 95.9999999/96 of a day is about 86399.9999 s, which rounds to 86400 and carries into 8 March
    // at 00:00:00.
    DateTimeParts p = dateTimeParts(nearlyMidnight);
    EXPECT_EQ(p.day, 8);
    EXPECT_EQ(p.hour, 0);
    EXPECT_EQ(p.second, 0);
    // 1439/1440 of a day is exactly 86340 s, so no rounding moves it off 23:59.
    p = dateTimeParts(40244 + 1439.0 / 1440);
    EXPECT_EQ(p.hour, 23);
    EXPECT_EQ(p.minute, 59);
}

TEST(DaySerial, TwoDigitYearsPivotAt80)
{
    EXPECT_EQ(fullYear(0), 2000);
    EXPECT_EQ(fullYear(10), 2010);
    EXPECT_EQ(fullYear(79), 2079);
    EXPECT_EQ(fullYear(80), 1980);
    EXPECT_EQ(fullYear(99), 1999);
}

TEST(FormatDateTime, SystemPatterns)
{
    const struct {
        const char *pattern;
        const char *text;
    } cases[] = {
        {"MM-DD-YYYY", "03-07-2010"},
        {"MM-DD-YY", "03-07-10"},
        {"mm/dd/yy", "03/07/10"},
        {"MM/DD/YY", "03/07/10"},
        {"HH:MM:SS", "14:05:09"},
        {"HH-MM-SS", "14-05-09"},
        {"hh:mm", "14:05"},
        {"mmm d,  hh:mm AMPM", "Mar 7,  02:05 PM"},
        {"YYMMDD", "100307"},
    };
    for (const auto &c : cases) EXPECT_EQ(formatDateTime(kStamp, QString::fromLatin1(c.pattern)), c.text) << c.pattern;

    // 0.5/24 of a day is 00:30, shown as 12:30 AM; 0.5 is noon, shown as 12 PM.
    EXPECT_EQ(formatDateTime(*daySerial(2009, 12, 25) + 0.5 / 24, u"mmm d,  hh:mm AMPM"), "Dec 25,  12:30 AM");
    EXPECT_EQ(formatDateTime(*daySerial(2009, 12, 25) + 0.5, u"mmm d,  hh:mm AMPM"), "Dec 25,  12:00 PM");
}

TEST(ParseMonthFirstDate, ReadsMonthFirstWhateverTheRegionalSettings)
{
    const QLocale previous;
    // A German default would read dates day-first; the cases show parsing stays month-first, and
    // the default is put back at the end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char *text;
        std::optional<double> serial;
    } cases[] = {
        {"03/07/10", 40244},
        {"3/7/2010", 40244},
        {"03-07-2010", 40244},
        {" 03/07/10 ", 40244},
        {"12/31/79", daySerial(2079, 12, 31)},
        {"01/01/80", daySerial(1980, 1, 1)},
        {"02/30/10", std::nullopt},
        {"13/01/10", std::nullopt},
        {"03.07.10", std::nullopt},
        {"03/07-10", std::nullopt},
        {"03/07/201", std::nullopt},
        {"03/07/10x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) EXPECT_EQ(parseMonthFirstDate(QString::fromLatin1(c.text)), c.serial) << c.text;
    QLocale::setDefault(previous);
}
