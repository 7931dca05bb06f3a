#pragma once

// Everything that makes one simulated unit what it is: its model (firmware),
// the seed of its electrical service, what the computer can set (identity,
// note, recording set-up, clock, calibration) and the faults it is told to
// show. A state file holds exactly this.

#include "unittime.h"

#include <QList>
#include <QString>
#include <array>

namespace sim {

using Triple = std::array<double, 3>;

// One harmonic of a waveform: its order and its size in percent of the
// fundamental.
struct Harmonic {
    int order = 3;
    double percent = 0.0;
    bool operator==(const Harmonic &) const = default;
};

// What the "rc" reply reports and "rp", "vc", "cc" change.
struct RecordingSetup {
    int type = 0;              // 0 Overview, 1 Metered, 2 Voltage
    int intervalMinutes = 15;  // 1, 2, 5 or 15
    int minMaxFlag = 0;        // 3: periodic min/max asked for, 0: not
    int harmonics = 0;         // 0 none, 1 voltage, 2 voltage and current (set on the unit itself)
    int serviceType = 2;       // 0 to 9
    int frequency = 0;         // 0: 60 Hz, 1: 50 Hz
    int range = 5;             // current range index, 0 to 7
    int ctRatio = 1;           // as stored; the firmware decides how it is read
    double phaseOffset = 0.0;  // degrees added to every measured phase angle
    bool recordMode = false;   // the record switch; blocks the transient capture
    bool operator==(const RecordingSetup &) const = default;
};

// Whether the unit takes this set-up: every index within its list, a period
// of 1, 2, 5 or 15 minutes, a min/max flag of 0 or 3, a CT ratio from 1 to
// 32767, a phase offset within one turn either way.
bool acceptable(const RecordingSetup &setup);
// Calibration factors from 0.900 to 1.100, in thousandths.
bool acceptableFactor(int thousandths);

// Firmware rules. The version is the text the unit reports, such as "3.31".
float firmwareNumber(const QString &firmware);
// Three leading words in every trend record from 3.1 on.
int wordOffset(const QString &firmware);
// Clamp current ranges (CT ratio taken as stored) on 3.3 and later versions
// whose hundredths are odd; milliamp ranges otherwise.
bool clampRanges(const QString &firmware);
// A twelfth "rc" line, the record-mode flag, from 3.3 on.
int configurationLines(const QString &firmware);

// Faults for reliability tests. Command numbers count the non-empty command
// lines received, from 1; 0 (or -1 for silentAfter) means never.
struct Faults {
    int silentAfter = -1;     // commands answered before the unit falls silent
    int wrongEchoOn = 0;      // this command's echo is wrong
    int dropEvery = 0;        // every Nth character sent is lost
    int duplicateEvery = 0;   // every Nth character sent goes twice
    int noiseEvery = 0;       // a noise character (above 127, line feed, tab) after every Nth
    bool longLine = false;    // each history listing sends its first two records on one line
    int pauseOn = 0;          // this command's reply stops for pauseMs in its first line
    int pauseMs = 0;
    int disconnectOn = 0;     // the line goes dead half-way through this command's reply
};

struct UnitSettings {
    quint64 seed = 1;
    QString firmware = QStringLiteral("3.35");
    QString identity;
    QString note;
    RecordingSetup setup;
    UnitTime clock = 0;           // the unit's clock when the model starts
    UnitTime recordingStart = 0;  // history kept from here on
    UnitTime minMaxReset = 0;
    UnitTime blinkReset = 0;
    std::array<int, 3> calibration = {1000, 1000, 1000};  // voltage factors in thousandths
    double loadAmps = 180.0;      // phase current at the working-day peak
    QList<Harmonic> voltageHarmonics;
    QList<Harmonic> currentHarmonics;
};

// A unit as it comes: a serial-number identity, a few days of memory up to
// `now` at 15-minute Overview recording on a 120 / 208 Y service, typical
// harmonics. The same seed gives the same unit.
UnitSettings defaultSettings(quint64 seed, UnitTime now, const QString &firmware = QStringLiteral("3.35"));

}  // namespace sim
