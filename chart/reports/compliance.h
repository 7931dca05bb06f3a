#pragma once

// How the loaded days' phase voltages stand against the service voltage
// standards: the share of recorded intervals inside ANSI C84.1 Range A and
// Range B, the longest run outside Range A, and per whole week loaded the
// EN 50160 supply voltage rule (95 % of the week's mean values within 10 %
// of nominal). The unit records one mean per interval, so the rule is
// applied to the interval means where the standard takes 10-minute ones.
// An interval no file gave counts in no share, and breaks a run.

#include "trend/trendsample.h"

#include <array>
#include <span>
#include <vector>

namespace reports {

inline constexpr double kEn50160Band = 0.10;
inline constexpr double kEn50160Share = 0.95;

struct WeekCompliance {
    int firstSample = 0;  // index of the week's first interval
    int recorded = 0;     // intervals with a sample
    int withinBand = 0;
    bool meets() const { return recorded > 0 && withinBand >= kEn50160Share * recorded; }
};

struct PhaseCompliance {
    double nominal = 0;
    int recorded = 0;
    int inRangeA = 0;
    int inRangeB = 0;
    int longestOutsideA = 0;       // intervals
    int longestOutsideAStart = -1;  // index of its first interval; -1: none
    std::vector<WeekCompliance> weeks;  // one per whole week loaded
};

struct ComplianceInput {
    std::span<const modSVChart::TrendSample> samples;
    const modSVChart::RecordedSamples &recorded;
    int samplesPerDay = 0;
    int configCode = 0;
};

// One entry per phase the service has.
std::vector<PhaseCompliance> fVoltageCompliance(const ComplianceInput &input);

// Percent of `part` in `whole`; 0 of nothing.
double fSharePercent(int part, int whole);

}  // namespace reports
