#pragma once

// The "Compliance" text report: the loaded days' phase voltages against the
// ANSI C84.1 ranges and the EN 50160 supply voltage rule, under the heading
// the chart program's reports share.

#include "reports/compliance.h"
#include "reports/reporttext.h"

#include <QStringList>

namespace reports {

struct ComplianceReportInput {
    ComplianceInput data;
    ReportHeader header;
};

QStringList fComplianceReport(const ComplianceReportInput &input);

}  // namespace reports
