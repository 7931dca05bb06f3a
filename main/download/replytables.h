#pragma once

// The shape of the min/max and interruption replies. Their lines carry no
// check of their own, so a character lost or doubled on the line would
// otherwise go into the saved table unnoticed; a line that is not the
// reply's count of comma-separated numbers shows it.

#include <QStringList>
#include <optional>

namespace download {

inline constexpr int kMinMaxFields = 7;         // a value, then month, day, year, hour, minute, second
inline constexpr int kInterruptionFields = 13;  // six voltages, a duration, then the date and time

// The number (from 1) of the first of the first `count` lines that is not
// `fields` comma-separated numbers; nothing when all are.
std::optional<int> fDamagedTableLine(const QStringList &lines, int count, int fields);

}  // namespace download
