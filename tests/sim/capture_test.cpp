// The unit's captures read back as the harmonic analysis and the transient
// download read them: rms values, harmonic content and THD of the service.

#include "capture.h"
#include "exchange.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

using namespace sim;

namespace {

// One channel of an "hm" reply: the field at 1-based character `column` of
// every line, sign and magnitude.
std::vector<double> channel(const QStringList &lines, int column)
{
    std::vector<double> x;
    for (const QString &line : lines) {
        const int b = line.mid(column - 1, 2).toInt(nullptr, 16);
        x.push_back((b & 0x80) ? (b & 0x7F) : -(b & 0x7F));
    }
    return x;
}

double rootSumSquares(const std::vector<double> &x)
{
    double s = 0;
    for (double v : x) s += v * v;
    return std::sqrt(s);
}

// Magnitudes of harmonics 1 to 37 relative to the fundamental, mean removed.
std::vector<double> spectrum(std::vector<double> x)
{
    double mean = 0;
    for (double v : x) mean += v / 128;
    for (double &v : x) v -= mean;
    std::vector<double> m(38);
    for (int h = 1; h <= 37; ++h) {
        double s = 0, c = 0;
        for (int i = 0; i < 128; ++i) {
            s += std::sin(2 * std::numbers::pi * h * i / 128) * x[i];
            c += std::cos(2 * std::numbers::pi * h * i / 128) * x[i];
        }
        m[h] = std::hypot(s, c);
    }
    for (int h = 37; h >= 1; --h) m[h] /= m[1];
    return m;
}

double thd(const std::vector<double> &m)
{
    double s = 0;
    for (int h = 2; h <= 37; ++h) s += m[h] * m[h];
    return std::sqrt(s);
}

}  // namespace

TEST(HarmonicCapture, DecodesToTheServicesRmsValuesAndHarmonics)
{
    struct Case {
        const char *firmware;
        int service, range, ratio;  // ratio as stored
        double currentScale;        // amperes per unit of the root sum of squares
    };
    const Case cases[] = {
        {"3.35", 2, 5, 1, 10.0 * 1 / 30.7269},    // clamp: the ratio as stored
        {"3.3", 6, 4, 20, 10.0 * 2 / 76.8174},    // milliamp: the ratio read divided by 10
        {"3.0", 8, 6, 10, 10.0 * 1 / 15.3635},
        {"3.2", 5, 5, 10, 10.0 * 1 / 30.7269},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firmware);
        UnitSettings s = testSettings(QString::fromLatin1(c.firmware));
        s.setup.serviceType = c.service;
        s.setup.range = c.range;
        s.setup.ctRatio = c.ratio;
        UnitModel unit(s);
        const QStringList lines = ask(unit, "hm").lines;
        ASSERT_EQ(lines.size(), 128);
        const UnitModel::CaptureValues truth = unit.captureValues();
        for (int p = 0; p < 3; ++p) {
            const std::vector<double> v = channel(lines, 1 + 6 * p);
            const std::vector<double> i = channel(lines, 4 + 6 * p);
            EXPECT_NEAR(rootSumSquares(v) * voltageScale(c.service, p), truth.volts[p], truth.volts[p] * 0.003);
            EXPECT_NEAR(rootSumSquares(i) * c.currentScale, truth.amps[p], truth.amps[p] * 0.005 + 0.05);
            // Whole-number samples add noise of about 0.29 units per sample;
            // relative to the fundamental it shrinks as the channel grows.
            const double vNoise = 200 / rootSumSquares(v), iNoise = 200 / rootSumSquares(i);
            const std::vector<double> mv = spectrum(v), mi = spectrum(i);
            for (const Harmonic &h : s.voltageHarmonics)
                EXPECT_NEAR(mv[h.order] * 100, h.percent, 0.1 + vNoise) << h.order;
            for (const Harmonic &h : s.currentHarmonics)
                EXPECT_NEAR(mi[h.order] * 100, h.percent, 0.1 + iNoise) << h.order;
            EXPECT_NEAR(mv[2] * 100, 0, 0.1 + vNoise);
            EXPECT_NEAR(thd(mv) * 100, truth.voltageThd[p], 0.2 + vNoise / 2);
            EXPECT_NEAR(thd(mi) * 100, truth.currentThd[p], 0.2 + iNoise / 2);
            // The power calculation's angle: voltage against the current a
            // quarter cycle later, over voltage against current.
            double sp = 0, sq = 0;
            for (int k = 0; k < 128; ++k) {
                sp += v[k] * i[k];
                sq += v[k] * i[(k + 32) % 128];
            }
            EXPECT_NEAR(std::atan(sq / sp) * 180 / 3.141593, truth.angle[p], 1.5);
        }
    }
}

TEST(HarmonicCapture, SinglePhaseServiceHasEmptyBAndCChannelsAndConfiguredHarmonics)
{
    UnitSettings s = testSettings();
    s.setup.serviceType = 0;
    s.voltageHarmonics = {{5, 6.0}, {7, 4.0}};
    UnitModel unit(s);
    const QStringList lines = ask(unit, "hm").lines;
    ASSERT_EQ(lines.size(), 128);
    EXPECT_EQ(rootSumSquares(channel(lines, 7)) + rootSumSquares(channel(lines, 16)), 0);
    const std::vector<double> m = spectrum(channel(lines, 1));
    EXPECT_NEAR(m[5] * 100, 6.0, 0.3);
    EXPECT_NEAR(m[7] * 100, 4.0, 0.3);
    EXPECT_NEAR(m[3] * 100, 0.0, 0.3);
    EXPECT_NEAR(thd(m) * 100, std::hypot(6.0, 4.0), 0.4);
}

TEST(TransientCapture, StreamsOneFramePerCycleUntilQ)
{
    UnitModel unit(testSettings());
    const Instant truth = unit.present();
    EXPECT_EQ(unit.receive("os\r").bytes(), "os\r");
    EXPECT_TRUE(unit.capturing());
    // Within the same second the measured values stay as they are.
    const QByteArray frames = unit.advance(500).bytes();
    ASSERT_EQ(frames.size(), 30 * 12);
    const int amps = rangeAmps(5);
    for (int f = 0; f < 30; ++f) {
        for (int p = 0; p < 3; ++p) {
            const auto byte = [&](int k) { return static_cast<unsigned char>(frames[f * 12 + p * 4 + k]); };
            const double volts = std::sqrt(256.0 * byte(0) + byte(1)) * voltageScale(2, p) * 4;
            const double current = std::sqrt(256.0 * byte(2) + byte(3)) * amps * 0.00533;
            EXPECT_NEAR(volts, truth.volts[p], 0.01);
            EXPECT_NEAR(current, truth.amps[p], 0.01);
        }
    }
    // Anything but "q" is ignored; "q" ends the capture with the prompt.
    EXPECT_EQ(unit.receive("x\r").bytes(), "");
    EXPECT_EQ(unit.receive("q").bytes(), QByteArray("\r") + kPrompt);
    EXPECT_FALSE(unit.capturing());
    EXPECT_EQ(unit.advance(1000).bytes(), "");

    // 50 Hz: fifty frames a second.
    ask(unit, "vc 2,1");
    unit.receive("os\r");
    EXPECT_EQ(unit.advance(1000).bytes().size(), 50 * 12);
}
