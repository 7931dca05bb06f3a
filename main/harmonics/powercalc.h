#pragma once

// Power of one phase from a harmonic capture: rms voltage and current,
// apparent, active and reactive power, phase angle and power factor, with the
// current delayed by the angle the user picks, and the waveforms the power
// drawing shows.

#include "harmonicanalysis.h"

#include <QStringList>
#include <optional>

namespace harmonics {

// The phase-angle entries (degrees) and the offset entries of the window.
QStringList phaseAngleEntries();
QStringList phaseOffsetEntries();

// Samples the current is delayed by: (angle + offset) x 128 / 360, rounded
// half to even. The offset goes by the entry's position: 0, 6 or 8 degrees.
int fPhaseShift(const QString &angleEntry, int offsetIndex);

// shifted((i + shift) mod 128) = raw(i); the peak is carried over.
CycleBuffer zPhaseAdjust(const CycleBuffer &raw, int shift);

struct PowerResult {
    double volts = 0.0, amps = 0.0, kVA = 0.0, kW = 0.0, kVAr = 0.0;
    double angle = 0.0;        // degrees, positive when the current lags
    double powerFactor = 0.0;  // percent
    QStringList report;        // the lines of the result text
};

// The quantities from the voltage and the shifted current of the phase. A CT
// ratio of 0 makes the current and the three powers 0; angle and power
// factor come from the samples alone. With no active power the angle is
// +-90 degrees (0 when there is no reactive power either) and the power
// factor 0.
PowerResult zPowerCalc(const CycleBuffer &voltage, const CycleBuffer &shifted, const CaptureHeader &header,
                       QChar phase);

// The phase's voltage and current as captured (no mean removed), each with
// its peak magnitude in element 128.
struct PhaseWaveforms {
    CycleBuffer voltage{};
    CycleBuffer current{};
};
PhaseWaveforms zLoadPhase(const CaptureFile &capture, QChar phase);

// What the power drawing shows: the voltage and the shifted current with
// their means removed, and their product (its mean kept), each with its peak.
struct PowerWaveforms {
    CycleBuffer voltage{};
    CycleBuffer current{};
    CycleBuffer product{};
};
PowerWaveforms zPowerWaveforms(const PhaseWaveforms &raw, CycleBuffer shiftedCurrent);

// The phase caption of the power report.
QString powerPhaseCaption(QChar phase);

// The power of one phase of a capture file, the current delayed by the
// chosen angle and offset entries, with the waveforms of the power drawing.
struct PowerRun {
    CaptureHeader header;
    PowerResult result;
    PowerWaveforms waveforms;
};
// Nothing, with the reason in `problem`, when the file cannot be read.
std::optional<PowerRun> zRunPower(const QString &path, QChar phase, const QString &angleEntry, int offsetIndex,
                                  QString *problem);

}  // namespace harmonics
