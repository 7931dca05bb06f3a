#pragma once

// The unit's two waveform outputs.
//
// Harmonic capture ("hm"): one cycle of 128 samples of the six channels
// (voltage and current of A, B, C), each sample a sign-and-magnitude byte
// (bit 7 set for positive, magnitude up to 127) written as two hexadecimal
// digits, six to a line separated by blanks. Each channel is scaled so that
// the square root of its sum of squares, times the channel's factor, is its
// rms value; the current factor depends on the CT ratio and range as the
// firmware reports them.
//
// Transient capture ("os"): one 12-byte frame per cycle, for A, B and C the
// voltage word and the current word (high byte first), each the square of
// the rms value divided by its factor.

#include "service.h"

#include <QByteArray>
#include <QStringList>

namespace sim {

// Volts per unit of a voltage channel, by service type and phase (0 to 2).
double voltageScale(int serviceType, int phase);
// Amperes of the current range index as the "rc" reply's line reads.
int rangeAmps(int range);
// CT ratio the capture's current factor is computed with.
int captureCtRatio(const QString &firmware, int storedRatio);

struct CaptureSetup {
    int serviceType = 2;
    int range = 5;
    int ctRatio = 1;  // as stored
    QString firmware;
    quint64 seed = 1;
    QList<Harmonic> voltageHarmonics, currentHarmonics;
};

// The 128 lines of an "hm" reply for the moment `now`.
QStringList harmonicCapture(const Instant &now, const CaptureSetup &setup);
// One "os" frame.
QByteArray transientFrame(const Instant &now, const CaptureSetup &setup);

}  // namespace sim
