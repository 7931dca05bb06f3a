#pragma once

// The configuration window's choice lists. A list's index is what travels
// to and from the unit, so the order of each list is fixed.

#include <QStringList>

namespace config {

const QStringList &typeTexts();       // recording type: Overview, Metered, Voltage
const QStringList &periodTexts();     // recording period, "1 Minute" to "15 Minute"
const QStringList &serviceTexts();    // service type, the unit's ConfigCode
const QStringList &frequencyTexts();  // line frequency
// The current ranges of a unit with milliamp inputs, or of one with clamps.
const QStringList &rangeTexts(bool milliampRanges);

}  // namespace config
