#pragma once

// The chart program's program-wide values: its folders, the samples of the
// loaded days and their trend format, the interruption overlay, the
// interruption table with the report header, the current chart format and the
// strip headers of the reports. Allocated once, for the program's run.

#include "strip/chartformat.h"
#include "trend/interruptions.h"
#include "trend/trendload.h"
#include "trend/trendsample.h"

#include <QString>
#include <array>

namespace modSVChart {

// Set by the settings step at start-up; folders end in a separator.
extern QString utilityName;
extern QString dataPath;
extern QString svdataPath;
// The chart program's own folder (format, state and help files).
extern QString workFolder;

// A load overwrites from index 0 and never clears what lies beyond it.
extern std::array<TrendSample, kTrendSampleCount> trendSamples;
extern RecordedSamples recordedSamples;
extern TrendFormat trendFormat;

extern std::array<EventPoint, kEventPointCount> eventPoints;
extern int eventPointCount;

// Replaced by each read of an interruption file.
extern std::array<InterruptionEntry, kMaxInterruptions> interruptions;
extern int interruptionCount;
extern QString reportLocation;
extern QString reportConfiguration;
extern QString reportDownloadDate;
// The program's interruption table and report header, as the interruption
// reader fills them.
InterruptionTable programInterruptions();
// The interruptions read so far, and the program's sample arrays as the
// trend loader fills them.
std::span<const InterruptionEntry> loadedInterruptions();
TrendTarget programTrend();

extern ChartFormat chartFormat;

// Per strip: parameter and phase as the reports head their columns.
extern std::array<QString, kMaxStrips> trackHeaders;

}  // namespace modSVChart
