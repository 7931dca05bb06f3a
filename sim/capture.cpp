/*
 * Builds the simulated unit's two waveform replies from one moment's rms values. Each phase with
 * voltage gets a synthetic cycle from waveform, whose harmonic phases come from noise01 and so
 * stay fixed per seed. quantised then scales the cycle to whole-number samples for the "hm" text.
 * transientFrame skips waveforms and packs squared rms ratios into bytes. voltageScale, rangeAmps
 * and captureCtRatio supply the per-channel factors that both replies share.
 */
#include "capture.h"

#include "noise.h"
#include "rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

constexpr int kSamples = 128;
constexpr double kDegree = std::numbers::pi / 180.0;

// Any amps value not listed, such as the 1000 that rangeAmps returns for an unknown index, takes
// the last divisor.
double currentDivisor(int amps)
{
    switch (amps) {
    case 5: return 1544.03;
    case 10: return 775.042;
    case 25: return 308.806;
    case 50: return 157.43;
    case 100: return 76.8174;
    case 250: return 30.7269;
    case 500: return 15.3635;
    default: return 7.83236;
    }
}

// One cycle of a fundamental at `degrees` with its harmonics, peak 1 for the
// fundamental. Harmonic phases are fixed per unit.
std::array<double, kSamples> waveform(double degrees, const QList<Harmonic> &harmonics, quint64 seed, quint64 stream)
{
    std::array<double, kSamples> w{};
    for (int i = 0; i < kSamples; ++i) {
        // The fundamental's phase offset moves the whole cycle; each harmonic is taken at `order`
        // times this same angle.
        const double x = 2.0 * std::numbers::pi * i / kSamples + degrees * kDegree;
        w[i] = std::sin(x);
        for (const Harmonic &h : harmonics)
            w[i] += h.percent / 100.0 *
                    std::sin(h.order * x + 2.0 * std::numbers::pi * noise01(seed, stream, h.order));
    }
    return w;
}

// Samples whose root of the sum of squares comes as near `target` as whole
// numbers from -127 to 127 allow.
std::array<int, kSamples> quantised(const std::array<double, kSamples> &w, double target)
{
    std::array<int, kSamples> q{};
    double energy = 0.0;
    for (double x : w) energy += x * x;
    // A zero or negative target, or an all-zero waveform, yields 128 zero samples.
    if (target <= 0 || energy <= 0) return q;
    // The first gain would be exact without rounding. For example, energy 64 and target 50 give a
    // gain of 50/8 = 6.25.
    double gain = target / std::sqrt(energy);
    // Rounding and clamping to ±127 shift the sum of squares, so four passes each rescale the gain
    // by target over the measured root.
    for (int pass = 0; pass < 4; ++pass) {
        double sum = 0.0;
        for (int i = 0; i < kSamples; ++i) {
            q[i] = std::clamp(conv::toInt32(w[i] * gain).value_or(0), -127, 127);
            sum += static_cast<double>(q[i]) * q[i];
        }
        if (sum <= 0) break;
        gain *= target / std::sqrt(sum);
    }
    return q;
}

QString field(int sample)
{
    // Sign and magnitude: 5 becomes 0x85 ("85"), -5 becomes 0x05 ("05"), and 0 becomes "80".
    const int byte = sample >= 0 ? 0x80 | sample : -sample;
    return QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

quint16 squaredWord(double ratio)
{
    // The squared ratio is rounded and held to 0–65535; a ratio of 300 gives 90000, which is
    // stored as 65535.
    return static_cast<quint16>(std::clamp(std::llround(ratio * ratio), 0LL, 65535LL));
}

}  // namespace

double voltageScale(int serviceType, int phase)
{
    switch (serviceType) {
    case 0: case 1: case 2: return 0.137697;
    case 3: return 0.158881;
    case 4: return 0.238861;
    case 5: return phase == 2 ? 0.274317 : 0.137697;
    case 6: return 0.319206;
    case 8: return phase == 2 ? 0.474495 : 0.238861;
    default: return 0.548635;
    }
}

int rangeAmps(int range)
{
    static const int amps[] = {5, 10, 25, 50, 100, 250, 500};
    // Indexes 0 to 6 map to the table; any other index, negative ones included, reads as 1000 A.
    return range >= 0 && range < 7 ? amps[range] : 1000;
}

int captureCtRatio(const QString &firmware, int storedRatio)
{
    // When clampRanges is false, the stored ratio is divided by ten and converted. A failed
    // conversion, or a zero result, becomes 1.
    const int ratio = clampRanges(firmware) ? storedRatio : conv::toInt16(storedRatio / 10.0).value_or(0);
    return ratio == 0 ? 1 : ratio;
}

QStringList harmonicCapture(const Instant &now, const CaptureSetup &setup)
{
    const ServiceType &type = serviceType(setup.serviceType);
    const double currentScale =
        10.0 * captureCtRatio(setup.firmware, setup.ctRatio) / currentDivisor(rangeAmps(setup.range));
    std::array<std::array<int, kSamples>, 6> channels{};
    for (int p = 0; p < 3; ++p) {
        // A phase without voltage keeps both its voltage and its current channel at zero.
        if (now.volts[p] == 0) continue;
        const double position = type.position[p];
        channels[2 * p] = quantised(waveform(position, setup.voltageHarmonics, setup.seed, 400),
                                    now.volts[p] / voltageScale(setup.serviceType, p));
        // The current waveform sits `angle` degrees behind the voltage. Streams 400 and 401 keep
        // the voltage and current harmonic phases independent.
        channels[2 * p + 1] = quantised(waveform(position - now.angle[p], setup.currentHarmonics, setup.seed, 401),
                                        now.amps[p] / currentScale);
    }
    QStringList lines;
    for (int i = 0; i < kSamples; ++i) {
        QStringList fields;
        for (const auto &channel : channels) fields << field(channel[i]);
        lines << fields.join(QLatin1Char(' '));
    }
    return lines;
}

QByteArray transientFrame(const Instant &now, const CaptureSetup &setup)
{
    // For example, range 0 (5 A) gives 5 × 0.00533 = 0.02665 A per unit.
    const double ampsPerUnit = rangeAmps(setup.range) * 0.00533;
    QByteArray frame;
    for (int p = 0; p < 3; ++p) {
        const quint16 v = squaredWord(now.volts[p] / (4.0 * voltageScale(setup.serviceType, p)));
        const quint16 i = squaredWord(now.amps[p] / ampsPerUnit);
        // Each phase adds four bytes, voltage word then current word, with the high byte first.
        frame += static_cast<char>(v >> 8);
        frame += static_cast<char>(v & 0xFF);
        frame += static_cast<char>(i >> 8);
        frame += static_cast<char>(i & 0xFF);
    }
    return frame;
}

}  // namespace sim
