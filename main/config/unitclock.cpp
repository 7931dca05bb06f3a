/*
 * Turns the unit's clock reply into a display label and a day serial, compares that serial with
 * the computer's clock, and builds the command that sets the clock. fReadClock needs only the
 * separators to make a label, but each field must pass its own check before a serial is made. A
 * reply with odd fields therefore still gets a label but no serial, and fClockAccurate treats a
 * missing serial as not accurate.
 */
#include "unitclock.h"

#include "dayserial.h"

#include <array>

#include <cmath>

namespace config {

namespace {

// Two minutes, in days, which is the unit the day serials differ in.
constexpr double kAccurateDays = 1.0 / 720.0;

// The three texts around the first two separators; nothing when one is missing.
std::optional<std::array<QString, 3>> fSplitThree(const QString &line, QChar separator)
{
    const qsizetype first = line.indexOf(separator);
    if (first < 0) return std::nullopt;
    const qsizetype second = line.indexOf(separator, first + 1);
    if (second < 0) return std::nullopt;
    // For "3/7/10" the texts are "3", "7" and "10"; anything after a third separator stays in the
    // last text and then fails its field check.
    return std::array<QString, 3>{line.left(first), line.mid(first + 1, second - first - 1), line.mid(second + 1)};
}

// A field of the unit's clock: one to four digits and nothing else.
std::optional<int> fClockField(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 4) return std::nullopt;
    // Only ASCII digits count, so digits of other scripts that isDigit accepts are refused.
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    return digits.toInt();
}

std::optional<double> fSerial(const std::array<QString, 3> &date, const std::array<QString, 3> &time)
{
    const auto month = fClockField(date[0]), day = fClockField(date[1]), year = fClockField(date[2]);
    const auto hour = fClockField(time[0]), minute = fClockField(time[1]), second = fClockField(time[2]);
    if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
    // The year must be two digits and is widened by conv::fullYear; month and day pass through as
    // read.
    if (*year > 99 || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    conv::DateTimeParts parts;
    parts.year = conv::fullYear(*year);
    parts.month = *month;
    parts.day = *day;
    parts.hour = *hour;
    parts.minute = *minute;
    parts.second = *second;
    return conv::daySerial(parts);
}

}  // namespace

QString lz(const QString &text)
{
    return text.size() == 1 ? QLatin1Char('0') + text : text;
}

std::optional<UnitClock> fReadClock(const QString &dateLine, const QString &timeLine)
{
    const auto date = fSplitThree(dateLine, QLatin1Char('/'));
    const auto time = fSplitThree(timeLine, QLatin1Char(':'));
    if (!date || !time) return std::nullopt;
    UnitClock clock;
    // The label uses the texts as they came, padded, even when a field is not a number; only the
    // serial needs them valid.
    clock.label = lz((*date)[0]) + QLatin1Char('/') + lz((*date)[1]) + QLatin1Char('/') + lz((*date)[2]) +
                  QStringLiteral(" at ") + lz((*time)[0]) + QLatin1Char(':') + lz((*time)[1]) + QLatin1Char(':') +
                  lz((*time)[2]);
    clock.serial = fSerial(*date, *time);
    return clock;
}

bool fClockAccurate(const UnitClock &unit, const QDateTime &computer)
{
    return unit.serial && std::abs(*unit.serial - conv::daySerial(computer)) <= kAccurateDays;
}

QString fClockCommand(const QDateTime &computer)
{
    const QDate d = computer.date();
    const QTime t = computer.time();
    return QStringLiteral("dt %1,%2,%3,%4,%5,%6")
        .arg(d.year() % 100)
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

}  // namespace config
