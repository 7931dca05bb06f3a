/*
 * Converts between calendar dates and day serials, whose whole part counts days from 30 December
 * 1899 and whose fraction is the time of day. It also parses month-first date text and formats
 * dates from letter patterns. Conversions pass through DateTimeParts: daySerial builds a serial
 * from parts, dateTimeParts splits one back, and formatDateTime renders parts as text. Every
 * conversion works to whole seconds.
 */
#include "dayserial.h"

#include "numbertext.h"

#include <QDate>
#include <cmath>

namespace conv {

namespace {

// Julian day of 30 December 1899. A constant, not QDate(...).toJulianDay(),
// so day serials are right even when computed by another file's static
// initialiser.
constexpr qint64 kSerialZeroJulianDay = 2415019;

const char *const kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Length of the run of `letter` (case-blind) starting at `pos`.
int runLength(QStringView pattern, qsizetype pos, QChar letter)
{
    int n = 0;
    while (pos + n < pattern.size() && pattern[pos + n].toUpper() == letter) ++n;
    return n;
}

// Reads at most maxDigits digits and advances pos past them. Fewer than minDigits gives nothing,
// but pos stays advanced past what was read.
std::optional<int> readDigits(QStringView text, qsizetype &pos, int minDigits, int maxDigits)
{
    int value = 0;
    int count = 0;
    while (pos < text.size() && count < maxDigits && text[pos].isDigit()) {
        value = value * 10 + text[pos].digitValue();
        ++pos;
        ++count;
    }
    if (count < minDigits) return std::nullopt;
    return value;
}

}  // namespace

QString monthAbbreviation(int month)
{
    // Month 1 gives 12 % 12 = 0, "Jan"; month 12 gives index 11, "Dec".
    return QLatin1String(kMonthAbbreviations[(month + 11) % 12]);
}

int fullYear(int twoDigitYear)
{
    // Two-digit years pivot at 80: 79 becomes 2079 and 80 becomes 1980.
    return twoDigitYear <= 79 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

std::optional<double> daySerial(int year, int month, int day)
{
    QDate date(year, month, day);
    if (!date.isValid()) return std::nullopt;
    // For example, 1 January 1900 is Julian day 2415021, which is serial 2.
    return static_cast<double>(date.toJulianDay() - kSerialZeroJulianDay);
}

std::optional<double> daySerial(const DateTimeParts &parts)
{
    auto day = daySerial(parts.year, parts.month, parts.day);
    if (!day) return std::nullopt;
    // Adds the time as a fraction of 86400 seconds; 06:00:00 adds 0.25.
    return *day + (parts.hour * 3600 + parts.minute * 60 + parts.second) / 86400.0;
}

double daySerial(const QDateTime &dateTime)
{
    // Requires a valid date, since an invalid QDateTime's parts give no serial to dereference.
    return *daySerial(dateTimeParts(dateTime));
}

DateTimeParts dateTimeParts(double serial)
{
    // floor keeps negative serials right: -0.25 becomes day -1 at 18:00.
    double days = std::floor(serial);
    long long seconds = std::llround((serial - days) * 86400.0);
    // Rounding can reach a full day: 0.9999999 rounds to 86400 seconds, which becomes 00:00:00 of
    // the next day.
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    QDate date = QDate::fromJulianDay(kSerialZeroJulianDay + static_cast<qint64>(days));
    DateTimeParts parts;
    parts.year = date.year();
    parts.month = date.month();
    parts.day = date.day();
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

QDateTime toDateTime(double serial)
{
    DateTimeParts p = dateTimeParts(serial);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

DateTimeParts dateTimeParts(const QDateTime &dateTime)
{
    QDate d = dateTime.date();
    QTime t = dateTime.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

std::optional<double> parseMonthFirstDate(QStringView text)
{
    text = text.trimmed();
    qsizetype pos = 0;
    auto month = readDigits(text, pos, 1, 2);
    if (!month || pos >= text.size()) return std::nullopt;
    QChar separator = text[pos];
    // The first separator must also separate the day from the year, so "1/2-99" is refused.
    if (separator != QLatin1Char('/') && separator != QLatin1Char('-')) return std::nullopt;
    ++pos;
    auto day = readDigits(text, pos, 1, 2);
    if (!day || pos >= text.size() || text[pos] != separator) return std::nullopt;
    ++pos;
    qsizetype yearStart = pos;
    auto year = readDigits(text, pos, 2, 4);
    // The year needs 2 or 4 digits and must end the text. Three digits are refused, and a fifth
    // digit left over fails the end check.
    if (!year || pos != text.size() || pos - yearStart == 3) return std::nullopt;
    // "3/4/05" gives 2005 and "3/4/1905" stays 1905. An impossible date such as 2/30/05 gives
    // nothing from daySerial.
    int fullYearValue = pos - yearStart == 2 ? fullYear(*year) : *year;
    return daySerial(fullYearValue, *month, *day);
}

QString formatDateTime(const DateTimeParts &parts, QStringView pattern)
{
    // An AMPM anywhere in the pattern switches every H run to a 12-hour clock.
    const bool twelveHour = pattern.contains(QLatin1String("AMPM"), Qt::CaseInsensitive);
    QString out;
    bool afterHour = false;
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        QChar c = pattern[pos].toUpper();
        int n = 1;
        if (c == QLatin1Char('A') && pattern.mid(pos, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            out += parts.hour < 12 ? QLatin1String("AM") : QLatin1String("PM");
            n = 4;
        } else if (c == QLatin1Char('Y')) {
            n = runLength(pattern, pos, c);
            // YYYY gives the full year, while fewer Ys pass the year modulo 100 to twoDigits; 2005
            // with YY passes 5.
            out += n >= 4 ? QString::number(parts.year) : twoDigits(parts.year % 100);
        } else if (c == QLatin1Char('M')) {
            n = runLength(pattern, pos, c);
            // An M run of one or two letters after an H run means minutes; in "HH:MM", the colon
            // is not a letter, so the context holds. Three or more Ms always give the month
            // abbreviation.
            if (afterHour && n <= 2)
                out += twoDigits(parts.minute);
            else if (n >= 3)
                out += monthAbbreviation(parts.month);
            else
                out += n == 2 ? twoDigits(parts.month) : QString::number(parts.month);
        } else if (c == QLatin1Char('D')) {
            n = runLength(pattern, pos, c);
            out += n == 2 ? twoDigits(parts.day) : QString::number(parts.day);
        } else if (c == QLatin1Char('H')) {
            n = runLength(pattern, pos, c);
            int hour = parts.hour;
            // Hour 0 shows as 12 and hour 13 as 1.
            if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
            out += n == 2 ? twoDigits(hour) : QString::number(hour);
        } else if (c == QLatin1Char('S')) {
            n = runLength(pattern, pos, c);
            // Seconds always take two digits, however long the S run is.
            out += twoDigits(parts.second);
        } else {
            out += pattern[pos];
        }
        // Only letters end the minute context; digits, punctuation and spaces keep it.
        if (c == QLatin1Char('H'))
            afterHour = true;
        else if (c.isLetter())
            afterHour = false;
        pos += n;
    }
    return out;
}

QString formatDateTime(double serial, QStringView pattern)
{
    return formatDateTime(dateTimeParts(serial), pattern);
}

}  // namespace conv
