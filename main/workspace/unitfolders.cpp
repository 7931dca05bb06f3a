#include "unitfolders.h"

#include "dayserial.h"
#include "numbertext.h"
#include "recordfiles.h"
#include "safepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <utility>
#include <optional>

namespace workspace {

namespace {

const QString kAllFiles = QStringLiteral("All Files");

// The cell of "H100229.dat": the six digits after the "H" are the year, the
// month and the day, two each.
std::optional<CalendarDay> calendarDay(const QString &trendFileName)
{
    if (trendFileName.size() < 8 || !trendFileName.startsWith(QLatin1Char('H'), Qt::CaseInsensitive))
        return std::nullopt;
    const CalendarDay cell{conv::fullYear(int(conv::numericValue(trendFileName.mid(1, 2)))),
                           int(conv::numericValue(trendFileName.mid(3, 2))),
                           int(conv::numericValue(trendFileName.mid(5, 2)))};
    if (cell.month < 1 || cell.month > 12 || cell.day < 1 || cell.day > 31) return std::nullopt;
    return cell;
}

// Where a path made of plain names under the svdata folder really is.
enum class Place { Gone, Inside, Elsewhere };

class SvdataFolder {
public:
    explicit SvdataFolder(const QString &path) : m_path(path), m_realPath(QFileInfo(path).canonicalFilePath()) {}

    // Inside only when its real path is the one its names spell: a link, at
    // the end or on the way, leads elsewhere even when it points back inside.
    Place placeOf(const QString &relative) const
    {
        const QFileInfo info(QDir(m_path).filePath(relative));
        if (!info.exists() && !info.isSymLink()) return Place::Gone;
        const QString realPath = info.canonicalFilePath();
        return !realPath.isEmpty() && realPath == m_realPath + QLatin1Char('/') + relative ? Place::Inside
                                                                                           : Place::Elsewhere;
    }

    // Removes the file when it is inside, and notes in `removal` what it did not remove.
    void removeFile(const QString &relative, const QString &name, Removal &removal) const
    {
        switch (placeOf(relative)) {
        case Place::Gone: removal.alreadyGone << name; break;
        case Place::Elsewhere: removal.links << name; break;
        case Place::Inside:
            if (!QFile::remove(QDir(m_path).filePath(relative))) removal.notRemoved << name;
            break;
        }
    }

private:
    QString m_path;
    QString m_realPath;
};

// The set-up files a download saved, which its summary does not list: the
// one of its min/max and interruption files' date, and the one of its own
// date (a download stopped before its tables saved it too).
QStringList setupFilesOf(const QString &summaryName, const QStringList &files)
{
    QStringList setups;
    if (const auto date = records::dateOfSummaryFileName(summaryName)) setups << records::setupFileName(*date);
    for (const QString &file : files)
        if (const auto setup = records::setupFileNameBeside(file); setup && !setups.contains(*setup)) setups << *setup;
    return setups;
}

// The files other summaries of the unit list, and the set-up files saved
// with them, each with the first of them (by name) that has it. Every
// summary counts, however many there are.
QHash<QString, QString> filesOfOtherDownloads(const QString &svdataPath, const QString &unit,
                                              const QString &summaryName)
{
    QHash<QString, QString> listedBy;
    const QDir svdata(svdataPath);
    for (const QString &name : svdata.entryList({QStringLiteral("*.dnl")}, QDir::Files, QDir::Name)) {
        if (name == summaryName) continue;
        const auto summary = records::readDownloadSummary(svdata.filePath(name));
        if (!summary || summary->unitId != unit) continue;
        for (const QString &file : summary->files + setupFilesOf(name, summary->files))
            if (!listedBy.contains(file)) listedBy.insert(file, name);
    }
    return listedBy;
}

QString section(const QString &heading, const QStringList &names)
{
    return names.isEmpty() ? QString() : heading + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
}

// Whether the unit's folder is ours to remove from: a plain name, and no
// link, which would lead to folders that are not ours (it stays whole, and
// so do the summaries that point into it). Otherwise `removal` says why.
bool fUnitFolderOurs(const SvdataFolder &svdata, const QString &svdataPath, const QString &unit, Removal &removal)
{
    if (!conv::childPath(svdataPath, unit)) {
        removal.notPlainNames << unit;
        return false;
    }
    if (svdata.placeOf(unit) == Place::Elsewhere) {
        removal.links << unit;
        return false;
    }
    return true;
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
    for (const QString &name : QDir(*folder).entryList({QStringLiteral("H*.dat")}, QDir::Files, QDir::Name))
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

QList<int> yearsOf(const QList<CalendarDay> &days)
{
    QList<int> years;
    for (const CalendarDay &d : days) years << d.year;
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

QList<CalendarDay> daysOfYear(const QList<CalendarDay> &days, int year)
{
    QList<CalendarDay> ofYear;
    std::copy_if(days.cbegin(), days.cend(), std::back_inserter(ofYear),
                 [year](const CalendarDay &d) { return d.year == year; });
    std::sort(ofYear.begin(), ofYear.end(), [](const CalendarDay &a, const CalendarDay &b) {
        return std::pair(a.month, a.day) < std::pair(b.month, b.day);
    });
    if (ofYear.size() > kMaxTrendFiles) ofYear.remove(0, ofYear.size() - kMaxTrendFiles);
    return ofYear;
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
    const SvdataFolder svdata(svdataPath);
    const auto summaryPath = conv::childPath(svdataPath, summaryName);
    if (!summaryPath) {
        removal.notPlainNames << summaryName;
        return removal;
    }
    // A summary that is a link is someone else's file: neither it nor what it lists is removed.
    if (svdata.placeOf(summaryName) == Place::Elsewhere) {
        removal.links << summaryName;
        return removal;
    }
    const auto summary = records::readDownloadSummary(*summaryPath);
    if (!summary) {
        removal.notRemoved << summaryName;
        return removal;
    }
    const QString &unit = summary->unitId;
    if (!fUnitFolderOurs(svdata, svdataPath, unit, removal)) return removal;
    const QHash<QString, QString> listedElsewhere = filesOfOtherDownloads(svdataPath, unit, summaryName);
    QSet<QString> seen;
    for (const QString &name : summary->files) {
        if (seen.contains(name)) continue;
        seen.insert(name);
        if (conv::nameProblem(name)) {
            removal.notPlainNames << name;
        } else if (const auto other = listedElsewhere.constFind(name); other != listedElsewhere.cend()) {
            removal.shared << KeptFile{name, *other};
        } else {
            svdata.removeFile(unit + QLatin1Char('/') + name, name, removal);
        }
    }
    // A download made before set-ups were saved has none: its absence is no failure.
    for (const QString &name : setupFilesOf(summaryName, summary->files)) {
        const QString relative = unit + QLatin1Char('/') + name;
        if (const auto other = listedElsewhere.constFind(name); other != listedElsewhere.cend())
            removal.shared << KeptFile{name, *other};
        else if (svdata.placeOf(relative) != Place::Gone)
            svdata.removeFile(relative, name, removal);
    }
    if (removal.complete() && !QFile::remove(*summaryPath)) removal.notRemoved << summaryName;
    return removal;
}

Removal zRemoveFolder(const QString &svdataPath, const QString &unit, const QStringList &summaryNames)
{
    Removal removal;
    const SvdataFolder svdata(svdataPath);
    if (!fUnitFolderOurs(svdata, svdataPath, unit, removal)) return removal;
    for (const QString &name : summaryNames) {
        if (name == kAllFiles) continue;
        if (conv::nameProblem(name))
            removal.notPlainNames << name;
        else
            svdata.removeFile(name, name, removal);
    }
    // Only the folder's own files: a folder inside it is left, and said so.
    QDir unitDir(QDir(svdataPath).filePath(unit));
    for (const QString &name : unitDir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot)) {
        const QString relative = unit + QLatin1Char('/') + name;
        if (svdata.placeOf(relative) == Place::Inside && QFileInfo(unitDir.filePath(name)).isDir())
            removal.notRemoved << name;
        else
            svdata.removeFile(relative, name, removal);
    }
    if (unitDir.exists() && !QDir(svdataPath).rmdir(unit)) removal.notRemoved << unit;
    return removal;
}

QString fRemovalDetails(const Removal &removal)
{
    QStringList shared;
    for (const KeptFile &kept : removal.shared)
        shared << kept.name + QStringLiteral(" (") + kept.listedBy + QLatin1Char(')');
    QStringList sections = {
        section(QStringLiteral("Kept, because another download still lists them:"), shared),
        section(QStringLiteral("Left alone, because they are symbolic links or lie outside the svdata folder:"),
                removal.links),
        section(QStringLiteral("These names are not plain file names and were left alone:"), removal.notPlainNames),
        section(QStringLiteral("Not removed:"), removal.notRemoved),
        section(QStringLiteral("Already gone:"), removal.alreadyGone),
    };
    sections.removeAll(QString());
    return sections.join(QStringLiteral("\n\n"));
}

}  // namespace workspace
