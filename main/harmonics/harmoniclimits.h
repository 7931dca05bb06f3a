#pragma once

// The voltage spectrum against the limits power-quality engineers check:
// IEEE 519 for systems at or below 1 kV (5 % for each harmonic, 8 % THD) and
// the individual harmonic voltages of EN 50160 (up to the 25th; the standard
// gives none above). Indicative only: the capture is one cycle analysed up to
// the 37th harmonic, while the standards assess 10-cycle windows observed
// over a week.

#include "harmonicanalysis.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace harmonics {

inline constexpr double kIeee519Individual = 5.0;  // percent of the fundamental
inline constexpr double kIeee519Thd = 8.0;
inline constexpr double kEn50160Thd = 8.0;

// Percent of the fundamental; nothing for the fundamental and above the 25th.
std::optional<double> en50160Limit(int harmonic);

// Harmonics 2 to 37 above either limit, in order; none for a channel
// without signal, which is left out of the comparison.
QList<int> harmonicsOverLimits(const HarmonicSpectrum &spectrum);

// The text listed beside the table: what the comparison is, the THD against
// both standards, then each harmonic with the two limits, "over" marking a
// value above one. A channel without signal has "no signal" and no values.
QStringList limitComparison(const HarmonicSpectrum &spectrum);

}  // namespace harmonics
