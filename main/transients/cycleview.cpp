/*
 * Pure arithmetic on the span of cycles the viewer shows. Every move passes through keptInside, so
 * a span never reaches past the capture and never narrows below two cycles when there are that
 * many.
 */
#include "transients/cycleview.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace transients {

namespace {

constexpr double kFewestCycles = 2;

CycleSpan keptInside(CycleSpan span, int cycles)
{
    const double total = std::max(1, cycles);
    // With 0 or 1 cycle, total is 1, so the least count drops to 1 and the span is the whole
    // capture.
    span.count = std::clamp(span.count, std::min(kFewestCycles, total), total);
    span.first = std::clamp(span.first, 0.0, total - span.count);
    return span;
}

}  // namespace

CycleSpan wholeSpan(int cycles)
{
    return {0, double(std::max(1, cycles))};
}

CycleSpan zoomed(const CycleSpan &span, double factor, double anchor, int cycles)
{
    CycleSpan next = span;
    next.count = span.count * factor;
    // The count is clamped first so that the anchor sum below uses the count actually shown. For
    // example, span {10, 20} with factor 0.5 and anchor 20 gives count 10 and first 20 - 10·10/20
    // = 15, which leaves cycle 20 at mid-width as before.
    next = keptInside(next, cycles);
    next.first = anchor - (anchor - span.first) * next.count / span.count;
    return keptInside(next, cycles);
}

CycleSpan panned(const CycleSpan &span, double by, int cycles)
{
    return keptInside({span.first + by, span.count}, cycles);
}

int cycleAt(const CycleSpan &span, double x, double width, int cycles)
{
    if (width <= 0 || x < 0 || x >= width) return -1;
    const int cycle = int(std::floor(span.first + x / width * span.count));
    return cycle >= 0 && cycle < cycles ? cycle : -1;
}

QVector<double> sineOfRms(double rms, int samples, double lag)
{
    QVector<double> wave;
    for (int i = 0; i < samples; ++i)
        wave.push_back(rms * std::numbers::sqrt2 * std::sin(2 * std::numbers::pi * (double(i) / samples - lag)));
    return wave;
}

}  // namespace transients
