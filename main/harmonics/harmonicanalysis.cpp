/*
 * Turns one channel of a capture file into a harmonic spectrum and the window's texts.
 * zRunHarmonics reads the file. zLoadChannel picks the channel through fChannelPosition, sums its
 * squares for the rms basis and leaves centred samples with their peak in the last CycleBuffer
 * element. zHarmCalc turns those samples into Fourier coefficients and magnitudes relative to the
 * fundamental. harmonicTexts then scales the rms basis to volts or amperes with voltageScale or
 * currentRangeDivisor and builds the table.
 */
#include "harmonicanalysis.h"

#include "numbertext.h"

#include <algorithm>
#include <cmath>

namespace harmonics {

double Log10(double x)
{
    // A change of base. An x of 0 gives minus infinity, which zHarmCalc floors at -99.999 dB.
    return std::log(x) / std::log(10.0);
}

QString fmat(double value, QStringView pattern, int width)
{
    return conv::padLeft(conv::formatNumber(value, pattern), width);
}

QString serviceCaption(int serviceType)
{
    // Code 7 has no case of its own, so it and any unlisted code take the default caption.
    switch (serviceType) {
    case 0: return QStringLiteral("120 Volt Single Phase");
    case 1: return QStringLiteral("120/240 Volt Single Phase");
    case 2: return QStringLiteral("120/208 Volt 3 Phase Y");
    case 3: return QStringLiteral("139/240 Volt 3 Phase Y");
    case 4: return QStringLiteral("240 Volt 3 Wire Delta");
    case 5: return QStringLiteral("240 Volt 4 Wire Delta");
    case 6: return QStringLiteral("277/480 Volt 3 Phase Y");
    case 8: return QStringLiteral("480 Volt 4 Wire Delta");
    default: return QStringLiteral("480 Volt 3 Wire Delta");
    }
}

double voltageScale(int serviceType, QChar phase)
{
    const bool phaseC = phase == QLatin1Char('C');
    // Only codes 5 and 8 give phase C a scale of its own. Code 7 and any unlisted code take the
    // default.
    switch (serviceType) {
    case 0: case 1: case 2: return 0.137697;
    case 3: return 0.158881;
    case 4: return 0.238861;
    case 5: return phaseC ? 0.274317 : 0.137697;
    case 6: return 0.319206;
    case 8: return phaseC ? 0.474495 : 0.238861;
    default: return 0.548635;
    }
}

double currentRangeDivisor(int currentRange)
{
    // Only the listed ranges have divisors; any other range, zero included, uses the last one.
    switch (currentRange) {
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

int fChannelPosition(const QString &key)
{
    // Positions 1, 4, 7, 10, 13 and 16 alternate voltage and current for phases A, B and C. A 'P'
    // key reads its phase's voltage field, and "VA", "PA" and any unknown key fall through to 1.
    if (key == QLatin1String("IA")) return 4;
    if (key == QLatin1String("VB") || key == QLatin1String("PB")) return 7;
    if (key == QLatin1String("IB")) return 10;
    if (key == QLatin1String("VC") || key == QLatin1String("PC")) return 13;
    if (key == QLatin1String("IC")) return 16;
    if (key == QLatin1String("IN")) return 0;
    return 1;
}

void zRemoveMean(CycleBuffer &buffer)
{
    double mean = 0.0;
    // The mean covers the 128 samples only; element 128 is then overwritten with the peak of the
    // centred samples. For example, samples swinging from 10 to 30 become -10 to 10 with a peak of
    // 10.
    for (int i = 0; i < kCaptureSamples; ++i) mean += buffer[i];
    mean /= kCaptureSamples;
    double peak = 0.0;
    for (int i = 0; i < kCaptureSamples; ++i) {
        buffer[i] -= mean;
        peak = std::max(peak, std::fabs(buffer[i]));
    }
    buffer[kPeak] = peak;
}

double zLoadChannel(const CaptureFile &capture, const QString &key, CycleBuffer &analysed)
{
    const int position = fChannelPosition(key);
    // readCaptureFile checked every field.
    const auto field = [](const QString &line, int at) { return static_cast<double>(*fDecodeField(line, at)); };
    double sumOfSquares = 0.0;
    for (int i = 0; i < kCaptureSamples; ++i) {
        const QString &line = capture.samples[i];
        // Position 0 is the neutral: the sum of the IC, IB and IA fields of each sample line.
        const double x = position == 0 ? field(line, 16) + field(line, 10) + field(line, 4) : field(line, position);
        analysed[i] = x;
        // The squares are taken of the raw samples, so an offset adds to the rms basis. The sum is
        // not divided by the sample count, and the volt and ampere scales apply to its root
        // directly.
        sumOfSquares += x * x;
    }
    zRemoveMean(analysed);
    return std::sqrt(sumOfSquares);
}

HarmonicSpectrum zHarmCalc(const CycleBuffer &analysed)
{
    HarmonicSpectrum s;
    // Samples are divided by the peak, so coefficients are fractions of the full swing. A zero
    // peak, as on a flat channel, divides by 1 instead.
    const double scale = analysed[kPeak] == 0.0 ? 1.0 : analysed[kPeak];
    const double twoPi = 8.0 * std::atan(1.0);
    double k = 1.0;
    double distortion = 0.0;
    for (int h = 1; h <= kHarmonics; ++h) {
        double sine = 0.0;
        double cosine = 0.0;
        for (int i = 0; i < kCaptureSamples; ++i) {
            // Harmonic h turns h full cycles over the 128 samples.
            const double angle = twoPi * h * i / kCaptureSamples;
            sine += std::sin(angle) * analysed[i] / scale;
            cosine += std::cos(angle) * analysed[i] / scale;
        }
        // Twice the mean of the products is each component's amplitude; a sine at the peak gives
        // a[1] = 1.
        s.a[h] = sine / kCaptureSamples * 2;
        s.b[h] = cosine / kCaptureSamples * 2;
        // In sample steps, before the guard below makes a flat channel's fundamental 1.
        if (h == 1) s.noSignal = scale * std::hypot(s.a[1], s.b[1]) < kNoiseFloorSteps;
        if (s.b[h] == 0.0) s.b[h] = 1.0;
        s.m[h] = std::sqrt(s.a[h] * s.a[h] + s.b[h] * s.b[h]);
        if (h == 1) {
            // k is fixed at h = 1 and rescales each later harmonic to a share of the fundamental.
            // A 5th of 0.04 against a fundamental of 0.8 becomes 0.05.
            k = 1.0 / s.m[1];
            s.m[1] = 1.0;
        } else {
            s.m[h] = k * s.m[h];
            distortion += s.m[h] * s.m[h];
        }
        // For example, m = 0.05 gives about -26.021 dB, and the fundamental gives 0 dB.
        s.decibels[h] = std::max(20.0 * Log10(s.m[h]), -99.999);
    }
    // m[1] is 1 here, so the THD is the root of the summed squares of harmonics 2 to 37. A 5th of
    // 0.04 and a 7th of 0.03 give 0.05, shown as 5.000%.
    s.thd = std::sqrt(distortion) / s.m[1];
    return s;
}

QString tableHeading()
{
    return QStringLiteral("Harmonic      Content      Decibels");
}

QString tableLine(int harmonic, double magnitude, double decibels)
{
    // Fields of 3, 2, 7, 8, 7 and 8 characters make the 35. Harmonic 5 at 0.05 reads 5.000% and
    // -26.021.
    return QStringLiteral("   ") + fmat(harmonic, u"##", 2) + QStringLiteral("       ") +
           fmat(100.0 * magnitude, u"##0.000", 8) + QStringLiteral("%      ") + fmat(decibels, u"##0.000", 8);
}

QStringList noSignalLines()
{
    return {QStringLiteral("no signal"), QStringLiteral("The fundamental is below the noise"),
            QStringLiteral("floor of %1 sample steps.").arg(kNoiseFloorSteps)};
}

HarmonicTexts harmonicTexts(const HarmonicSpectrum &spectrum, const CaptureHeader &header, QChar mode, QChar phase,
                            double rmsBasis)
{
    HarmonicTexts t;
    t.location = header.location;
    t.connection = serviceCaption(header.serviceType);
    // Any mode other than 'V' or 'I' leaves the phase text empty.
    if (mode == QLatin1Char('V')) {
        // Volts are the rms basis times the service's scale for this phase.
        const double volts = rmsBasis * voltageScale(header.serviceType, phase);
        t.phase = QStringLiteral("Voltage  Phase ") + phase + QStringLiteral(" = ") + conv::formatNumber(volts, u"####0.0");
    } else if (mode == QLatin1Char('I')) {
        // The harmonic analysis reads a CT ratio of 0 as 1.
        const int ctRatio = header.ctRatio == 0 ? 1 : header.ctRatio;
        // Amperes are the rms basis times 10 and the CT ratio, divided by the current range's
        // divisor.
        const double amps = rmsBasis * 10.0 * ctRatio / currentRangeDivisor(header.currentRange);
        t.phase = QStringLiteral("Current  Phase ") + phase + QStringLiteral(" = ") + conv::formatNumber(amps, u"####0.000");
    }
    t.date = header.date;
    t.time = header.time;
    t.table << tableHeading() << QString();
    // A channel without signal keeps its rms text but gets no harmonic lines and no THD figure.
    if (spectrum.noSignal) {
        t.table << noSignalLines();
        t.thd = QStringLiteral("Total Harmonic Distortion = no signal");
        return t;
    }
    for (int h = 1; h <= kHarmonics; ++h) t.table << tableLine(h, spectrum.m[h], spectrum.decibels[h]);
    t.thd = QStringLiteral("Total Harmonic Distortion = ") + fmat(100.0 * spectrum.thd, u"#0.000", 6) + QLatin1Char('%');
    return t;
}

std::optional<HarmonicRun> zRunHarmonics(const QString &path, QChar mode, QChar phase, QString *problem)
{
    const auto capture = readCaptureFile(path, problem);
    // When the file cannot be read, nothing is analysed and the reason comes back through problem.
    if (!capture) return std::nullopt;
    HarmonicRun run;
    run.header = capture->header;
    // The key joins mode and phase; 'I' and 'N' give "IN", the summed neutral. The run keeps the
    // centred samples in analysed.
    const double rmsBasis = zLoadChannel(*capture, QString(mode) + phase, run.analysed);
    run.spectrum = zHarmCalc(run.analysed);
    run.texts = harmonicTexts(run.spectrum, run.header, mode, phase, rmsBasis);
    return run;
}

}  // namespace harmonics
