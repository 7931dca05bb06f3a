#pragma once

// What there is to chart: the downloads (summary files in the svdata folder)
// and the unit folders, and the days with trend files that a download or a
// unit folder holds.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace modSVChart {

inline constexpr int kMaxListEntries = 101;
inline constexpr int kMaxSummaryFiles = 1001;
inline constexpr int kMaxDays = 371;

struct DownloadList {
    QStringList downloadNames;  // a summary file name or a unit folder name per entry
    QStringList texts;          // the entry as the list shows it
    int lastDownloadIndex = -1; // the entries after it are unit folders
};

// The names of the summary files in svdataPath, newest download first (a
// name without a date counts as the oldest; equal dates keep the order of
// their names). At most `limit` names are taken, in the order of their names,
// before they are sorted.
QStringList fSummaryNames(const QString &svdataPath, qsizetype limit);

// The summary files, newest download first (a name without a date counts as
// the oldest; equal dates keep their order), then the folders named by a
// serial number above 10,000. At most kMaxListEntries entries.
DownloadList fDownloadList(const QString &svdataPath);

// "Plant 2 03-07-2010.dnl" is listed as "Plant 2 download on 03-07-2010"; a
// name that does not end in a download date is listed unchanged.
QString fListText(const QString &summaryName);

// An entry names a unit folder when it is a five-character serial number
// above 10,000; any other entry names a download summary.
bool fIsUnitFolderEntry(const QString &name);

struct DayList {
    QString unitFolder;            // inside svdataPath; empty when the entry names none
    QStringList dayFiles;          // "MM/DD/YY"
    std::vector<double> dayDates;  // day serials, filled by zSortDate
    std::optional<QString> minMaxFilePath;
    std::optional<QString> blinkFilePath;
};

// The days a download summary lists, with its min/max and interruption
// files. A unit id or file name that is not a plain name inside its folder is
// skipped and never opened; a summary that cannot be read lists no days.
DayList fDaysOfDownload(const QString &svdataPath, const QString &summaryName);
// The days whose trend files are in a unit folder.
DayList fDaysOfUnitFolder(const QString &svdataPath, const QString &folder);

// Turns dayFiles into dayDates and sorts both by date, oldest first.
void zSortDate(DayList &days);

}  // namespace modSVChart
