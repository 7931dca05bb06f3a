#include "stripblock.h"

#include <cmath>
#include <limits>

namespace modSVChart {

void zStripBlock(const ParmKey &key, std::span<const TrendSample> samples, const RecordedSamples &recorded,
                 std::vector<strip::ChartPoint> &block)
{
    const std::size_t rows = std::min(samples.size(), recorded.size());
    block.resize(rows);
    for (std::size_t k = 0; k < rows; ++k)
        block[k] = {samples[k].time, recorded[k] ? fParmValue(key, samples[k]) : std::numeric_limits<double>::quiet_NaN()};
}

}  // namespace modSVChart
