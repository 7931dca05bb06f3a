/*
 * Counts each service phase's voltages against Range A, Range B and the EN 50160 band in one pass
 * over the loaded intervals per phase. Range limits come from the phase's nominal voltage. An
 * interval with no sample counts in no tally and ends any run outside Range A. Weekly tallies
 * cover only whole weeks from the first interval.
 */
#include "compliance.h"

#include "reports/servicenominal.h"
#include "trend/servicephases.h"

#include <cmath>

namespace reports {

std::vector<PhaseCompliance> fVoltageCompliance(const ComplianceInput &input)
{
    const int phases = modSVChart::fServicePhases(input.configCode).phases;
    const auto nominal = fNominalVolts(input.configCode);
    // Only intervals present in both the samples and the recorded flags are counted.
    const int count = static_cast<int>(std::min(input.samples.size(), input.recorded.size()));
    const int week = 7 * input.samplesPerDay;
    // At 96 intervals a day a week is 672, so 1500 intervals give 2 weeks; the last 156 count in
    // the range shares but in no week.
    const int weeks = week > 0 ? count / week : 0;

    std::vector<PhaseCompliance> out;
    for (int p = 0; p < phases; ++p) {
        PhaseCompliance c;
        c.nominal = nominal[static_cast<std::size_t>(p)];
        const VoltageRange a = fRangeA(c.nominal);
        const VoltageRange b = fRangeB(c.nominal);
        for (int w = 0; w < weeks; ++w) c.weeks.push_back({w * week, 0, 0});
        int run = 0;
        for (int k = 0; k < count; ++k) {
            if (!input.recorded[static_cast<std::size_t>(k)]) {
                run = 0;
                continue;
            }
            const double v = input.samples[static_cast<std::size_t>(k)].volts[p];
            ++c.recorded;
            const bool inA = a.contains(v);
            c.inRangeA += inA;
            c.inRangeB += b.contains(v);
            // The run counts consecutive recorded intervals outside Range A. Only a strictly
            // longer run replaces the longest, so of equal runs the first is kept; its start is k
            // − run + 1.
            run = inA ? 0 : run + 1;
            if (run > c.longestOutsideA) {
                c.longestOutsideA = run;
                c.longestOutsideAStart = k - run + 1;
            }
            if (week > 0 && k / week < weeks) {
                WeekCompliance &wk = c.weeks[static_cast<std::size_t>(k / week)];
                ++wk.recorded;
                wk.withinBand += std::abs(v - c.nominal) <= kEn50160Band * c.nominal;
            }
        }
        out.push_back(std::move(c));
    }
    return out;
}

double fSharePercent(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

}  // namespace reports
