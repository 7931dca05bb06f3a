/*
 * Computes one strip's points and the range of its values from the loaded samples through
 * fParmValue. Both functions read only the rows covered by both the samples and the recorded
 * flags.
 */
#include "stripblock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace modSVChart {

void zStripBlock(const ParmKey &key, std::span<const TrendSample> samples, const RecordedSamples &recorded,
                 std::vector<strip::ChartPoint> &block)
{
    // Samples beyond the end of the recorded flags are left out of the block.
    const std::size_t rows = std::min(samples.size(), recorded.size());
    block.resize(rows);
    for (std::size_t k = 0; k < rows; ++k)
        block[k] = {samples[k].time, recorded[k] ? fParmValue(key, samples[k]) : std::numeric_limits<double>::quiet_NaN()};
}

std::optional<ScaleBounds> fDataBounds(const ParmKey &key, std::span<const TrendSample> samples,
                                       const RecordedSamples &recorded)
{
    std::optional<ScaleBounds> bounds;
    const std::size_t rows = std::min(samples.size(), recorded.size());
    for (std::size_t k = 0; k < rows; ++k) {
        if (!recorded[k]) continue;
        const double v = fParmValue(key, samples[k]);
        // A NaN or infinite value is skipped so that it never becomes a bound.
        if (!std::isfinite(v)) continue;
        // The first usable value sets both bounds, which is why nothing is returned when there is
        // none.
        if (!bounds) bounds = ScaleBounds{v, v};
        bounds->maximum = std::max(bounds->maximum, v);
        bounds->minimum = std::min(bounds->minimum, v);
    }
    return bounds;
}

}  // namespace modSVChart
