#include "unitfolders.h"

#include "numbertext.h"
#include "recordfiles.h"
#include "safepath.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <optional>

namespace workspace {

namespace {

const QString kAllFiles = QStringLiteral("All Files");

// The cell of "H100229.dat": the last two of the six digits after the "H" are
// the day, the two before them the month.
std::optional<CalendarDay> calendarDay(const QString &trendFileName)
{
    if (trendFileName.size() < 8 || !trendFileName.startsWith(QLatin1Char('H'), Qt::CaseInsensitive))
        return std::nullopt;
    const CalendarDay cell{int(conv::numericValue(trendFileName.mid(3, 2))),
                           int(conv::numericValue(trendFileName.mid(5, 2)))};
    if (cell.month < 1 || cell.month > 12 || cell.day < 1 || cell.day > 31) return std::nullopt;
    return cell;
}

bool removeFile(const QString &path, Removal &removal, const QString &name)
{
    if (QFile::remove(path)) return true;
    removal.complete = false;
    removal.left << name;
    return false;
}

}  // namespace

std::vector<DownloadEntry> zGetDLFiles(const QString &svdataPath)
{
    QStringList names = QDir(svdataPath).entryList({QStringLiteral("*.dnl")}, QDir::Files, QDir::NoSort);
    if (names.size() > kMaxDownloads) names.resize(kMaxDownloads);
    std::vector<DownloadEntry> downloads;
    for (const QString &name : names) {
        DownloadEntry entry{name, records::dateOfSummaryFileName(name).value_or(QDate()), {}};
        if (const auto summary = records::readDownloadSummary(QDir(svdataPath).filePath(name)))
            entry.unitId = summary->unitId;
        downloads.push_back(entry);
    }
    std::stable_sort(downloads.begin(), downloads.end(), [](const DownloadEntry &a, const DownloadEntry &b) {
        return a.date.isValid() && (!b.date.isValid() || a.date > b.date);
    });
    return downloads;
}

QStringList zFillUnitList(const QString &svdataPath)
{
    QStringList units;
    for (const QString &name : QDir(svdataPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort)) {
        if (units.size() >= kMaxUnits) break;
        if (conv::numericValue(name) > 0) units << name;
    }
    return units;
}

QStringList zFillDLList(const std::vector<DownloadEntry> &downloads, const QString &unit)
{
    QStringList list{kAllFiles};
    for (const DownloadEntry &d : downloads)
        if (d.unitId == unit) list << d.summaryName;
    return list;
}

QList<CalendarDay> trendDaysOfUnit(const QString &svdataPath, const QString &unit)
{
    QList<CalendarDay> days;
    const auto folder = conv::childPath(svdataPath, unit);
    if (!folder) return days;
    QStringList names = QDir(*folder).entryList({QStringLiteral("H*.dat")}, QDir::Files, QDir::Name);
    if (names.size() > kMaxTrendFiles) names.resize(kMaxTrendFiles);
    for (const QString &name : names)
        if (const auto cell = calendarDay(name)) days << *cell;
    return days;
}

QList<CalendarDay> trendDaysOfDownload(const QString &svdataPath, const QString &summaryName)
{
    QList<CalendarDay> days;
    const auto path = conv::childPath(svdataPath, summaryName);
    const auto summary = path ? records::readDownloadSummary(*path) : std::nullopt;
    if (!summary) return days;
    for (const QString &name : summary->files) {
        if (!name.startsWith(QLatin1Char('H'), Qt::CaseInsensitive)) break;
        if (const auto cell = calendarDay(name)) days << *cell;
    }
    return days;
}

QString fDownloadText(const QString &summaryName)
{
    if (summaryName.size() < 16) return summaryName;
    return summaryName.left(summaryName.size() - 14) + QStringLiteral(" on ") +
           summaryName.mid(summaryName.size() - 14, 10);
}

Removal zRemoveData(const QString &svdataPath, const QString &summaryName)
{
    Removal removal;
    const auto summaryPath = conv::childPath(svdataPath, summaryName);
    const auto summary = summaryPath ? records::readDownloadSummary(*summaryPath) : std::nullopt;
    const auto unitFolder = summary ? conv::childPath(svdataPath, summary->unitId) : std::nullopt;
    if (!unitFolder) {
        removal.complete = false;
        removal.left << summaryName;
        return removal;
    }
    for (const QString &name : summary->files) {
        const auto path = conv::childPath(*unitFolder, name);
        if (!path) {
            removal.unsafeNames << name;
            continue;
        }
        if (!removeFile(*path, removal, name)) return removal;
    }
    // A summary that listed something it should not have stays, with what it names.
    if (!removal.unsafeNames.isEmpty()) {
        removal.complete = false;
        removal.left << summaryName;
        return removal;
    }
    removeFile(*summaryPath, removal, summaryName);
    return removal;
}

Removal zRemoveFolder(const QString &svdataPath, const QString &unit, const QStringList &summaryNames)
{
    Removal removal;
    const auto folder = conv::childPath(svdataPath, unit);
    if (!folder) {
        removal.complete = false;
        removal.unsafeNames << unit;
        return removal;
    }
    for (const QString &name : summaryNames) {
        if (name == kAllFiles) continue;
        if (const auto path = conv::childPath(svdataPath, name)) {
            removeFile(*path, removal, name);
        } else {
            removal.complete = false;
            removal.unsafeNames << name;
        }
    }
    // Only the folder's own files: a folder inside it is left, and said so.
    QDir unitDir(*folder);
    for (const QString &name : unitDir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        removeFile(unitDir.filePath(name), removal, name);
    for (const QString &name : unitDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        removal.complete = false;
        removal.left << name;
    }
    if (unitDir.exists() && !QDir(svdataPath).rmdir(unit)) {
        removal.complete = false;
        removal.left << unit;
    }
    return removal;
}

}  // namespace workspace
