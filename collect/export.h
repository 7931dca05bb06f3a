#pragma once

// zozi-collect export: one download's trend samples, interruptions and
// min/max table written into a PostgreSQL database in one transaction, so
// that an export that fails or is interrupted leaves the database as it was.
// The tables are created when missing (schema.h). A row exported again, by
// the same download or by another that overlaps it, replaces the row of the
// same unit and time.

#include "exitstatus.h"
#include "output.h"

#include <QString>
#include <chrono>

namespace collect {

struct ExportRequest {
    QString svdata;    // ends in "/"
    QString entry;     // the download as the chart program lists it
    QString conninfo;  // libpq connection string or URI
    std::chrono::milliseconds lockWait;
};

ExitStatus zExport(const ExportRequest &request, Output &output);

}  // namespace collect
