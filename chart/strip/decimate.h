#pragma once

// The points of a trace: the stretches with recorded values, the part in
// view, and the value and nearest sample at a time.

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

// The value of the line through the points at `time`: the neighbours'
// interpolation, the end value beyond either end, 0 without points; NaN
// where the line breaks (at or beside a point without a value).
double fValueAt(std::span<const ChartPoint> points, double time);

// Time of the point nearest `time`; `time` itself without points.
double fNearestTime(std::span<const ChartPoint> points, double time);

}  // namespace strip
