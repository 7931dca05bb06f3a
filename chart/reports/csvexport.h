#pragma once

// The loaded days as comma-separated values, for spreadsheets and scripts:
// one header row, then one row per sample with its date and time and one
// column per strip of the chart format, as the tabular report has them.

#include "reports/tabularreport.h"

#include <QString>
#include <QStringList>

namespace reports {

// The header row is "Date Time" and each strip's header; each row starts
// with the sample's time as "YYYY-MM-DD HH:MM", then each strip's value with
// one decimal. A sample no file gave (a missing day, the rest of a day cut
// short) has empty value cells. A field holding a comma, a quote or a line
// end is quoted, its quotes doubled.
QStringList fCsvTable(const TabularInput &input);

}  // namespace reports
