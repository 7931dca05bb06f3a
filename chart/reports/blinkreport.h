#pragma once

// The "Power Interruption Report": one line per interruption of the table
// read from a download's interruption file, with its start, the minimum and
// average voltage per phase and its duration.

#include "reports/reporttext.h"
#include "trend/interruptions.h"

#include <QStringList>
#include <span>

namespace reports {

QStringList fBlinkReport(std::span<const modSVChart::InterruptionEntry> interruptions, const ReportHeader &header);

}  // namespace reports
