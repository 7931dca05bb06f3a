#pragma once

// What the harmonics window draws, in twips (1440 per inch, y growing
// downwards), worked out apart from any painter: the bar chart of a spectrum
// with its limit marks, and the waveform drawings. The windows paint these on
// a screen, a printer or an image.

#include "harmonicanalysis.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace harmonics {

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb &) const = default;
};

namespace colour {
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb lightRed{255, 0, 0};
inline constexpr Rgb orange{192, 128, 0};
inline constexpr Rgb lightGrey{192, 192, 192};
inline constexpr Rgb grey{128, 128, 128};
inline constexpr Rgb lightYellow{255, 255, 0};
inline constexpr Rgb lightGreen{0, 255, 0};
inline constexpr Rgb lightCyan{0, 255, 255};
}  // namespace colour

struct ColouredLine {
    QLineF line;
    Rgb colour;
    bool dashed = false;
};

struct ChartText {
    QString text;
    QPointF at;  // top left, or top centre when centred
    Rgb colour;
    bool centred = false;
};

struct Bar {
    int harmonic = 0;
    QRectF box;
    Rgb colour;
};

// Bar chart surface: black, 4440 x 2900 twips.
inline constexpr QSizeF kBarChartSize{4440, 2900};

struct BarChart {
    QList<ColouredLine> lines;  // axes, ticks, limit marks, in drawing order
    QList<Bar> bars;            // harmonics 2 to 37
    QList<ChartText> texts;     // axis numbers, the tallest bar's value, legend
};

// The bars of harmonics 2 to 37, the tallest 2000 twips high; with
// `voltageLimits`, the EN 50160 marks over each bar and the IEEE 519 line,
// and a mark at the top for a limit above the chart's scale.
// A spectrum without signal has the axes and "no signal" only.
BarChart barChart(const HarmonicSpectrum &spectrum, bool voltageLimits);

// Waveform surface: grey, 3960 x 2460 twips.
inline constexpr QSizeF kWaveformSize{3960, 2460};

// The first i from 1 to 127 with x(i) >= 0 and x(i - 1) < 0; `none` when the
// waveform never rises through zero.
int fRisingZeroCrossing(const CycleBuffer &x, int none);

struct Waveforms {
    QList<ColouredLine> lines;  // axes first, then the curves
};

// One cycle of the analysed channel from its rising zero crossing, in light
// green, peak at 1200 twips from the axis.
Waveforms singleWaveform(const CycleBuffer &x);
// Voltage (light green, peak 1200), current (light cyan, 1050) and their
// product (light grey, 900) from the voltage's rising zero crossing.
Waveforms powerWaveforms(const CycleBuffer &voltage, const CycleBuffer &current, const CycleBuffer &product);

}  // namespace harmonics
