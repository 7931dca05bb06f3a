#pragma once

// The span of cycles the transient viewer shows, and the moves of the user
// on it, as pure functions so that zoom, pan and the read-out are tested
// without painting.

#include <QVector>

namespace transients {

struct CycleSpan {
    double first = 0;  // the cycle at the left edge
    double count = 1;  // cycles across the width
};

// The whole capture, or one cycle when it is empty.
CycleSpan wholeSpan(int cycles);
// Zoomed by `factor` (below 1 zooms in) about `anchor` (a cycle, which
// keeps its place on the screen), kept between 2 cycles and the whole capture.
CycleSpan zoomed(const CycleSpan &span, double factor, double anchor, int cycles);
// Moved by `cycles` (negative: to the left), kept inside the capture.
CycleSpan panned(const CycleSpan &span, double by, int cycles);
// The cycle at `x` of a plot `width` wide; -1 outside the capture.
int cycleAt(const CycleSpan &span, double x, double width, int cycles);

// One cycle of a sine whose RMS is `rms`, in `samples` steps, starting
// `lag` of a cycle late (B a third, C two thirds of a cycle behind A): the
// waveform a cycle's RMS stands for, as the file holds no samples.
QVector<double> sineOfRms(double rms, int samples, double lag = 0);

}  // namespace transients
