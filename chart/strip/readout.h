#pragma once

// What the cursor read-outs say and where the arrow keys move the cursor;
// kept apart from the window so they can be checked without one.

#include <QString>
#include <Qt>
#include <optional>

namespace modSVChart {

// A read-out ends at the cursor, but no nearer the chart's left edge than
// the width of this many "X"s in the chart's font: the captions start the
// line there.
inline constexpr int kReadoutClearance = 32;

// A track's value at the cursor: a power factor as "85.0% Lag" / "0.5% Lead"
// (negative is leading); other values with one decimal (no decimals from
// 1000 on), or two when their size is at most 1. Digital tracks read
// "Closed" for non-zero and "Open" for zero. Where nothing was recorded
// (NaN) it reads "no data".
QString fReadoutText(const QString &parameter, double value, bool digital);

// Samples an arrow key moves the cursor with the modifiers held: Shift 4,
// Ctrl 1, Shift+Ctrl 24, Alt 96, other combinations 0; nothing without one.
std::optional<int> fKeyStep(Qt::KeyboardModifiers modifiers);

// The sample the cursor moves to: from the sample under it, `step` samples
// left or right, kept within the `loadedSamples` samples of the load.
// Nothing when no sample is loaded.
std::optional<int> fStepIndex(double cursorTime, double chartStartTime, int samplesPerDay, int step, bool right,
                              int loadedSamples);

}  // namespace modSVChart
