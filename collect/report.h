#pragma once

// zozi-collect report: the chart program's reports of one list entry,
// without its window and with the same bytes: the min/max and interruption
// reports of a download (beside its files), the tabular report of a run of
// its days in a chart format (beside the download summaries, named by the
// entry) and the workbook of the same days (there too, "<entry>.xlsx").
// --out names another place. The chart format is the one the chart program
// starts with, SCFormat.fmt in the data folder ("New", one strip of phase A
// voltages, when there is none), unless --format names another.

#include "exitstatus.h"
#include "output.h"

#include <QString>
#include <optional>

namespace collect {

struct ReportRequest {
    QString svdata;  // ends in "/"
    QString kind;    // "minmax", "blinks", "tabular" or "xlsx"
    QString entry;   // as the chart program's Location list shows it
    std::optional<QString> start;   // "MM/DD/YY"
    std::optional<QString> days;    // a whole number
    std::optional<QString> format;  // a chart format file
    std::optional<QString> out;
};

ExitStatus zReport(const ReportRequest &request, Output &output);

}  // namespace collect
