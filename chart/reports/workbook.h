#pragma once

// The loaded samples as a spreadsheet workbook (.xlsx): a caption, the
// list entry, then one row per sample with its date and time as date values
// and one column per strip, headed by the strip's track caption.

#include "strip/chartformat.h"
#include "trend/trendsample.h"

#include <QString>
#include <span>

namespace reports {

struct WorkbookInput {
    QString caption;  // the chart window's caption
    QString entry;    // the chosen download or unit folder
    std::span<const QString> trackCaptions;  // one per strip
    std::span<const modSVChart::StripFormat> strips;
    std::span<const modSVChart::TrendSample> samples;  // the rows
    const modSVChart::RecordedSamples &recorded;       // per row: a file gave it
    int configCode = 0;  // the recording's service type, as its trend files carry it
};

// Writes a new workbook at `path` (replacing any file there); false with the
// library's reason when it could not. A row no file gave (a missing day, the
// rest of a day cut short) has its date and time and empty value cells, which
// a spreadsheet's sums, averages and charts leave out.
bool zWriteWorkbook(const QString &path, const WorkbookInput &input, QString *error);

// A workbook built elsewhere put at `path` as one replacement: a file there
// stays as it was when it cannot be replaced.
bool zStoreWorkbook(const QString &built, const QString &path, QString *error);

}  // namespace reports
