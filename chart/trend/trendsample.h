#pragma once

// The samples of the loaded days and the points of the interruption overlay.
// Every time is a day serial (days since 30 December 1899, the fraction the
// time of day).

#include <bitset>

namespace modSVChart {

// One recording interval, as one record line of a trend file gives it.
struct TrendSample {
    double time = 0;       // day + index-in-day / samplesPerDay
    double day = 0;        // midnight of the sample's day
    double timeOfDay = 0;  // index-in-day / samplesPerDay
    double voltsPP[3] = {};     // AB, BC, CA
    double volts[3] = {};       // A, B, C
    double amps[4] = {};        // A, B, C, N
    double angle[3] = {};       // degrees, A, B, C
    double maxVolts[3] = {};
    double minVolts[3] = {};
    double maxVoltsPP[3] = {};
    double minVoltsPP[3] = {};
};
static_assert(sizeof(TrendSample) == 28 * sizeof(double));

// One point of an interruption drawn into the voltage traces.
struct EventPoint {
    double time = 0;
    double volts[3] = {};  // A, B, C
};

// Set by the first trend file of a load and compared with every later one.
struct TrendFormat {
    int ConfigCode = 0;     // service type index
    int recordWidth = 0;    // a sample line holds recordWidth / 2 numbers
    int samplesPerDay = 0;  // 1440 / the recording interval in minutes
};

inline constexpr int kTrendSampleCount = 14401;
inline constexpr int kEventPointCount = 768;

// Per sample, whether a trend file gave it. A sample no file gave (a missing
// day, the rest of a day cut short) is zero in every field, which the
// reports rely on; the chart draws nothing there instead of a line at 0.
using RecordedSamples = std::bitset<kTrendSampleCount>;

}  // namespace modSVChart
