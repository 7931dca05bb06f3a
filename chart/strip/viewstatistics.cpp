/*
 * Computes the average, minimum and maximum of one parameter over the recorded samples timed
 * inside the view, and turns the result into a one-line text. fStatisticsText prints a fixed
 * message when fViewStatistics found nothing.
 */
#include "viewstatistics.h"

#include "strip/readout.h"

#include <algorithm>
#include <cmath>

namespace modSVChart {

std::optional<StripStatistics> fViewStatistics(const ParmKey &key, std::span<const TrendSample> samples,
                                               const RecordedSamples &recorded, double from, double to)
{
    StripStatistics s;
    double sum = 0;
    // Only indices present in both `samples` and `recorded` are read, so the shorter of the two
    // ends the scan.
    const std::size_t rows = std::min(samples.size(), recorded.size());
    for (std::size_t k = 0; k < rows; ++k) {
        if (!recorded[k] || samples[k].time < from || samples[k].time > to) continue;
        const double v = fParmValue(key, samples[k]);
        // Non-finite values are neither counted nor used, so they touch neither the extremes nor
        // the average.
        if (!std::isfinite(v)) continue;
        // The first counted value seeds both the minimum and the maximum; later ones only widen
        // them.
        s.minimum = s.count == 0 ? v : std::min(s.minimum, v);
        s.maximum = s.count == 0 ? v : std::max(s.maximum, v);
        sum += v;
        ++s.count;
    }
    if (s.count == 0) return std::nullopt;
    s.average = sum / s.count;
    return s;
}

QString fStatisticsText(const QString &parameter, const std::optional<StripStatistics> &statistics)
{
    if (!statistics) return QStringLiteral("No data in view");
    return QStringLiteral("Avg %1  Min %2  Max %3")
        .arg(fReadoutText(parameter, statistics->average, false), fReadoutText(parameter, statistics->minimum, false),
             fReadoutText(parameter, statistics->maximum, false));
}

}  // namespace modSVChart
