/*
 * Builds what the text reports and the workbook need outside the chart window: the starting chart
 * format, a download's header and interruptions, the saved line frequency, and the input
 * structures of the tabular report and workbook. Both input builders cut the strips to those in
 * use and the sample rows to those of the loaded days. Each writer therefore sees only the data
 * the chart would show.
 */
#include "reportinputs.h"

#include "recordfiles.h"
#include "unitsetup.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace reports {

using namespace modSVChart;

ChartFormat fNewFormat()
{
    ChartFormat format;
    format.title = QStringLiteral("New");
    format.stripCount = 1;
    // Only the first strip is set, and stripCount 1 leaves the rest unused.
    format.strips[0] = {QStringLiteral("Voltage"), QStringLiteral("A"), 300, 0, 0};
    return format;
}

ChartFormat fFormatInUse(const QString &formatFile, bool *read)
{
    ChartFormat format;
    const bool loaded = fLoadFormat(formatFile, format);
    if (read) *read = loaded;
    // A format that failed to load is replaced by the new format without repair. A loaded one goes
    // through zRepairScales.
    if (!loaded) return fNewFormat();
    zRepairScales(format);
    return format;
}

QString fStripHeader(const StripFormat &strip)
{
    // Phase "3" stands for the total and gets "3Ph" instead of its digit.
    return strip.phase != QLatin1String("3") ? strip.parameter + QLatin1Char(' ') + strip.phase
                                             : strip.parameter + QStringLiteral(" 3Ph");
}

QString fTrackCaption(const StripFormat &strip)
{
    return strip.phase != QLatin1String("3") ? strip.parameter + QStringLiteral(" - Phase ") + strip.phase
                                             : strip.parameter + QStringLiteral(" - Total");
}

QString fChartCaption(const QString &title) { return QStringLiteral("Dezezerezi  --  Format:  ") + title; }

void zTakeMinMaxHeader(const MinMaxFile &file, const InterruptionTable &table)
{
    table.location = file.location;
    table.downloadDate = file.downloadDate;
    if (const auto caption = fMinMaxCaption(file.configCode)) table.configuration = *caption;
}

std::optional<BlinkFileRead> zTakeDownloadFiles(const DayList &days, const InterruptionTable &table)
{
    // The table is emptied first, so an earlier download's interruptions are gone even when this
    // download lists no interruption file.
    zClearBlinkInfo(table);
    std::optional<BlinkFileRead> read;
    if (days.blinkFilePath) read = fReadBlinkFile(*days.blinkFilePath, table);
    const bool blinksRead = read && read->outcome == BlinkFileRead::Outcome::Read;
    // The min/max header is a fallback, taken only when the interruption file was not read with
    // Outcome::Read. That includes the case where no interruption file is listed.
    if (!blinksRead && days.minMaxFilePath)
        if (const auto file = fReadMinMax(*days.minMaxFilePath)) zTakeMinMaxHeader(*file, table);
    return read;
}

std::optional<int> fSavedLineHz(const QString &tableFilePath)
{
    const QFileInfo table(tableFilePath);
    // The set-up file's name is derived from the table file's name and looked for in the same
    // directory.
    const auto name = records::setupFileNameBeside(table.fileName());
    if (!name) return std::nullopt;
    const auto setup = records::readSetupFile(table.dir().filePath(*name));
    return setup ? records::fLineFrequencyHz(*setup) : std::nullopt;
}

std::size_t fStripsInUse(const ChartFormat &chart)
{
    // A count below 1 gives 1 and one above kMaxStrips gives kMaxStrips, so a damaged format still
    // yields at least one strip.
    return static_cast<std::size_t>(std::clamp(chart.stripCount, 1, kMaxStrips));
}

namespace {

std::span<const TrendSample> loadedRows(std::span<const TrendSample, kTrendSampleCount> samples, const TrendFormat &format,
                                        int days)
{
    // span::first requires the row count to be at most kTrendSampleCount.
    return samples.first(static_cast<std::size_t>(fReportRows(format.samplesPerDay, days)));
}

}  // namespace

TabularInput fTabularInput(std::span<const TrendSample, kTrendSampleCount> samples, const RecordedSamples &recorded,
                           const TrendFormat &format, int days, const ChartFormat &chart,
                           std::span<const QString> headers, const ReportHeader &header)
{
    const std::size_t n = fStripsInUse(chart);
    // When there are fewer headers than strips in use, the headers are not padded. The header span
    // is only cut to the shorter of the two lengths.
    return {loadedRows(samples, format, days), recorded, format.samplesPerDay, std::span(chart.strips).first(n),
            headers.first(std::min(n, headers.size())), header, format.ConfigCode};
}

WorkbookInput fWorkbookInput(std::span<const TrendSample, kTrendSampleCount> samples, const RecordedSamples &recorded,
                             const TrendFormat &format, int days, const ChartFormat &chart,
                             std::span<const QString> trackCaptions, const QString &entry)
{
    const std::size_t n = fStripsInUse(chart);
    return {fChartCaption(chart.title), entry, trackCaptions.first(std::min(n, trackCaptions.size())),
            std::span(chart.strips).first(n), loadedRows(samples, format, days), recorded, format.ConfigCode};
}

}  // namespace reports
