#pragma once

// One strip's points for the chart, computed from the loaded samples.

#include "strip/chartformat.h"
#include "strip/decimate.h"
#include "trend/parmvalue.h"
#include "trend/trendsample.h"

#include <optional>
#include <span>
#include <vector>

namespace modSVChart {

// Replaces `block` with one point per sample: its time and the strip's
// quantity, or NaN where no file gave the sample, so the chart draws no line
// there (its fields are zeros, not a measurement). `recorded` covers the
// samples from index 0.
void zStripBlock(const ParmKey &key, std::span<const TrendSample> samples, const RecordedSamples &recorded,
                 std::vector<strip::ChartPoint> &block);

// The highest and lowest value of the strip's quantity over the samples a
// file gave; nothing when no file gave any.
std::optional<ScaleBounds> fDataBounds(const ParmKey &key, std::span<const TrendSample> samples,
                                       const RecordedSamples &recorded);

}  // namespace modSVChart
