#pragma once

// The unit's clock as the configuration window reads and sets it. The unit
// answers "cr" with month/day/year and hour:minute:second, each field one or
// two digits, the year two digits; "dt " sets it.

#include <QDateTime>
#include <QString>
#include <optional>

namespace config {

// The text with a leading "0" when it is one character long.
QString lz(const QString &text);

struct UnitClock {
    QString label;  // "03/07/10 at 14:05:09"
    // The day serial of the unit's time; nothing when the fields do not make
    // a calendar date and time (the clock is then certainly not right).
    std::optional<double> serial;
};

// The two lines of a "cr" reply; nothing when a separator is missing.
std::optional<UnitClock> fReadClock(const QString &dateLine, const QString &timeLine);

// The unit's clock is accurate when it is within 2 minutes (1/720 of a day)
// of the computer's, either way.
bool fClockAccurate(const UnitClock &unit, const QDateTime &computer);

// "dt " + two-digit year, month, day, hour, minute, second, no leading zeros.
QString fClockCommand(const QDateTime &computer);

}  // namespace config
