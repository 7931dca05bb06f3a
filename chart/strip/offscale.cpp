/*
 * Draws traces that leave a strip's scale. fPinnedRun walks a run once: it copies the leading
 * on-scale samples, then pins each off-scale sample to the bound it passed. It also adds a point
 * wherever the line between two samples crosses a bound, and records each stretch spent beyond the
 * scale. fOffScaleColumns then turns those stretches, in time order, into pixel-column marks along
 * each edge, merging marks on the same edge that touch.
 */
#include "offscale.h"

#include <algorithm>
#include <cmath>

namespace strip {

namespace {

// +1 above the scale, -1 below, 0 on it.
int side(double value, double low, double high) { return value > high ? 1 : (value < low ? -1 : 0); }

}  // namespace

std::span<const ChartPoint> fPinnedRun(std::span<const ChartPoint> run, double low, double high,
                                       std::vector<ChartPoint> &pinned, std::vector<OffScaleStretch> &stretches)
{
    // Samples before the first off-scale one need no pinning; if there is none, the run is
    // returned as it is, with nothing copied.
    const auto firstOff =
        std::find_if(run.begin(), run.end(), [&](const ChartPoint &p) { return side(p.value, low, high) != 0; });
    if (firstOff == run.end()) return run;
    pinned.assign(run.begin(), firstOff);
    auto bound = [&](int s) { return s > 0 ? high : low; };
    // Where the line from p to q passes `level`, kept between their times.
    auto crossing = [](const ChartPoint &p, const ChartPoint &q, double level) {
        // Called only where the two sides differ, so the two values differ and the division is by
        // non-zero; the clamp keeps rounding from placing the crossing outside the segment.
        const double t = p.time + (level - p.value) / (q.value - p.value) * (q.time - p.time);
        return std::clamp(t, p.time, q.time);
    };
    // Covers a run whose first sample is already off scale; otherwise the crossing at the first
    // sample that leaves the scale replaces it.
    double leftAt = firstOff->time;
    for (auto k = static_cast<std::size_t>(firstOff - run.begin()); k < run.size(); ++k) {
        const ChartPoint &q = run[k];
        const int s = side(q.value, low, high);
        if (k > 0) {
            const ChartPoint &p = run[k - 1];
            const int r = side(p.value, low, high);
            // Leaving side r can also mean jumping straight to the other side, and then both
            // branches run. With scale 0..10, p=(0,12) and q=(1,-2), the line meets 10 at t≈0.143,
            // which closes the stretch above. It then leaves at 0 at t≈0.857, which starts the
            // stretch below.
            if (r != s && r != 0) {
                const double back = crossing(p, q, bound(r));
                pinned.push_back({back, bound(r)});
                stretches.push_back({leftAt, back, r > 0});
            }
            if (r != s && s != 0) {
                leftAt = crossing(p, q, bound(s));
                pinned.push_back({leftAt, bound(s)});
            }
        }
        pinned.push_back({q.time, s == 0 ? q.value : bound(s)});
    }
    // A run that ends off scale has no crossing back, so its stretch closes at the last sample's
    // time.
    const int last = side(run.back().value, low, high);
    if (last != 0) stretches.push_back({leftAt, run.back().time, last > 0});
    return pinned;
}

void fOffScaleColumns(std::span<const OffScaleStretch> stretches, double fromTime, double xAt, double xPerDay, int first,
                      int last, std::vector<OffScaleColumns> &marks)
{
    marks.clear();
    // The mark each edge has grown last, if any.
    std::ptrdiff_t lastOf[2] = {-1, -1};
    // Clamping before the cast keeps far-off times within int range. A stretch wholly outside the
    // columns ends up with left > right and is skipped.
    auto column = [&](double time) {
        const double x = std::clamp(xAt + (time - fromTime) * xPerDay, first - 1.0, last + 1.0);
        return static_cast<int>(std::floor(x));
    };
    for (const OffScaleStretch &s : stretches) {
        const int left = std::max(column(s.from), first);
        const int right = std::min(column(s.to), last);
        if (left > right) continue;
        std::ptrdiff_t &previous = lastOf[s.above ? 1 : 0];
        // With marks in time order, a new stretch joins the last mark of its edge when the two
        // touch. For example, if the last mark ends at column 10, a stretch starting at 11 extends
        // it, but one starting at 12 begins a new mark.
        if (previous >= 0 && marks[static_cast<std::size_t>(previous)].right >= left - 1) {
            OffScaleColumns &mark = marks[static_cast<std::size_t>(previous)];
            mark.right = std::max(mark.right, right);
            continue;
        }
        previous = static_cast<std::ptrdiff_t>(marks.size());
        marks.push_back({left, right, s.above});
    }
}

}  // namespace strip
