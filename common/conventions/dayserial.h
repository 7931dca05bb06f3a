#pragma once

// Dates and times as both programs hold them: a day serial is the number of
// days since 30 December 1899 00:00, its fraction the time of day (one minute
// is 1/1440). Texts are always month first, whatever the computer's regional
// settings.
//
// Two-digit years (file names YYMMDD, "MM/DD/YY" texts, the unit's clock and
// date words) mean 2000 + YY up to 79 and 1900 + YY from 80.

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace conv {

struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

int fullYear(int twoDigitYear);

// "Jan" to "Dec" for months 1 to 12.
QString monthAbbreviation(int month);

// Midnight of a calendar day; nothing for a day that does not exist.
std::optional<double> daySerial(int year, int month, int day);
std::optional<double> daySerial(const DateTimeParts &parts);
double daySerial(const QDateTime &dateTime);

// Calendar date and time of a serial, to the nearest second.
DateTimeParts dateTimeParts(double serial);
QDateTime toDateTime(double serial);
DateTimeParts dateTimeParts(const QDateTime &dateTime);

// Month-first date texts: "MM/DD/YY", "MM/DD/YYYY", "MM-DD-YYYY" (one-digit
// month or day allowed). Nothing for a text that is not such a valid date.
std::optional<double> parseMonthFirstDate(QStringView text);

// A date and time written with one of the system's patterns: "MM-DD-YYYY",
// "MM-DD-YY", "mm/dd/yy", "MM/DD/YY", "HH:MM:SS", "HH-MM-SS", "hh:mm",
// "mmm d,  hh:mm AMPM", "YYMMDD". Letters are case-blind; "mm" right after an
// hour means minutes; "AMPM" makes the hour 12-hour.
QString formatDateTime(const DateTimeParts &parts, QStringView pattern);
QString formatDateTime(double serial, QStringView pattern);

}  // namespace conv
