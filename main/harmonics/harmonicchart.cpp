/*
 * Lays out the harmonic bar chart and the waveform plots as coloured lines, rectangles and texts
 * in a fixed space whose y grows downward. Bars stand on y 2220 and rise by up to 2000; waveforms
 * centre on y 1230. barChart scales every bar to the largest of harmonics 2 to 37 and, for
 * voltage, adds EN 50160 and IEEE 519 marks on the same scale. singleWaveform and powerWaveforms
 * start their curves at a rising zero crossing.
 */
#include "harmonicchart.h"

#include "harmoniclimits.h"
#include "numbertext.h"

namespace harmonics {

namespace {

constexpr double kAxisX = 60;
constexpr double kBaseY = 2220;
constexpr double kTopY = 30;
constexpr double kTallest = 2000;
constexpr double kMidY = 1230;
constexpr double kEndX = 3900;
constexpr double kWaveBottom = 2430;

Rgb fBarColour(int h)
{
    // Multiples of 3 are light red, other odd harmonics orange and other even ones light grey: 9
    // is red, 5 orange and 4 grey.
    if (h % 3 == 0) return colour::lightRed;
    return h % 2 != 0 ? colour::orange : colour::lightGrey;
}

// The height of `percent` on a chart whose tallest bar is `largest` (relative).
double fLimitY(double percent, double largest)
{
    // Uses the bars' scale. With a largest of 0.04, a 1.5% limit sits at 2220 - 2000 × 0.015 /
    // 0.04 = 1470, and a 6% limit at -780, above the chart top.
    return kBaseY - kTallest * (percent / 100.0) / largest;
}

// A limit at height y from x0 to x1; one above the scale is a caret at the
// top of the chart, over `caretX`.
void zAddLimitMark(BarChart &chart, double x0, double x1, double caretX, double y, Rgb colour, bool dashed)
{
    // A limit inside the chart is a horizontal segment. One above kTopY becomes a ^ of two
    // strokes, 45 wide and 60 high, peaking at the top.
    if (y >= kTopY) {
        chart.lines << ColouredLine{{x0, y, x1, y}, colour, dashed};
        return;
    }
    chart.lines << ColouredLine{{caretX - 45, kTopY + 60, caretX, kTopY}, colour, false}
                << ColouredLine{{caretX, kTopY, caretX + 45, kTopY + 60}, colour, false};
}

QList<ColouredLine> fAxes(Rgb colour)
{
    // A vertical axis down to the waveform bottom, and a horizontal one along the midline drawn
    // from right to left.
    return {{{kAxisX, kTopY, kAxisX, kWaveBottom}, colour, false}, {{kEndX, kMidY, kAxisX, kMidY}, colour, false}};
}

void zAddCurve(QList<ColouredLine> &lines, const CycleBuffer &x, int start, double amplitude, Rgb colour)
{
    // Each curve is scaled by its own peak, so amplitude alone sets its height on screen; a zero
    // peak counts as 1.
    const double peak = x[kPeak] == 0.0 ? 1.0 : x[kPeak];
    const auto y = [&](double v) { return kMidY - amplitude * v / peak; };
    int s = start;
    // Draws 127 segments from sample start, wrapping from 127 to 0. A start of 128 first draws 127
    // to 0 and then 0 to 126; a start of 0 never wraps.
    for (int k = 1; k < kCaptureSamples; ++k) {
        const int n = s + 1;
        const int from = n < kCaptureSamples ? s : kCaptureSamples - 1;
        const int to = n < kCaptureSamples ? n : 0;
        // Segment k spans x 30k+30 to 30k+60, so the curve runs from x 60 to 3870.
        lines << ColouredLine{{30.0 * k + 30, y(x[from]), 30.0 * k + 60, y(x[to])}, colour, false};
        s = to;
    }
}

}  // namespace

BarChart barChart(const HarmonicSpectrum &spectrum, bool voltageLimits)
{
    BarChart chart;
    const QLineF vertical(kAxisX, kTopY, kAxisX, kBaseY);
    const QLineF horizontal(kAxisX, kBaseY, 3660, kBaseY);
    chart.lines << ColouredLine{vertical, colour::black} << ColouredLine{horizontal, colour::black};
    if (spectrum.noSignal) {
        // No bars, no tallest value and no limits: noise would fill the chart.
        chart.lines << ColouredLine{vertical, colour::white} << ColouredLine{horizontal, colour::white};
        chart.texts << ChartText{QStringLiteral("no signal"), {(kAxisX + 3660) / 2, kBaseY / 2}, colour::white, true};
        return chart;
    }

    double largest = 0.0;
    int tallest = 0;
    // Only harmonics 2 to 37 compete; the fundamental is set to 1 and would dwarf the rest.
    for (int h = 2; h <= kHarmonics; ++h)
        if (spectrum.m[h] > largest) {
            largest = spectrum.m[h];
            tallest = h;
        }
    // With every harmonic at zero there is no scale; 1 avoids a division by zero and the bars stay
    // flat.
    if (largest == 0.0) largest = 1.0;
    for (int h = 2; h <= kHarmonics; ++h) {
        // The tallest bar reaches y 220. Bar h is 60 wide from x 90h+60, so harmonic 2 spans 240
        // to 300 and 37 spans 3390 to 3450.
        const double top = kBaseY - kTallest * spectrum.m[h] / largest;
        chart.bars << Bar{h, QRectF(QPointF(90.0 * h + 60, top), QPointF(90.0 * h + 120, kBaseY)), fBarColour(h)};
    }

    chart.lines << ColouredLine{vertical, colour::white} << ColouredLine{horizontal, colour::white};
    // Every third harmonic gets a label and a tick at its bar's centre, 90g+90.
    for (int g = 3; g <= 36; g += 3) {
        const double x = 90.0 * g + 90;
        chart.texts << ChartText{QString::number(g), {x, 2250}, colour::white, true};
        chart.lines << ColouredLine{{x, kBaseY, x, 2265}, colour::white};
    }
    // The tallest bar's value in percent is written at the top, just right of that bar.
    chart.texts << ChartText{QStringLiteral("___ ") + conv::formatNumber(100.0 * spectrum.m[tallest], u"##0.000") +
                                 QLatin1Char('%'),
                             {90.0 * tallest + 150, 45}, colour::lightYellow};

    // Only voltage charts get limit marks and the legend.
    if (!voltageLimits) return chart;
    // Harmonics for which en50160Limit gives nothing get no mark. Each mark spans the bar's slot,
    // 90h+45 to 90h+135, with its caret over the bar's centre.
    for (int h = 2; h <= kHarmonics; ++h)
        if (const auto limit = en50160Limit(h))
            zAddLimitMark(chart, 90.0 * h + 45, 90.0 * h + 135, 90.0 * h + 90, fLimitY(*limit, largest),
                          colour::lightGreen, false);
    // Past the last bar, where no EN 50160 caret stands.
    zAddLimitMark(chart, kAxisX, 3660, 3600, fLimitY(kIeee519Individual, largest), colour::lightCyan, true);
    // Legend: a solid green and a dashed cyan sample line at y 2560, under the chart.
    chart.lines << ColouredLine{{60, 2560, 300, 2560}, colour::lightGreen}
                << ColouredLine{{2040, 2560, 2280, 2560}, colour::lightCyan, true};
    chart.texts << ChartText{QStringLiteral("EN 50160 limit"), {360, 2470}, colour::lightGreen}
                << ChartText{QStringLiteral("IEEE 519 5 %"), {2340, 2470}, colour::lightCyan}
                << ChartText{QStringLiteral("^ above scale.  Indicative: one cycle, to the 37th"), {60, 2680},
                             colour::white};
    return chart;
}

int fRisingZeroCrossing(const CycleBuffer &x, int none)
{
    // Returns the first sample at or above zero right after a negative one. A crossing between
    // sample 127 and sample 0 is not found.
    for (int i = 1; i < kCaptureSamples; ++i)
        if (x[i] >= 0 && x[i - 1] < 0) return i;
    return none;
}

Waveforms singleWaveform(const CycleBuffer &x)
{
    Waveforms w{fAxes(colour::white)};
    // Without a crossing, the curve starts from the wrap at sample 127.
    zAddCurve(w.lines, x, fRisingZeroCrossing(x, kCaptureSamples), 1200, colour::lightGreen);
    return w;
}

Waveforms powerWaveforms(const CycleBuffer &voltage, const CycleBuffer &current, const CycleBuffer &product)
{
    Waveforms w{fAxes(colour::white)};
    // All three curves start at the voltage's rising crossing, or at sample 0, so their phase
    // relation is kept. Their different amplitudes set them apart in height.
    const int start = fRisingZeroCrossing(voltage, 0);
    zAddCurve(w.lines, voltage, start, 1200, colour::lightGreen);
    zAddCurve(w.lines, current, start, 1050, colour::lightCyan);
    zAddCurve(w.lines, product, start, 900, colour::lightGrey);
    return w;
}

}  // namespace harmonics
