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
