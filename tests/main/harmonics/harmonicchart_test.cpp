// What the bar chart and the waveform drawings hold, in twips.

#include "harmonics/harmonicchart.h"

#include <gtest/gtest.h>

using namespace harmonics;

namespace {

HarmonicSpectrum spectrumWith(std::initializer_list<std::pair<int, double>> percents)
{
    HarmonicSpectrum s;
    s.m[1] = 1.0;
    for (const auto &[h, percent] : percents) s.m[h] = percent / 100.0;
    return s;
}

const Bar &bar(const BarChart &chart, int h)
{
    return chart.bars[h - 2];
}

}  // namespace

TEST(BarChart, TallestBarIs2000TwipsAndColoursGoByOrder)
{
    const BarChart chart = barChart(spectrumWith({{5, 4.5}, {7, 3.0}, {11, 4.5}, {2, 0.9}}), false);
    ASSERT_EQ(chart.bars.size(), 36);
    EXPECT_EQ(bar(chart, 5).box, QRectF(QPointF(510, 220), QPointF(570, 2220)));
    EXPECT_DOUBLE_EQ(bar(chart, 7).box.height(), 2000 * 3.0 / 4.5);
    EXPECT_DOUBLE_EQ(bar(chart, 11).box.height(), 2000);
    EXPECT_DOUBLE_EQ(bar(chart, 2).box.height(), 400);
    EXPECT_EQ(bar(chart, 3).colour, colour::lightRed);
    EXPECT_EQ(bar(chart, 9).colour, colour::lightRed);
    EXPECT_EQ(bar(chart, 5).colour, colour::orange);
    EXPECT_EQ(bar(chart, 2).colour, colour::lightGrey);
    EXPECT_EQ(bar(chart, 36).colour, colour::lightRed);
    // The first of equal bars carries the label.
    const ChartText &label = chart.texts.last();
    EXPECT_EQ(label.text, "___ 4.500%");
    EXPECT_EQ(label.at, QPointF(90 * 5 + 150, 45));
    EXPECT_EQ(label.colour, colour::lightYellow);
    // Numbers 3 to 36 centred under their ticks.
    ASSERT_EQ(chart.texts.size(), 12 + 1);
    EXPECT_EQ(chart.texts[0].text, "3");
    EXPECT_EQ(chart.texts[0].at, QPointF(360, 2250));
    EXPECT_TRUE(chart.texts[0].centred);
    EXPECT_EQ(chart.texts[11].text, "36");
    // Axes in black, then again in white over the bars, then twelve ticks.
    ASSERT_EQ(chart.lines.size(), 4 + 12);
    EXPECT_EQ(chart.lines[0].line, QLineF(60, 30, 60, 2220));
    EXPECT_EQ(chart.lines[1].line, QLineF(60, 2220, 3660, 2220));
    EXPECT_EQ(chart.lines[2].colour, colour::white);
    EXPECT_EQ(chart.lines[4].line, QLineF(360, 2220, 360, 2265));
}

TEST(BarChart, FlatSpectrum)
{
    const BarChart chart = barChart(spectrumWith({}), false);
    for (const Bar &b : chart.bars) EXPECT_EQ(b.box.height(), 0);
    EXPECT_EQ(chart.texts.last().text, "___ 0.000%");
    EXPECT_EQ(chart.texts.last().at, QPointF(150, 45));
}

TEST(BarChart, NoSignalShowsNoBarsAndNoLimits)
{
    // A dead channel's guard leaves every harmonic at 100 %: none of it is drawn.
    HarmonicSpectrum dead;
    dead.m.fill(1.0);
    dead.noSignal = true;
    for (bool voltageLimits : {false, true}) {
        const BarChart chart = barChart(dead, voltageLimits);
        EXPECT_TRUE(chart.bars.isEmpty());
        ASSERT_EQ(chart.texts.size(), 1);
        EXPECT_EQ(chart.texts[0].text, "no signal");
        EXPECT_TRUE(chart.texts[0].centred);
        // The axes, in black and then in white, and nothing else.
        ASSERT_EQ(chart.lines.size(), 4);
        EXPECT_EQ(chart.lines[3].line, QLineF(60, 2220, 3660, 2220));
        EXPECT_EQ(chart.lines[3].colour, colour::white);
    }
}

TEST(BarChart, VoltageLimitMarks)
{
    // The tallest harmonic at 8 %: EN 50160 marks and the IEEE 519 line fit on the chart.
    const BarChart chart = barChart(spectrumWith({{5, 8.0}}), true);
    const auto linesOf = [&](Rgb c) {
        QList<QLineF> found;
        for (const ColouredLine &l : chart.lines)
            if (l.colour == c) found << l.line;
        return found;
    };
    const QList<QLineF> en50160 = linesOf(colour::lightGreen);
    // Harmonics 2 to 25 have a limit, plus the legend's sample line.
    ASSERT_EQ(en50160.size(), 24 + 1);
    EXPECT_EQ(en50160[3], QLineF(90 * 5 + 45, 2220 - 2000 * 6.0 / 8.0, 90 * 5 + 135, 2220 - 2000 * 6.0 / 8.0));
    const QList<QLineF> ieee = linesOf(colour::lightCyan);
    ASSERT_EQ(ieee.size(), 2);
    EXPECT_EQ(ieee[0], QLineF(60, 2220 - 2000 * 5.0 / 8.0, 3660, 2220 - 2000 * 5.0 / 8.0));
    QStringList texts;
    for (const ChartText &t : chart.texts) texts << t.text;
    EXPECT_TRUE(texts.contains("EN 50160 limit"));
    EXPECT_TRUE(texts.contains("IEEE 519 5 %"));

    // The tallest at 1 %: limits above the scale show as a caret at the top.
    const BarChart small = barChart(spectrumWith({{5, 1.0}, {25, 0.1}}), true);
    int carets = 0;
    for (const ColouredLine &l : small.lines)
        if ((l.colour == colour::lightGreen || l.colour == colour::lightCyan) && (l.line.y1() == 30 || l.line.y2() == 30))
            ++carets;
    // Two strokes each: the eleven EN 50160 limits above 1.095 % and IEEE 519.
    EXPECT_EQ(carets, 2 * (11 + 1));
    EXPECT_EQ(barChart(spectrumWith({{5, 1.0}}), false).lines.size(), 16);
}

TEST(Waveforms, OneCycleFromTheRisingZeroCrossing)
{
    CycleBuffer x{};
    for (int i = 0; i < 128; ++i) x[i] = (i + 100) % 128 < 64 ? 10 : -10;  // rises at i = 28
    x[kPeak] = 10;
    EXPECT_EQ(fRisingZeroCrossing(x, 128), 28);
    const Waveforms w = singleWaveform(x);
    ASSERT_EQ(w.lines.size(), 2 + 127);
    EXPECT_EQ(w.lines[0].line, QLineF(60, 30, 60, 2430));
    EXPECT_EQ(w.lines[1].line, QLineF(3900, 1230, 60, 1230));
    EXPECT_EQ(w.lines[2].line, QLineF(60, 30, 90, 30));  // +10 at the peak: 1200 above the axis
    EXPECT_EQ(w.lines[2].colour, colour::lightGreen);
    EXPECT_EQ(w.lines.last().line.x2(), 3870);

    // No rising crossing: the single drawing starts at sample 127, the power drawing at 0.
    CycleBuffer flat{};
    const Waveforms single = singleWaveform(flat);
    EXPECT_EQ(single.lines[2].line, QLineF(60, 1230, 90, 1230));
    EXPECT_EQ(fRisingZeroCrossing(flat, 0), 0);
    const Waveforms power = powerWaveforms(x, x, flat);
    ASSERT_EQ(power.lines.size(), 2 + 3 * 127);
    EXPECT_EQ(power.lines[2 + 127].colour, colour::lightCyan);
    EXPECT_EQ(power.lines[2 + 127].line, QLineF(60, 1230 - 1050, 90, 1230 - 1050));
    EXPECT_EQ(power.lines[2 + 254].colour, colour::lightGrey);
}
