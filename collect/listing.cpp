/*
 * Prints the list output in two passes. The first gathers the unit names from the entries and
 * reports the entries that have none. The second walks the units in std::set order and rescans
 * every entry for each unit, keeping the entries' own order.
 */
#include "listing.h"

#include "dayserial.h"
#include "downloads.h"

#include <QStringList>
#include <set>

namespace collect {

ExitStatus zList(const QString &svdata, Output &output)
{
    const std::vector<DownloadEntry> entries = fDownloadEntries(svdata);
    ExitStatus status = ExitStatus::Complete;
    std::set<QString> units;
    for (const DownloadEntry &entry : entries) {
        if (!entry.days.unitFolder.isEmpty()) {
            units.insert(entry.days.unitFolder);
            continue;
        }
        output.message(QStringLiteral("%1: the download summary cannot be read or names no unit; not listed")
                           .arg(entry.summaryName));
        // The other entries are still listed; only the exit status changes.
        status = ExitStatus::SomethingMissing;
    }
    const QChar tab = QLatin1Char('\t');
    for (const QString &unit : units) {
        output.result(QStringLiteral("unit") + tab + unit);
        for (const DownloadEntry &entry : entries) {
            // Entries with no unit folder never match, because units holds only names that are not
            // empty.
            if (entry.days.unitFolder != unit) continue;
            const QString download = unit + tab + entry.text;
            output.result(QStringLiteral("download") + tab + download);
            for (double day : entry.days.dayDates)
                output.result(QStringLiteral("day") + tab + download + tab + conv::formatDateTime(day, u"MM/DD/YYYY"));
        }
    }
    return status;
}

}  // namespace collect
