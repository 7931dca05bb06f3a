#pragma once

// The downloads of an svdata folder, each named by the text the chart
// program's list shows for it ("Plant 2 download on 03-07-2010"), and what a
// download holds for an export.

#include "trend/downloadlist.h"

#include <QString>
#include <optional>
#include <vector>

namespace collect {

struct DownloadEntry {
    QString summaryName;
    QString text;  // as the chart program lists it
    // The days and files its summary lists; no unit folder when the summary
    // cannot be read or names no unit that can be a folder.
    modSVChart::DayList days;
};

// Every download, newest first, as the chart program orders them.
std::vector<DownloadEntry> fDownloadEntries(const QString &svdata);

// The summary file of the download listed as `text`; the newest when two
// have the same text.
std::optional<QString> fSummaryOfEntry(const QString &svdata, const QString &text);

// A download as the export reads it.
struct Download {
    QString text;
    QString unitId;
    QString unitFolder;  // path, ends in "/"
    QString location;
    int configCode = 0;
    std::vector<double> days;  // day serials, each once, oldest first
    std::optional<QString> minMaxPath;
    std::optional<QString> blinkPath;
};

// Nothing, with `problem` set, when the summary cannot be read or names no
// unit or configuration.
std::optional<Download> fReadDownload(const QString &svdata, const QString &summaryName, QString &problem);

}  // namespace collect
