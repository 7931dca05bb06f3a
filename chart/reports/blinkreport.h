#pragma once

// The "Power Interruption Report": one line per interruption of the table
// read from a download's interruption file, with its start, the minimum and
// average voltage per phase and its duration. Its seconds are at the line
// frequency saved with the download (the unit's set-up file); a download
// without one is taken at 60 Hz, and the report says so.

#include "reports/reporttext.h"
#include "trend/interruptions.h"

#include <QStringList>
#include <optional>
#include <span>

namespace reports {

QStringList fBlinkReport(std::span<const modSVChart::InterruptionEntry> interruptions, const ReportHeader &header,
                         std::optional<int> savedLineHz);

}  // namespace reports
