#pragma once

// The unit's trend records: one interval as 16-bit words, sent as
// hexadecimal text. The layout depends on the record size and on the
// firmware's word offset (0, or 3 leading words from version 3.1 on):
//
// Voltage records (2, 4 or 6 bytes): the phase voltages present, in tenths
// of a volt.
//
// Three-phase records (26 bytes and more), volts and amps in tenths:
//   offset 0: VA VB VC (bit 15: power range of that phase), PA QA PB QB PC QC,
//             VAB VBC VCA, IN
//   offset 3: VAB VBC VCA (bit 15: power range of that phase), VA VB VC,
//             PA QA PB QB PC QC, IN
//   then, from word 13: with voltage harmonics (36) the voltage THD of A, B,
//   C and the 3rd and 5th voltage harmonic of A; with current harmonics too
//   (48) the current THD of A, B, C and their 3rd harmonic (all in tenths of
//   a percent); with periodic min/max (50) the highest and lowest phase
//   voltage of A, B, C, then the highest and lowest of AB, BC, CA.
//   P and Q are tenths of a kW and kVAr, or whole ones with the range bit set
//   when tenths would not fit.
//
// Metered records (10 bytes):
//   offset 0: VA (bit 15: power range) VB VC, P and Q of all phases in
//             thirtieths of a kW and kVAr (thirds with the range bit set)
//   offset 3: VAB VBC VCA VA VB: the record has no room for the power words
//             that would follow the voltages.
//
// A record the unit holds no data for is all FFFF.

#include "service.h"

#include <QByteArray>
#include <vector>

namespace sim {

// Bytes of one record: Overview 26, with voltage harmonics 36, with current
// harmonics as well 48, with periodic min/max (instead) 50; Metered 10;
// Voltage 2 for a single phase, 4 for services 1, 4, 7 and 9, else 6.
int recordBytes(const RecordingSetup &setup);
int recordsPerDay(int intervalMinutes);
// How many records the unit's memory holds at this size.
int memoryRecords(int recordBytes);

std::vector<quint16> trendWords(const IntervalValues &values, int recordBytes, int wordOffset);
QByteArray hexWords(const std::vector<quint16> &words);

}  // namespace sim
