#pragma once

// The text of the unit's replies, one string per line (without the carriage
// return that ends each line on the wire).

#include "minmax.h"
#include "service.h"

#include <QStringList>

namespace sim {

// "rc": type, record bytes, interval minutes, min/max flag, harmonics
// setting, service type, CT ratio, range, frequency, phase offset, firmware
// version and, from 3.3 on, the record-mode flag.
QStringList configurationReply(const UnitSettings &settings);
// "cr": month/day/year and hour:minute:second, no leading zeros.
QStringList clockReply(UnitTime now);
// Packed date word: two-digit year x 512 + month x 32 + day, as a 16-bit word.
qint16 dateWord(UnitTime day);
// First line of an "hi" listing: the day number asked for and the date word
// (-1 when the unit has nothing for that day).
QString listingDateLine(int dayNumber, qint16 word);
// "mm": for each group and channel the maximum line, then the minimum line:
// tenths of the value, then year (two digits), month, day, hour, minute, second.
QStringList minMaxReply(const MinMaxTable &table);
// "bk": minimum A, B, C and average A, B, C in the unit's raw steps, the
// duration, then year (two digits), month, day, hour, minute, second.
QStringList interruptionReply(const std::vector<Interruption> &list, int serviceType);
// Volts of one raw step of the interruption log, by service type.
double interruptionScale(int serviceType);

struct MeterReading {
    Instant now;
    double demandKW = 0.0;  // mean of the last 15 minutes
    double energyKWh = 0.0;
};
// "mt": A and B voltage, A and B current, kW, demand, kWh, kVAr, kVA, power
// factor in percent (a leading "-" when leading), then C voltage and current
// for three-phase services.
QStringList meterReply(const MeterReading &reading, bool threePhase);
// "cp": a page of 35 lines; nine per phase (the phase voltage on the third,
// from character 13), then eight of totals.
QStringList parameterPage(const Instant &now);
// "cl": "Phase A: 1.000" and so on; the factor from character 10.
QStringList factorReply(const std::array<int, 3> &thousandths);
// "5": a heading, then the phase count in characters 1-3 and the recording
// period in characters 4-9.
QStringList phaseReply(int phaseCount, int intervalMinutes);
// "S": when history, min/max and interruptions were last reset, each as
// month x 100 + day, hour x 100 + minute.
QStringList resetReply(UnitTime history, UnitTime minMax, UnitTime blinks);
// "P": voltages A, B, C in tenths (a three-wire delta gives CA over root 3
// for C), the temperature and the number of interruptions logged.
QStringList pointReply(const Instant &now, int phaseCount, int interruptions);

}  // namespace sim
