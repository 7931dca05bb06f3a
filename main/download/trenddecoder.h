#pragma once

// Turns the unit's hexadecimal trend records into the 25 values of a trend
// file record: the 16-bit words are read, a record of all "FFFF" becomes
// zeros, and the power words are turned back into currents and phase angles.

#include "recordfiles.h"

#include <QStringView>

namespace download {

// Where the voltage words start in a record: 3 from firmware 3.1 on, else 0.
int wordOffset(float firmwareVersion);

// Word j of a record line: the four characters from character 4j (0-based),
// read as hexadecimal; four digits 8000 to FFFF are negative (two's
// complement); a shorter group is read as far as it has digits, an empty one
// is 0.
int recordWord(QStringView line, int j);

// A record line as the unit sends it: exactly two hexadecimal digits per
// byte of the record. Anything else was damaged on the line.
bool isWholeRecord(QStringView line, int recordBytes);

// Decodes one record line of `recordBytes` bytes. Records wider than 50 bytes
// are read as their first 25 words.
records::TrendValues decodeTrendRecord(QStringView line, int recordBytes, int wordOffset);

// The back-calculations on a record's words, in place: three-phase and
// single-phase (10-byte records).
void zBackFig3(records::TrendValues &v, int wordOffset);
void zBackFig1(records::TrendValues &v, int wordOffset);

}  // namespace download
