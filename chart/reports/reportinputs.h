#pragma once

// What the chart window's text reports and workbook are made from, without a
// window: the format in use, a download's interruptions and report header,
// a run of loaded days, and from these the inputs of the report writers. The
// chart window keeps its own copies in modSVChart; zozi-collect makes them
// here, so both give the same reports.

#include "reports/minmaxreport.h"
#include "reports/reporttext.h"
#include "reports/tabularreport.h"
#include "reports/workbook.h"
#include "strip/chartformat.h"
#include "trend/downloadlist.h"
#include "trend/interruptions.h"
#include "trend/trendload.h"
#include "trend/trendsample.h"

#include <QString>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace reports {

// The format a chart starts with when no format file can be read: "New",
// one strip of phase A voltages on the chart's first scale.
modSVChart::ChartFormat fNewFormat();

// The format the chart program starts with: the file with the scales it
// cannot draw repaired, else fNewFormat(). False in `read` when the file
// could not be read.
modSVChart::ChartFormat fFormatInUse(const QString &formatFile, bool *read = nullptr);

// A strip's column header in the tabular report ("Voltage A", "kW 3Ph"),
// its track caption ("Voltage - Phase A", "kW - Total") and the chart
// window's caption for a format titled `title`.
QString fStripHeader(const modSVChart::StripFormat &strip);
QString fTrackCaption(const modSVChart::StripFormat &strip);
QString fChartCaption(const QString &title);

// The report header of `table` from a min/max file: its location and
// download date, and its service caption where it names one.
void zTakeMinMaxHeader(const MinMaxFile &file, const modSVChart::InterruptionTable &table);

// A download's interruptions and report header, as the chart takes them when
// the download is chosen: the table emptied, then its interruption file
// read, else the header taken from its min/max file. Nothing when the
// download lists no interruption file, else what the read found.
std::optional<modSVChart::BlinkFileRead> zTakeDownloadFiles(const modSVChart::DayList &days,
                                                            const modSVChart::InterruptionTable &table);

// The line frequency saved with the download whose interruption (or
// min/max) file is at `tableFilePath`: from the unit's set-up file beside it.
// Nothing when no set-up was saved or it names no frequency.
std::optional<int> fSavedLineHz(const QString &tableFilePath);

// The samples of a run of days in arrays of their own (the chart window
// loads into modSVChart's): too large for the stack, so made with new.
struct LoadedDays {
    std::array<modSVChart::TrendSample, modSVChart::kTrendSampleCount> samples{};
    modSVChart::RecordedSamples recorded;
    modSVChart::TrendFormat format;
    std::array<modSVChart::EventPoint, modSVChart::kEventPointCount> eventPoints{};
    int eventPointCount = 0;
    modSVChart::TrendTarget target() { return {samples, recorded, format, eventPoints, eventPointCount}; }
};

// The tabular report of `days` loaded days: a column per strip in use,
// headed by `headers` (fStripHeader of each).
TabularInput fTabularInput(std::span<const modSVChart::TrendSample, modSVChart::kTrendSampleCount> samples,
                           const modSVChart::RecordedSamples &recorded, const modSVChart::TrendFormat &format, int days,
                           const modSVChart::ChartFormat &chart, std::span<const QString> headers,
                           const ReportHeader &header);

// The workbook of `days` loaded days for the list entry `entry`: a column
// per strip in use, headed by `trackCaptions` (fTrackCaption of each).
WorkbookInput fWorkbookInput(std::span<const modSVChart::TrendSample, modSVChart::kTrendSampleCount> samples,
                             const modSVChart::RecordedSamples &recorded, const modSVChart::TrendFormat &format,
                             int days, const modSVChart::ChartFormat &chart, std::span<const QString> trackCaptions,
                             const QString &entry);

// The strips in use of a format (1 to 6).
std::size_t fStripsInUse(const modSVChart::ChartFormat &chart);

}  // namespace reports
