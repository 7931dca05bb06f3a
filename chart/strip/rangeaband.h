#pragma once

// The ANSI C84.1 Range A band a strip may show beneath its trace: on a
// phase voltage strip, the range of its phase's nominal voltage in the
// recording's service; on the three-phase mean, the range of the mean of
// the service's phase nominals (each phase inside its own range keeps the
// mean inside this one). The service's nominals are per phase input, so a
// phase-to-phase strip, or a phase the service lacks, gets none.

#include "reports/servicenominal.h"
#include "trend/parmvalue.h"

#include <optional>

namespace modSVChart {

std::optional<reports::VoltageRange> fRangeABand(const ParmKey &key, int configCode);

}  // namespace modSVChart
