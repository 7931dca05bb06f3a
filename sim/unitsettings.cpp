/*
 * Firmware rules and validity checks for unit settings, and a default unit built from the seed.
 * Its identity, memory length and load come from noise bits of the seed, so one seed always gives
 * the same unit.
 */
#include "unitsettings.h"

#include "noise.h"
#include "numbertext.h"

#include <cmath>

namespace sim {

bool acceptable(const RecordingSetup &r)
{
    const int m = r.intervalMinutes;
    return r.type >= 0 && r.type <= 2 && (m == 1 || m == 2 || m == 5 || m == 15) &&
           (r.minMaxFlag == 0 || r.minMaxFlag == 3) && r.harmonics >= 0 && r.harmonics <= 2 &&
           r.serviceType >= 0 && r.serviceType <= 9 && (r.frequency == 0 || r.frequency == 1) && r.range >= 0 &&
           r.range <= 7 && r.ctRatio >= 1 && r.ctRatio <= 32767 && r.phaseOffset >= -360 && r.phaseOffset <= 360;
}

bool acceptableFactor(int thousandths)
{
    return thousandths >= 900 && thousandths <= 1100;
}

float firmwareNumber(const QString &firmware)
{
    return static_cast<float>(conv::numericValue(firmware));
}

int wordOffset(const QString &firmware)
{
    // The version is read as a number from the text: "3.35" gives 3 words, "3.0" gives 0.
    return 3.1f <= firmwareNumber(firmware) ? 3 : 0;
}

bool clampRanges(const QString &firmware)
{
    const float version = firmwareNumber(firmware);
    // Hundredths come from rounding, which absorbs float error: "3.35" gives 335, odd, so clamp
    // ranges; "3.34" gives 334, even, so milliamp ranges.
    return version >= 3.3f && std::lround(version * 100.0) % 2 == 1;
}

int configurationLines(const QString &firmware)
{
    return firmwareNumber(firmware) >= 3.3f ? 12 : 11;
}

UnitSettings defaultSettings(quint64 seed, UnitTime now, const QString &firmware)
{
    UnitSettings s;
    s.seed = seed;
    s.firmware = firmware;
    // The identity runs from 10001 (remainder 0) to 99999 (remainder 89998).
    s.identity = QString::number(10001 + static_cast<int>(noiseBits(seed, 1, 0) % 89999));
    s.note = QStringLiteral("Main service panel");
    // The capture reads the stored ratio divided by 10 on milliamp units.
    s.setup.ctRatio = clampRanges(firmware) ? 1 : 10;
    s.clock = now;
    // Memory held is 72 to 91 hours.
    const qint64 hours = 72 + static_cast<qint64>(noiseBits(seed, 2, 0) % 20);
    // The start is cut to a whole minute, so recording intervals line up with minute boundaries.
    s.recordingStart = (now - hours * 3600 * kMsPerSecond) / kMsPerMinute * kMsPerMinute;
    s.minMaxReset = s.recordingStart;
    s.blinkReset = s.recordingStart;
    s.loadAmps = 150.0 + static_cast<double>(noiseBits(seed, 3, 0) % 60);
    s.voltageHarmonics = {{3, 1.5}, {5, 3.0}, {7, 1.5}, {9, 0.5}, {11, 0.8}, {13, 0.5}};
    s.currentHarmonics = {{3, 12.0}, {5, 8.0}, {7, 5.0}, {9, 2.0}, {11, 2.5}, {13, 1.5}};
    return s;
}

}  // namespace sim
