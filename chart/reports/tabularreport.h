#pragma once

// The "Tabular Trend Report": the loaded samples as a text table, one row
// per sample and one column per strip of the chart format, closed by the
// energy of the power columns and each column's maximum and minimum.

#include "reports/reporttext.h"
#include "strip/chartformat.h"
#include "trend/trendsample.h"

#include <QString>
#include <QStringList>
#include <span>

namespace reports {

struct TabularInput {
    std::span<const modSVChart::TrendSample> samples;  // the rows
    const modSVChart::RecordedSamples &recorded;       // per row: a file gave it
    int samplesPerDay = 0;
    std::span<const modSVChart::StripFormat> strips;   // the columns
    std::span<const QString> headers;                  // one per strip
    ReportHeader header;
    int configCode = 0;  // the recording's service type, as its trend files carry it
};

// Rows with no voltage at all (a day or an interval nothing recorded) count
// in the energy but not in the maxima and minima; a column without any other
// row shows no maximum or minimum. A row no file gave (a missing day, the
// rest of a day cut short) shows blanks in its columns, not a measured 0.0.
QStringList fTabularReport(const TabularInput &input);

// The number of rows of a load: samplesPerDay x loadedDays, rounded, never
// more than the sample array holds.
int fReportRows(int samplesPerDay, int loadedDays);

}  // namespace reports
