#pragma once

// Reducing a trace to what a pixel column can show: per column the first,
// lowest, highest and last point, in time order. A line through these covers
// every pixel a line through all points would, so a one-sample dip or an
// interruption never disappears, and drawing costs at most four points per
// column whatever the number of samples.

#include <span>
#include <vector>

namespace strip {

struct ChartPoint {
    double time;   // day serial
    double value;  // NaN: no recorded sample here, the trace breaks
};

// The next run of points with values at or after `from`, skipping points
// without one; `from` moves past the run. Empty when none is left.
std::span<const ChartPoint> fRecordedRun(std::span<const ChartPoint> points, std::size_t &from);

// The points of `points` (sorted by time) that fall between `from` and `to`,
// plus one on either side, so lines into the view are drawn too.
std::span<const ChartPoint> fVisiblePoints(std::span<const ChartPoint> points, double from, double to);

// Replaces `out` with the first, lowest, highest and last point of each
// column; column k holds the times from `startTime` + k * `daysPerColumn`.
void fDecimateColumns(std::span<const ChartPoint> points, double startTime, double daysPerColumn,
                      std::vector<ChartPoint> &out);

// The value of the line through the points at `time`: the neighbours'
// interpolation, the end value beyond either end, 0 without points; NaN
// where the line breaks (at or beside a point without a value).
double fValueAt(std::span<const ChartPoint> points, double time);

// Time of the point nearest `time`; `time` itself without points.
double fNearestTime(std::span<const ChartPoint> points, double time);

}  // namespace strip
