#pragma once

// The chart program's program-wide values: its folder, the samples of the loaded days,
// their trend format, the interruption overlay, the current chart format and
// the strip headers of the reports. Allocated once, for the program's run.

#include "strip/chartformat.h"
#include "trend/trendsample.h"

#include <QString>
#include <array>

namespace modSVChart {

// The chart program's own folder (format, state and help files), ending in a
// separator; set by the settings step at start-up.
extern QString workFolder;

// A load overwrites from index 0 and never clears what lies beyond it.
extern std::array<TrendSample, kTrendSampleCount> trendSamples;
extern TrendFormat trendFormat;

extern std::array<EventPoint, kEventPointCount> eventPoints;
extern int eventPointCount;

extern ChartFormat chartFormat;

// Per strip: parameter and phase as the reports head their columns.
extern std::array<QString, kMaxStrips> trackHeaders;

}  // namespace modSVChart
