#pragma once

// One channel of a harmonic capture as a spectrum: harmonics 1 to 37 relative
// to the fundamental, in percent and decibels, the total harmonic distortion
// and the channel's rms value in volts or amperes, with the texts the
// harmonics window shows. All arithmetic in double precision.

#include "capturefile.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace harmonics {

inline constexpr int kHarmonics = 37;

// Samples 0 to 127 of one cycle; element 128 is the peak used as the scale.
using CycleBuffer = std::array<double, kCaptureSamples + 1>;
inline constexpr int kPeak = kCaptureSamples;

// The noise floor of the fundamental: its peak in sample steps (a sample
// holds 0 to 127 steps either way). Below 2 steps, rounding to whole steps
// alone is half the fundamental or more, so a harmonic's share of it says
// nothing. A no-load current channel or an unused phase reads 0 or flickers
// by a step and stays under it. It is about 2 % of a current range (a range
// is about 96 steps peak) and about 2 V on a 120 V service.
inline constexpr double kNoiseFloorSteps = 2.0;

struct HarmonicSpectrum {
    // Index 0 unused.
    std::array<double, kHarmonics + 1> a{};  // sine coefficients
    std::array<double, kHarmonics + 1> b{};  // cosine coefficients
    std::array<double, kHarmonics + 1> m{};  // magnitude relative to the fundamental
    std::array<double, kHarmonics + 1> decibels{};  // 20 log10 m, floored at -99.999
    double thd = 0.0;
    // The fundamental is below the noise floor: the magnitudes and the THD
    // are noise, and nothing shows or compares them.
    bool noSignal = false;
};

// The natural logarithm of x over that of 10.
double Log10(double x);
// The value in a numeric pattern ("##0.000"), padded on the left with blanks
// to `width`; a longer text is returned whole.
QString fmat(double value, QStringView pattern, int width);

// "120/208 Volt 3 Phase Y" ... for the service type code.
QString serviceCaption(int serviceType);
// Volts per unit of a voltage channel, by service type and phase letter.
double voltageScale(int serviceType, QChar phase);
// Amperes per unit of a current channel come from the range's divisor.
double currentRangeDivisor(int currentRange);

// The 1-based field position of the channel a key ("VA", "IB", "PC" ...)
// analyses; 0 for "IN", the neutral current (the sum of the three phase
// currents). Keys not listed analyse voltage A.
int fChannelPosition(const QString &key);

// Subtracts the mean of samples 0 to 127 and puts the largest remaining
// magnitude in element 128.
void zRemoveMean(CycleBuffer &buffer);

// Loads the key's channel: the samples, their mean removed, and the peak
// magnitude in element 128. Returns the rms basis, the root of the sum of
// the squares taken before the mean was removed.
double zLoadChannel(const CaptureFile &capture, const QString &key, CycleBuffer &analysed);

// The discrete Fourier transform of one cycle, harmonic by harmonic. A zero
// scale counts as 1 and a zero cosine coefficient as 1.0, so a flat channel
// would give every harmonic at 100 % and a THD of 600 %: it is marked as
// having no signal, as is any channel whose fundamental is below the noise
// floor.
HarmonicSpectrum zHarmCalc(const CycleBuffer &analysed);

// "Harmonic      Content      Decibels" and a harmonic's 35-character line.
QString tableHeading();
QString tableLine(int harmonic, double magnitude, double decibels);
// What the table and the report hold in place of the harmonic lines of a
// channel without signal: "no signal" and why.
QStringList noSignalLines();

// The window's texts after an analysis.
struct HarmonicTexts {
    QString location;
    QString connection;
    QString phase;  // "Voltage  Phase A = ..." or "Current  Phase A = ..."
    QString date;
    QString time;
    QString thd;    // "Total Harmonic Distortion = ..."
    QStringList table;  // heading, an empty line, 37 harmonic lines (or noSignalLines())
};
// `mode` is 'V' or 'I'; `rmsBasis` as zLoadChannel returned it.
HarmonicTexts harmonicTexts(const HarmonicSpectrum &spectrum, const CaptureHeader &header, QChar mode, QChar phase,
                            double rmsBasis);

// One voltage ('V') or current ('I') analysis of a capture file.
struct HarmonicRun {
    CaptureHeader header;
    CycleBuffer analysed{};
    HarmonicSpectrum spectrum;
    HarmonicTexts texts;
};
// Nothing, with the reason in `problem`, when the file cannot be read.
std::optional<HarmonicRun> zRunHarmonics(const QString &path, QChar mode, QChar phase, QString *problem);

}  // namespace harmonics
