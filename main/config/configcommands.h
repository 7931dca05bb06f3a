#pragma once

// The commands that send the configuration window's groups back to the unit.
// Numbers go as plain decimal text without leading zeros; a choice travels as
// its list index.

#include <QString>

namespace config {

// The unit keeps this much of its internal note.
constexpr int kNoteLength = 48;

// "rp " + type, period minutes (from the period text), min/max flag (3 or 0).
QString fRecordCommand(int typeIndex, const QString &periodText, bool periodicMinMax);
// "vc " + service type, frequency.
QString fVoltageCommand(int serviceIndex, int frequencyIndex);
// "cc " + range, whole CT ratio (the shown ratio divided by 100 first with
// milliamp ranges; 0 when it is no number), the offset exactly as typed.
QString fCurrentCommand(int rangeIndex, const QString &ratioText, const QString &offsetText, bool milliampRanges);
// "nt " + the note's first kNoteLength characters.
QString fNoteCommand(const QString &note);
// "id " + the identity without surrounding blanks.
QString fIdentityCommand(const QString &identity);

}  // namespace config
