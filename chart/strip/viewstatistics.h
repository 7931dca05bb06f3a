#pragma once

// What a strip shows between the chart's left and right edges: the average,
// lowest and highest of the samples a file gave there.

#include "trend/parmvalue.h"
#include "trend/trendsample.h"

#include <QString>
#include <optional>
#include <span>

namespace modSVChart {

struct StripStatistics {
    double average = 0;
    double minimum = 0;
    double maximum = 0;
    int count = 0;  // the samples they were taken from
};

// Over the samples timed from `from` to `to` (both included) that a file
// gave; `recorded` covers the samples from index 0. Nothing when there is
// none.
std::optional<StripStatistics> fViewStatistics(const ParmKey &key, std::span<const TrendSample> samples,
                                               const RecordedSamples &recorded, double from, double to);

// "Avg 120.3  Min 117.2  Max 123.1", each value as the strip's read-out
// writes it; "No data in view" when nothing was recorded there.
QString fStatisticsText(const QString &parameter, const std::optional<StripStatistics> &statistics);

}  // namespace modSVChart
