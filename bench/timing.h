#pragma once

// Median wall time of a piece of work, after a few warm-up runs (caches,
// fonts, first allocations), in milliseconds.

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

template <int runs>
double medianMs(const std::function<void()> &run)
{
    for (int i = 0; i < 3; ++i) run();
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}

// Median wall times of several pieces of work run in turn, round after
// round, so that whatever else the machine does weighs on each alike:
// figures to be compared with one another.
template <int rounds>
std::vector<double> interleavedMedianMs(const std::vector<std::function<void()>> &runs)
{
    for (int i = 0; i < 3; ++i)
        for (const auto &run : runs) run();
    std::vector<std::vector<double>> times(runs.size());
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r)
        for (std::size_t k = 0; k < runs.size(); ++k) {
            timer.start();
            runs[k]();
            times[k].push_back(timer.nsecsElapsed() / 1e6);
        }
    std::vector<double> medians;
    for (std::vector<double> &t : times) {
        std::nth_element(t.begin(), t.begin() + rounds / 2, t.end());
        medians.push_back(t[rounds / 2]);
    }
    return medians;
}
