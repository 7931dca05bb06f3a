#pragma once

// The unit's minimum/maximum table: for five groups of three channels the
// highest and lowest value since the table was reset, with when it happened.
// Groups: 0 one-minute phase voltages A, B, C; 1 one-minute phase-to-phase
// voltages AB, BC, CA; 2 four-second phase voltages; 3 four-second
// phase-to-phase voltages; 4 one-minute currents A, B, C.

#include "service.h"

namespace sim {

struct Extreme {
    double value = 0.0;  // volts or amperes
    UnitTime at = 0;
};

struct MinMaxTable {
    Extreme max[5][3];
    Extreme min[5][3];
};

// Extremes over the minutes of [from, to) that had power; a channel the
// service does not have, or a table with no minute yet, holds 0 at `from`.
MinMaxTable minMaxTable(const Service &service, UnitTime from, UnitTime to);

}  // namespace sim
