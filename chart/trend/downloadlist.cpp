#include "downloadlist.h"

#include "dayserial.h"
#include "itemreader.h"
#include "numbertext.h"
#include "recordfiles.h"
#include "safepath.h"

#include <QDir>
#include <algorithm>
#include <numeric>

namespace modSVChart {

namespace {

double summaryDate(const QString &name)
{
    // A name without a summary date gives 0, so it counts as the oldest.
    const auto date = records::dateOfSummaryFileName(name);
    return date ? conv::daySerial(date->startOfDay()) : 0.0;
}

// "MM/DD/YY" of a trend file name, or nothing when it names no day.
std::optional<QString> dayText(const QString &trendFileName)
{
    const auto day = records::dateOfRecordFileName(trendFileName);
    // A day needs both a date in the name and a leading 'H'.
    if (!day || !trendFileName.startsWith(QLatin1Char('H'))) return std::nullopt;
    return conv::formatDateTime(conv::daySerial(day->startOfDay()), u"MM/DD/YY");
}

}  // namespace

QString fListText(const QString &summaryName)
{
    const auto location = records::locationOfSummaryFileName(summaryName);
    if (!location) return summaryName;
    // In "Plant 2 03-07-2010.dnl" the last 14 characters are "03-07-2010.dnl", and the first 10 of
    // those are the date.
    return *location + QStringLiteral(" download on ") + summaryName.mid(summaryName.size() - 14, 10);
}

bool fIsUnitFolderEntry(const QString &name)
{
    // The name must have exactly five characters and a value above 10000. "12345" passes; "09999"
    // and "123456" fail.
    return name.size() == 5 && conv::numericValue(name) > 10000;
}

QStringList fSummaryNames(const QString &svdataPath, qsizetype limit)
{
    QStringList names = QDir(svdataPath).entryList({QStringLiteral("*.dnl")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The limit is applied to the name-ordered list before sorting, so names past it are dropped
    // even when they are newer.
    if (names.size() > limit) names.resize(limit);
    std::vector<double> dates;
    for (const QString &name : names) dates.push_back(summaryDate(name));
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted rather than names so that each name stays paired with its date. The
    // stable descending sort puts the newest first and keeps name order among equal dates.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return dates[a] > dates[b]; });
    QStringList sorted;
    for (std::size_t i : order) sorted << names[i];
    return sorted;
}

DownloadList fDownloadList(const QString &svdataPath)
{
    const QDir svdata(svdataPath);
    DownloadList list;
    for (const QString &name : fSummaryNames(svdataPath, kMaxSummaryFiles)) {
        // Summaries take their places first; unit folders fill only what is left of the entry
        // limit.
        if (list.downloadNames.size() >= kMaxListEntries) break;
        list.downloadNames << name;
        list.texts << fListText(name);
    }
    // The index is -1 when no summary was listed.
    list.lastDownloadIndex = static_cast<int>(list.downloadNames.size()) - 1;
    for (const QString &folder : svdata.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        if (list.downloadNames.size() >= kMaxListEntries) break;
        // A folder is listed as a unit folder when its name reads as a number above 10000, and it
        // is shown by its name.
        if (conv::numericValue(folder) <= 10000) continue;
        list.downloadNames << folder;
        list.texts << folder;
    }
    return list;
}

DayList fDaysOfDownload(const QString &svdataPath, const QString &summaryName)
{
    DayList days;
    const auto path = conv::childPath(svdataPath, summaryName);
    auto reader = path ? conv::ItemReader::fromFile(*path) : std::nullopt;
    if (!reader) return days;
    const auto location = reader->readLine();
    const auto header = reader->readText();
    const auto unitId = reader->readText();
    // The unit id must pass conv::nameProblem. When any of the three header items is missing or
    // bad, the list has no days and no unit folder.
    if (!location || !header || !unitId || conv::nameProblem(*unitId)) return days;
    days.unitFolder = *unitId;
    const QString unitPath = conv::folderPath(svdataPath + days.unitFolder);
    for (int items = 0; items < kMaxDays && !reader->atEnd(); ++items) {
        const auto item = reader->readText();
        if (!item) break;
        if (item->startsWith(QLatin1Char('H'))) {
            if (const auto text = dayText(*item)) days.dayFiles << *text;
        } else if (item->startsWith(QLatin1Char('M'))) {
            if (const auto file = conv::childPath(unitPath, *item)) days.minMaxFilePath = *file;
        } else if (item->startsWith(QLatin1Char('I'))) {
            if (const auto file = conv::childPath(unitPath, *item)) days.blinkFilePath = *file;
        } else {
            break;
        }
    }
    zSortDate(days);
    return days;
}

DayList fDaysOfUnitFolder(const QString &svdataPath, const QString &folder)
{
    DayList days;
    days.unitFolder = folder;
    const auto path = conv::childPath(svdataPath, folder);
    if (!path) return days;
    const QStringList names = QDir(*path).entryList({QStringLiteral("H*.dat")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (days.dayFiles.size() >= kMaxDays) break;
        if (const auto text = dayText(name)) days.dayFiles << *text;
    }
    zSortDate(days);
    return days;
}

void zSortDate(DayList &days)
{
    std::vector<std::pair<double, QString>> sorted;
    // Text that does not parse gets date 0. The stable sort keeps equal dates in their listed
    // order.
    for (const QString &text : days.dayFiles) sorted.emplace_back(conv::parseMonthFirstDate(text).value_or(0.0), text);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    days.dayFiles.clear();
    days.dayDates.clear();
    for (const auto &[date, text] : sorted) {
        days.dayDates.push_back(date);
        days.dayFiles << text;
    }
}

}  // namespace modSVChart
