/*
 * Works out one phase's power from a capture. zRunPower reads the file, zLoadPhase picks the
 * phase's voltage and current fields, and fPhaseShift and zPhaseAdjust delay the current. The same
 * shifted current then feeds both zPowerCalc and zPowerWaveforms. Each CycleBuffer holds 128
 * samples, with the peak magnitude in the kPeak element, which the shift keeps in place.
 */
#include "powercalc.h"

#include "numbertext.h"
#include "rounding.h"

#include <algorithm>
#include <cmath>

namespace harmonics {

namespace {

constexpr int kQuarterCycle = kCaptureSamples / 4;

// These are the voltage's field positions for each phase; the current sits three fields further on
// (4, 10, 16). Any character other than B or C reads phase A.
int fVoltagePosition(QChar phase)
{
    if (phase == QLatin1Char('B')) return 7;
    if (phase == QLatin1Char('C')) return 13;
    return 1;
}

QString fValue(double value)
{
    return fmat(value, u"###0.0", 6);
}

}  // namespace

QStringList phaseAngleEntries()
{
    return {"0", "30", "60", "90", "120", "150", "180", "210", "240", "270", "300", "330"};
}

QStringList phaseOffsetEntries()
{
    return {"0 deg", "6 deg", "11 deg"};
}

int fPhaseShift(const QString &angleEntry, int offsetIndex)
{
    // The third entry reads 11 but has always applied 8.
    static const int kOffsets[] = {0, 6, 8};
    const int offset = offsetIndex >= 0 && offsetIndex < 3 ? kOffsets[offsetIndex] : 0;
    const double degrees = conv::numericValue(angleEntry) + offset;
    // For example, "90" with the second offset gives 96 x 128 / 360 = 34.13, so a shift of 34
    // samples; a failed conversion gives no shift.
    const int shift = conv::toInt32(degrees * kCaptureSamples / 360.0).value_or(0);
    // Folds any count into 0 to 127, so a negative angle delays instead of advancing: -32 becomes
    // 96.
    return ((shift % kCaptureSamples) + kCaptureSamples) % kCaptureSamples;
}

CycleBuffer zPhaseAdjust(const CycleBuffer &raw, int shift)
{
    CycleBuffer shifted{};
    // The shift must lie in 0 to 127 for this index to be valid; fPhaseShift returns values in
    // that range.
    for (int i = 0; i < kCaptureSamples; ++i) shifted[(i + shift) % kCaptureSamples] = raw[i];
    shifted[kPeak] = raw[kPeak];
    return shifted;
}

PhaseWaveforms zLoadPhase(const CaptureFile &capture, QChar phase)
{
    PhaseWaveforms w;
    const int position = fVoltagePosition(phase);
    for (int i = 0; i < kCaptureSamples; ++i) {
        w.voltage[i] = *fDecodeField(capture.samples[i], position);
        w.current[i] = *fDecodeField(capture.samples[i], position + 3);
        // The peak element starts at 0 from PhaseWaveforms' initialiser and grows to the largest
        // magnitude seen.
        w.voltage[kPeak] = std::max(w.voltage[kPeak], std::fabs(w.voltage[i]));
        w.current[kPeak] = std::max(w.current[kPeak], std::fabs(w.current[i]));
    }
    return w;
}

PowerResult zPowerCalc(const CycleBuffer &voltage, const CycleBuffer &shifted, const CaptureHeader &header, QChar phase)
{
    PowerResult r;
    const double voltageFactor = voltageScale(header.serviceType, phase);
    const double currentFactor = header.ctRatio * 10.0 / currentRangeDivisor(header.currentRange);
    double sv = 0.0, sc = 0.0, sp = 0.0, sq = 0.0;
    for (int i = 0; i < kCaptureSamples; ++i) {
        // The sums run over the 128 samples alone, which leaves kPeak out of every product.
        sv += voltage[i] * voltage[i];
        sc += shifted[i] * shifted[i];
        sp += voltage[i] * shifted[i];
        // The current a quarter cycle later.
        sq += voltage[i] * shifted[(i + kQuarterCycle) % kCaptureSamples];
    }
    r.volts = voltageFactor * std::sqrt(sv);
    r.amps = currentFactor * std::sqrt(sc);
    const double k = voltageFactor * currentFactor / 1000.0;
    r.kVA = r.volts * r.amps / 1000.0;
    r.kW = sp * k;
    r.kVAr = sq * k;
    if (sp != 0.0) {
        // atan keeps the angle within -90 to 90 degrees, so the power factor is never negative: sp
        // = sq gives 45 degrees and 70.7 %.
        const double radians = std::atan(sq / sp);
        // The constant the reports have always been computed with.
        r.angle = radians * 180.0 / 3.141593;
        r.powerFactor = std::cos(radians) * 100.0;
    } else if (sq != 0.0) {
        // No active power but reactive power: the current is a quarter cycle
        // off the voltage, not in phase with it.
        r.angle = sq > 0.0 ? 90.0 : -90.0;
    }
    r.report << QString() << QStringLiteral("Voltage      = ") + fValue(r.volts) + QStringLiteral(" Volts")
             << QStringLiteral("Current      = ") + fValue(r.amps) + QStringLiteral(" Amps")
             << QStringLiteral("kVA          = ") + fValue(r.kVA) << QStringLiteral("kW           = ") + fValue(r.kW)
             << QStringLiteral("kVAr         = ") + fValue(r.kVAr)
             << QStringLiteral("Phase Angle  = ") + fValue(r.angle) + QChar(0x00B0)
             << QStringLiteral("Power Factor = ") + fValue(r.powerFactor) + QLatin1Char('%');
    return r;
}

PowerWaveforms zPowerWaveforms(const PhaseWaveforms &raw, CycleBuffer shiftedCurrent)
{
    PowerWaveforms w;
    w.voltage = raw.voltage;
    for (int i = 0; i < kCaptureSamples; ++i) w.product[i] = raw.voltage[i] * raw.current[i];
    // The product is formed before the means are removed, so it keeps the captured offsets.
    zRemoveMean(w.voltage);
    w.current = shiftedCurrent;
    zRemoveMean(w.current);
    double peak = 0.0;
    for (int i = 0; i < kCaptureSamples; ++i) peak = std::max(peak, std::fabs(w.product[i]));
    w.product[kPeak] = peak;
    return w;
}

QString powerPhaseCaption(QChar phase)
{
    return QStringLiteral("Voltage and Current  Phase ") + phase;
}

std::optional<PowerRun> zRunPower(const QString &path, QChar phase, const QString &angleEntry, int offsetIndex,
                                  QString *problem)
{
    const auto capture = readCaptureFile(path, problem);
    if (!capture) return std::nullopt;
    const PhaseWaveforms raw = zLoadPhase(*capture, phase);
    const CycleBuffer shifted = zPhaseAdjust(raw.current, fPhaseShift(angleEntry, offsetIndex));
    return PowerRun{capture->header, zPowerCalc(raw.voltage, shifted, capture->header, phase),
                    zPowerWaveforms(raw, shifted)};
}

}  // namespace harmonics
