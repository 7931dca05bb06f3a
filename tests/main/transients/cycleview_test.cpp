// Zoom, pan and the read-out of the transient viewer, without painting.

#include "transients/cycleview.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace transients;

namespace {

TEST(CycleView, ZoomKeepsTheAnchorInPlaceAndStaysInsideTheCapture)
{
    const CycleSpan all = wholeSpan(100);
    EXPECT_DOUBLE_EQ(all.count, 100);
    // The anchor, 30 % across, stays 30 % across.
    const CycleSpan in = zoomed(all, 0.5, 30, 100);
    EXPECT_DOUBLE_EQ(in.count, 50);
    EXPECT_DOUBLE_EQ((30 - in.first) / in.count, 0.3);
    struct Case {
        CycleSpan from;
        double factor;
        double anchor;
        CycleSpan expected;
    };
    const Case cases[] = {
        {{0, 100}, 4, 50, {0, 100}},        // not beyond the capture
        {{0, 4}, 0.1, 1, {0.5, 2}},         // not below two cycles
        {{90, 10}, 2, 99, {80, 20}},        // pushed back from the end
        {{0, 10}, 0.5, 0, {0, 5}},          // the left edge stays
    };
    for (const Case &c : cases) {
        const CycleSpan s = zoomed(c.from, c.factor, c.anchor, 100);
        EXPECT_DOUBLE_EQ(s.first, c.expected.first) << c.from.first << " " << c.factor;
        EXPECT_DOUBLE_EQ(s.count, c.expected.count) << c.from.first << " " << c.factor;
    }
    EXPECT_DOUBLE_EQ(zoomed(wholeSpan(1), 0.5, 0, 1).count, 1);
}

TEST(CycleView, PanStopsAtTheEnds)
{
    EXPECT_DOUBLE_EQ(panned({10, 10}, 5, 100).first, 15);
    EXPECT_DOUBLE_EQ(panned({10, 10}, -50, 100).first, 0);
    EXPECT_DOUBLE_EQ(panned({85, 10}, 50, 100).first, 90);
}

TEST(CycleView, TheCycleUnderTheCursor)
{
    const CycleSpan span{10, 4};  // cycles 10 to 13 across 400 pixels
    EXPECT_EQ(cycleAt(span, 0, 400, 100), 10);
    EXPECT_EQ(cycleAt(span, 99.9, 400, 100), 10);
    EXPECT_EQ(cycleAt(span, 100, 400, 100), 11);
    EXPECT_EQ(cycleAt(span, 399, 400, 100), 13);
    EXPECT_EQ(cycleAt(span, 400, 400, 100), -1);
    EXPECT_EQ(cycleAt(span, -1, 400, 100), -1);
    EXPECT_EQ(cycleAt({0, 4}, 399, 400, 3), -1);  // past the last cycle
}

TEST(CycleView, TheSineOfACycleHasItsRms)
{
    const QVector<double> wave = sineOfRms(120.0, 32);
    ASSERT_EQ(wave.size(), 32);
    double squares = 0;
    for (double v : wave) squares += v * v;
    EXPECT_NEAR(std::sqrt(squares / wave.size()), 120.0, 1e-9);
    EXPECT_NEAR(wave[8], 120.0 * std::sqrt(2.0), 1e-9);  // the peak a quarter in
    EXPECT_NEAR(wave[0], 0.0, 1e-9);
    // Phase B, a third of a cycle behind, peaks a third of a cycle later.
    const QVector<double> b = sineOfRms(120.0, 48, 1.0 / 3);
    EXPECT_NEAR(b[12 + 16], 120.0 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(b[16], 0.0, 1e-9);
}

}  // namespace
