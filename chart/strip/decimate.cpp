/*
 * Binary searches and scans over chart points sorted by time: the slice in view, the stretches
 * between NaN gaps, and the value or nearest sample time at any moment.
 */
#include "decimate.h"

#include <algorithm>
#include <cmath>

namespace strip {

namespace {
bool before(const ChartPoint &p, double t) { return p.time < t; }
bool after(double t, const ChartPoint &p) { return t < p.time; }
}  // namespace

std::span<const ChartPoint> fVisiblePoints(std::span<const ChartPoint> points, double from, double to)
{
    auto first = std::lower_bound(points.begin(), points.end(), from, before);
    auto last = std::upper_bound(first, points.end(), to, after);
    // Widening by one point each side keeps segments crossing the view's edges; with no points the
    // slice stays empty.
    if (first != points.begin()) --first;
    if (last != points.end()) ++last;
    return {first, last};
}

std::span<const ChartPoint> fRecordedRun(std::span<const ChartPoint> points, std::size_t &from)
{
    while (from < points.size() && std::isnan(points[from].value)) ++from;
    const std::size_t first = from;
    while (from < points.size() && !std::isnan(points[from].value)) ++from;
    return points.subspan(first, from - first);
}

double fValueAt(std::span<const ChartPoint> points, double time)
{
    if (points.empty()) return 0.0;
    auto next = std::lower_bound(points.begin(), points.end(), time, before);
    if (next == points.end()) return points.back().value;
    if (next->time == time || next == points.begin()) return next->value;
    const ChartPoint &a = *(next - 1);
    const ChartPoint &b = *next;
    // Here a.time < time < b.time, so the division is never by zero; a NaN neighbour makes the
    // result NaN.
    return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
}

double fNearestTime(std::span<const ChartPoint> points, double time)
{
    if (points.empty()) return time;
    auto next = std::lower_bound(points.begin(), points.end(), time, before);
    if (next == points.end()) return points.back().time;
    if (next == points.begin()) return next->time;
    // A time exactly halfway between two points picks the earlier one.
    return time - (next - 1)->time <= next->time - time ? (next - 1)->time : next->time;
}

}  // namespace strip
