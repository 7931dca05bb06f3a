#pragma once

// Traces that leave their strip's scale. A sample beyond the scale is drawn
// pinned to the edge it passed, and the line to it follows its true course
// to that edge and then runs along it; the stretches where it does are
// marked along the edge, so that the pinned line cannot be taken for values
// at the scale's bound.

#include "strip/decimate.h"

#include <span>
#include <vector>

namespace strip {

// A stretch of a trace beyond its scale, from the time its line leaves the
// scale (or its first sample) to the time it comes back (or its last).
struct OffScaleStretch {
    double from;
    double to;
    bool above;  // beyond the maximum; else below the minimum
};

// The run (samples in time order, every one with a value) as a strip from
// `low` to `high` draws it: every sample beyond the scale pinned to the bound
// it passed, and a point on the bound wherever the line between two samples
// crosses it. Returns `run` itself when every value lies on the scale (a
// value at a bound does), else `pinned`, refilled. The run's stretches beyond
// the scale are added to `stretches`.
std::span<const ChartPoint> fPinnedRun(std::span<const ChartPoint> run, double low, double high,
                                       std::vector<ChartPoint> &pinned, std::vector<OffScaleStretch> &stretches);

// The pixel columns a mark covers along one edge, `left` to `right` inclusive.
struct OffScaleColumns {
    int left;
    int right;
    bool above;
};

// The columns of each stretch, x = xAt + (time - fromTime) * xPerDay in
// pixels, kept within `first`..`last`; stretches of one edge whose columns
// overlap or touch make one mark, so a mark is never narrower than a column.
// `stretches` in time order; `marks` is refilled.
void fOffScaleColumns(std::span<const OffScaleStretch> stretches, double fromTime, double xAt, double xPerDay, int first,
                      int last, std::vector<OffScaleColumns> &marks);

}  // namespace strip
