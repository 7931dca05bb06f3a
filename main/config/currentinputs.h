#pragma once

// The unit's current inputs as its "rc" reply describes them (lines numbered
// from 0: 6 the CT ratio as stored, 7 the range index, 10 the firmware). The
// firmware decides what kind of input the unit has, and with it how the
// stored ratio and the range read:
// - milliamp inputs (every version before 3.3, and from 3.3 on those whose
//   hundredths are even): ranges "0-5 mA" to "0-1000 mA", the ratio stored
//   divided by 100;
// - clamps (3.3 on, odd hundredths): ranges "0-15A" to "0-3000A", three
//   times the milliamp figures, the ratio stored as set.
// The captures scale their current words by the milliamp figures, read as
// amperes, for both kinds: that is how the unit sends them.

#include <QString>

namespace config {

// The CT ratio a capture's currents are scaled with: line 6 divided by 10
// (ties to even) for milliamp inputs, as stored for clamps.
int fCaptureCtRatio(float firmwareVersion, const QString &ratioLine);

// The amperes a capture scales the current words with, from line 7 compared
// as text: "0" 5, "1" 10, "2" 25, "3" 50, "4" 100, "5" 250, "6" 500,
// anything else 1000.
int fCurrentRangeAmps(const QString &rangeLine);

// What the unit is set to, as the configuration window shows it: the top of
// the range in amperes (a milliamp range's milliamps, which its CT ratio in
// thousands turns into amperes), and the CT ratio, never below 1.
int fRangeAmpsAsSet(float firmwareVersion, const QString &rangeLine);
int fCtRatioAsSet(float firmwareVersion, const QString &ratioLine);

// Whether `amps` is the top of a range some unit can be set to, of either
// kind of input: what a saved capture's header may name.
bool fIsRangeAsSet(int amps);

}  // namespace config
