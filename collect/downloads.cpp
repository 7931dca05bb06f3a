/*
 * Builds the download list of an svdata folder and reads one download for export. fDownloadEntries
 * and fSummaryOfEntry both walk every summary name from fSummaryNames and match each by its list
 * text. fReadDownload reads one summary's header and its day list into a Download, setting
 * `problem` instead when either is missing.
 */
#include "downloads.h"

#include "recordfiles.h"
#include "safepath.h"

#include <algorithm>
#include <limits>

namespace collect {

std::vector<DownloadEntry> fDownloadEntries(const QString &svdata)
{
    std::vector<DownloadEntry> entries;
    // The largest qsizetype sets no limit, so every summary name is returned.
    for (const QString &name : modSVChart::fSummaryNames(svdata, std::numeric_limits<qsizetype>::max()))
        entries.push_back({name, modSVChart::fListText(name), modSVChart::fDaysOfDownload(svdata, name)});
    return entries;
}

std::optional<QString> fSummaryOfEntry(const QString &svdata, const QString &text)
{
    for (const QString &name : modSVChart::fSummaryNames(svdata, std::numeric_limits<qsizetype>::max()))
        if (modSVChart::fListText(name) == text) return name;
    return std::nullopt;
}

std::optional<Download> fReadDownload(const QString &svdata, const QString &summaryName, QString &problem)
{
    const auto path = conv::childPath(svdata, summaryName);
    // A name that childPath refuses is reported like a summary that cannot be read.
    const auto summary = path ? records::readDownloadSummary(*path) : std::nullopt;
    if (!summary) {
        problem = QStringLiteral("the download summary %1 cannot be read").arg(summaryName);
        return std::nullopt;
    }
    const QByteArray header = summary->header.toLatin1();
    const auto triple = records::parseHeaderTriple(std::string_view(header.constData(), std::size_t(header.size())));
    const modSVChart::DayList days = modSVChart::fDaysOfDownload(svdata, summaryName);
    // When the header triple parsed, the missing piece is the unit folder; otherwise
    // "configuration" is named, even if the unit folder is missing too.
    if (days.unitFolder.isEmpty() || !triple) {
        problem = QStringLiteral("the download summary %1 names no %2")
                      .arg(summaryName, triple ? QStringLiteral("unit folder") : QStringLiteral("configuration"));
        return std::nullopt;
    }
    Download download;
    download.text = modSVChart::fListText(summaryName);
    download.unitId = days.unitFolder;
    download.unitFolder = conv::folderPath(svdata + days.unitFolder);
    download.location = summary->location;
    download.configCode = triple->configCode;
    download.days = days.dayDates;
    // std::unique drops only adjacent repeats: {40240, 40240, 40241} becomes {40240, 40241}.
    download.days.erase(std::unique(download.days.begin(), download.days.end()), download.days.end());
    download.minMaxPath = days.minMaxFilePath;
    download.blinkPath = days.blinkFilePath;
    return download;
}

}  // namespace collect
