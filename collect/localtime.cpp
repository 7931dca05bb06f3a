#include "localtime.h"

#include <QDateTime>

namespace collect {

std::optional<qint64> fLocalInstant(const conv::DateTimeParts &local)
{
    const QDate date(local.year, local.month, local.day);
    const QTime time(local.hour, local.minute, local.second);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    const QDateTime instant(date, time, Qt::LocalTime);
    // A skipped time is invalid, or moved past the gap, by Qt's version.
    if (!instant.isValid() || instant.date() != date || instant.time() != time) return std::nullopt;
    return instant.toMSecsSinceEpoch();
}

}  // namespace collect
