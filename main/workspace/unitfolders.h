#pragma once

// The downloaded data on this computer, as the downloaded-data window shows
// it: the download summaries in the svdata folder, the unit folders, the days
// with trend files, and the removal of a download or of a whole unit folder.
// Every name read from a summary is checked before it becomes a path: a
// removal deletes plain file names inside the unit folder and nothing else,
// never through a symbolic link, and never a file that another download of the
// unit still lists: downloads that covered the same day share its trend file.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace workspace {

inline constexpr int kMaxDownloads = 1001;
inline constexpr int kMaxUnits = 1001;
// The trend files one year's calendar shows.
inline constexpr int kMaxTrendFiles = 371;

struct DownloadEntry {
    QString summaryName;
    QDate date;  // invalid when the name carries none: the oldest
    QString unitId;
};

// The summaries, newest first; equal dates keep the order they were listed in.
std::vector<DownloadEntry> zGetDLFiles(const QString &svdataPath);
// The entries of the svdata folder whose numeric value is above 0.
QStringList zFillUnitList(const QString &svdataPath);
// "All Files", then the summaries of the unit's downloads, newest first.
QStringList zFillDLList(const std::vector<DownloadEntry> &downloads, const QString &unit);

// A calendar cell of a year: month 1 to 12, day 1 to 31.
struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const CalendarDay &) const = default;
};
// The days with a trend file in the unit's folder, in any year.
QList<CalendarDay> trendDaysOfUnit(const QString &svdataPath, const QString &unit);
// The days whose trend files the download lists.
QList<CalendarDay> trendDaysOfDownload(const QString &svdataPath, const QString &summaryName);
// The years these days fall in, oldest first.
QList<int> yearsOf(const QList<CalendarDay> &days);
// The days of one year, oldest first: the newest kMaxTrendFiles of them.
QList<CalendarDay> daysOfYear(const QList<CalendarDay> &days, int year);

// "Plant 2  on 03-07-2010" for "Plant 2 03-07-2010.dnl": the location keeps
// the blank that followed it.
QString fDownloadText(const QString &summaryName);

// A file a removal kept because another download of the unit still lists it.
struct KeptFile {
    QString name;
    QString listedBy;  // that download's summary
    bool operator==(const KeptFile &) const = default;
};

struct Removal {
    QList<KeptFile> shared;     // still listed by another download of the unit: kept
    QStringList links;          // symbolic links, or reached through one: left alone
    QStringList notPlainNames;  // listed names that are no file of the unit folder: left alone
    QStringList notRemoved;     // what could not be removed
    QStringList alreadyGone;    // listed files that were no longer there

    // Everything asked for is gone, but for the files other downloads still list.
    bool complete() const { return links.isEmpty() && notPlainNames.isEmpty() && notRemoved.isEmpty(); }
};
// The files the summary lists in its unit's folder that no other summary of
// the unit lists, and the unit's set-up saved with them unless another
// download of the unit saved it too, then the summary. It goes on past a file already gone or
// one it cannot remove; when it is not complete the summary stays, so that
// the removal can be tried again.
Removal zRemoveData(const QString &svdataPath, const QString &summaryName);
// The unit's download summaries, every file of its folder, then the folder.
Removal zRemoveFolder(const QString &svdataPath, const QString &unit, const QStringList &summaryNames);
// What a removal kept, left or did not find, and why, in a few lines under
// headings; empty when it removed everything it was asked to.
QString fRemovalDetails(const Removal &removal);

}  // namespace workspace
