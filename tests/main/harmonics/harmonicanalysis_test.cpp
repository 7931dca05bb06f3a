// The spectrum, THD, rms values and result texts of one channel.

#include "capturefixture.h"
#include "testfolder.h"

#include "harmonics/harmonicanalysis.h"
#include "numbertext.h"

#include <gtest/gtest.h>

using namespace harmonics;
using namespace capturefixture;

namespace {

// The fixture writes the given channels under a header into a temporary capture file and runs the
// analysis on it.
class Analysis : public ::testing::Test {
protected:
    // The analysis of `key` on a capture of these channels.
    HarmonicRun run(const Channels &channels, QChar mode, QChar phase,
                    const QStringList &header = standardHeader())
    {
        // Every call writes over the same capture.hrm, so each run reads only the channels it was
        // just given.
        const QString path = folder.file("capture.hrm");
        EXPECT_TRUE(writeCapture(path, header, channels));
        QString problem;
        // The result is optional: on failure the reason lands in problem and is printed with the
        // failed expectation, and a default HarmonicRun is returned so the test can go on.
        const auto result = zRunHarmonics(path, mode, phase, &problem);
        EXPECT_TRUE(result) << problem.toStdString();
        return result.value_or(HarmonicRun{});
    }

    // Percent and decibels as a table line shows them.
    static std::pair<double, double> lineValues(const QString &line)
    {
        // In a table line such as "    5          4.500%       -26.936", the seven characters from
        // 14 are " 4.500%" and the rest from 27 is " -26.936".
        return {conv::numericValue(line.mid(14, 7)), conv::numericValue(line.mid(27))};
    }

    TestFolder folder;
};

}  // namespace

// fmat pads on the left to the width and rounds to the pattern's decimals, so 0.0004 shows as
// 0.000; output longer than the width is kept whole.
TEST(HarmonicTexts, FormatsAndTableLines)
{
    EXPECT_EQ(fmat(5, u"##", 2), " 5");
    EXPECT_EQ(fmat(37, u"##", 2), "37");
    EXPECT_EQ(fmat(4.5, u"##0.000", 8), "   4.500");
    EXPECT_EQ(fmat(-26.936, u"##0.000", 8), " -26.936");
    EXPECT_EQ(fmat(0.0004, u"##0.000", 8), "   0.000");
    EXPECT_EQ(fmat(12345.64, u"###0.0", 6), "12345.6");  // longer than the width: whole
    EXPECT_NEAR(Log10(1000.0), 3.0, 1e-12);
    // The heading and every harmonic line are 35 characters wide.
    EXPECT_EQ(tableHeading().size(), 35);
    EXPECT_EQ(tableLine(5, 0.045, -26.936), "    5          4.500%       -26.936");
    EXPECT_EQ(tableLine(5, 0.045, -26.936).size(), 35);
    // The content is passed as a fraction and shown as a percent: 0.045 gives 4.500% and 0.00001
    // gives 0.001%.
    EXPECT_EQ(tableLine(12, 0.00001, -99.999), "   12          0.001%       -99.999");
}

// The constants are compared exactly, so each scale must match to the last digit; in these cases
// phases A and C differ only for services 5 and 8, and service 9 shares service 7's caption and
// scales.
TEST(HarmonicTexts, CaptionsAndScaleFactors)
{
    const struct {
        int service;
        const char *caption;
        double scaleA, scaleC;
    } cases[] = {{0, "120 Volt Single Phase", 0.137697, 0.137697},
                 {2, "120/208 Volt 3 Phase Y", 0.137697, 0.137697},
                 {3, "139/240 Volt 3 Phase Y", 0.158881, 0.158881},
                 {5, "240 Volt 4 Wire Delta", 0.137697, 0.274317},
                 {7, "480 Volt 3 Wire Delta", 0.548635, 0.548635},
                 {8, "480 Volt 4 Wire Delta", 0.238861, 0.474495},
                 {9, "480 Volt 3 Wire Delta", 0.548635, 0.548635}};
    for (const auto &c : cases) {
        EXPECT_EQ(serviceCaption(c.service), c.caption);
        EXPECT_EQ(voltageScale(c.service, 'A'), c.scaleA);
        EXPECT_EQ(voltageScale(c.service, 'C'), c.scaleC);
    }
    EXPECT_EQ(currentRangeDivisor(5), 1544.03);
    EXPECT_EQ(currentRangeDivisor(1000), 7.83236);
    // Range 7 gets the same divisor as range 1000.
    EXPECT_EQ(currentRangeDivisor(7), 7.83236);
}

// Positions step by three, one two-digit field and a space each: voltage A at 1 up to current C at
// 16. Power keys take the voltage column, IN gives 0, and VN, PA, PN and the empty key give
// voltage A's 1.
TEST(HarmonicTexts, ChannelKeys)
{
    const struct {
        const char *key;
        int position;
    } cases[] = {{"VA", 1}, {"IA", 4}, {"VB", 7}, {"PB", 7}, {"IB", 10}, {"VC", 13}, {"PC", 13},
                 {"IC", 16}, {"IN", 0}, {"VN", 1}, {"PA", 1}, {"PN", 1}, {"", 1}};
    for (const auto &c : cases) EXPECT_EQ(fChannelPosition(c.key), c.position) << c.key;
}

// The floor is 2 sample steps: a 1.5-step sine falls below it and a 3-step sine clears it; the
// one-step square's fundamental, about 4/π ≈ 1.27 steps, falls below it too.
TEST_F(Analysis, AChannelBelowTheNoiseFloorHasNoSignal)
{
    // Current A is the channel analysed; the voltages carry the service.
    const struct {
        const char *name;
        Channel current;
        bool noSignal;
    } cases[] = {
        {"no load", constant(0), true},
        {"all equal", constant(5), true},  // was every harmonic at 100 % and a THD of 600 %
        {"a step of flicker", wave([](double x) { return x < 1 ? 1.0 : 0.0; }), true},
        {"a square of one step", wave([](double x) { return x < std::numbers::pi ? 1.0 : -1.0; }), true},
        {"1.5 steps", sine(1.5), true},
        {"3 steps", sine(3), false},
        {"a load", sine(40), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Current A is the second channel; the empty channels are all zero.
        const HarmonicRun r = run({sine(110), c.current, sine(110, 120), {}, sine(110, 240), {}}, 'I', 'A');
        EXPECT_EQ(r.spectrum.noSignal, c.noSignal);
        if (!c.noSignal) {
            // Two heading lines, then one line for each of harmonics 1 to 37.
            EXPECT_EQ(r.texts.table.size(), 2 + 37);
            EXPECT_EQ(r.texts.table[2], "    1        100.000%         0.000");
            continue;
        }
        EXPECT_EQ(r.texts.table, (QStringList{"Harmonic      Content      Decibels", "", "no signal",
                                              "The fundamental is below the noise", "floor of 2 sample steps."}));
        EXPECT_EQ(r.texts.thd, "Total Harmonic Distortion = no signal");
        // The rms value is still what the channel holds.
        EXPECT_TRUE(r.texts.phase.startsWith("Current  Phase A = ")) << r.texts.phase.toStdString();
    }
    // An unused phase: voltage B of a single-phase service, and the neutral of no load.
    const Channels singlePhase{sine(110), sine(40), {}, {}, {}, {}};
    // With phases B and C empty, voltage B is no signal while voltage A still is analysed.
    EXPECT_TRUE(run(singlePhase, 'V', 'B').spectrum.noSignal);
    EXPECT_FALSE(run(singlePhase, 'V', 'A').spectrum.noSignal);
    // With all currents zero, their sum for the neutral is zero too.
    EXPECT_TRUE(run({sine(110), {}, sine(110, 120), {}, sine(110, 240), {}}, 'I', 'N').spectrum.noSignal);
}

TEST_F(Analysis, PureSineHasNoDistortion)
{
    const HarmonicRun r = run({sine(120), {}, {}, {}, {}, {}}, 'V', 'A');
    EXPECT_EQ(r.texts.table[2], "    1        100.000%         0.000");
    // Table line h + 1 holds harmonic h, the first two lines being the heading and a blank; below
    // -40 dB means under 1 % of the fundamental.
    for (int h = 2; h <= 37; ++h) EXPECT_LT(lineValues(r.texts.table[h + 1]).second, -40.0) << h;
    EXPECT_LT(100 * r.spectrum.thd, 0.5);
}

TEST_F(Analysis, KnownHarmonicsComeBackWithinTheFieldsQuantisation)
{
    // Each channel of its own, so the key picks the right one.
    for (const auto &[mode, phase, channel] : {std::tuple{'V', 'A', 0}, std::tuple{'I', 'B', 3}, std::tuple{'V', 'C', 4}}) {
        // The other channels carry sines of their own sizes, so a key that read the wrong channel
        // would show no 5th or 7th.
        Channels channels{sine(50), sine(20), sine(60), sine(30), sine(70), sine(40)};
        channels[channel] = knownHarmonics();
        const HarmonicRun r = run(channels, mode, phase);
        SCOPED_TRACE(channel);
        // Samples are whole numbers up to about 115: a harmonic is off by a tenth of a percent at most.
        EXPECT_NEAR(lineValues(r.texts.table[6]).first, 4.5, 0.1);
        // The decibels follow from the content: 20 log10(0.045) = -26.936 and 20 log10(0.03) =
        // -30.458.
        EXPECT_NEAR(lineValues(r.texts.table[6]).second, -26.936, 0.2);
        EXPECT_NEAR(lineValues(r.texts.table[8]).first, 3.0, 0.1);
        EXPECT_NEAR(lineValues(r.texts.table[8]).second, -30.458, 0.3);
        for (int h : {2, 3, 4, 6, 8, 9, 10, 11, 13, 20, 37}) EXPECT_LT(lineValues(r.texts.table[h + 1]).first, 0.3) << h;
        // Expected THD is the root of the sum of the harmonics' squares, hypot(4.5, 3.0) ≈ 5.41 %.
        EXPECT_NEAR(100 * r.spectrum.thd, std::hypot(4.5, 3.0), 0.15);
    }
}

TEST_F(Analysis, RmsCaptionsScaleByServiceCtRatioAndRange)
{
    // A square wave of +-100: root of the sum of squares 100 x sqrt(128).
    const Channel square = wave([](double x) { return x < std::numbers::pi ? 100.0 : -100.0; });
    // The caption uses the root of the sum of squares, not a mean: 128 samples of ±100 give 100 ×
    // √128 ≈ 1131.4 before the scale.
    const double basis = 100 * std::sqrt(128.0);
    const Channels channels{square, square, square, square, square, square};

    EXPECT_EQ(run(channels, 'V', 'A').texts.phase,
              "Voltage  Phase A = " + conv::formatNumber(basis * 0.137697, u"####0.0"));
    const HarmonicRun delta = run(channels, 'V', 'C', {"Plant 2", "5,60,100", "03-07-10", "14:05:09"});
    EXPECT_EQ(delta.texts.phase, "Voltage  Phase C = " + conv::formatNumber(basis * 0.274317, u"####0.0"));
    EXPECT_EQ(delta.texts.connection, "240 Volt 4 Wire Delta");
    // Header "2,60,100" gives the CT ratio 60 and range 100, whose divisor is 76.8174 here; the 10
    // sits in every current caption.
    EXPECT_EQ(run(channels, 'I', 'B').texts.phase,
              "Current  Phase B = " + conv::formatNumber(basis * 10 * 60 / 76.8174, u"####0.000"));
    // A CT ratio of 0 is read as 1.
    EXPECT_EQ(run(channels, 'I', 'B', {"Plant 2", "2,0,5", "03-07-10", "14:05:09"}).texts.phase,
              "Current  Phase B = " + conv::formatNumber(basis * 10 / 1544.03, u"####0.000"));
    // Without recording values: 120/208 Y, ratio 1, range 100; the second line is the date.
    const HarmonicRun old = run(channels, 'I', 'A', {"Plant 2", "03-07-10", "14:05:09"});
    // A three-line header takes the defaults: service 2, ratio 1, range 100.
    EXPECT_EQ(old.texts.phase, "Current  Phase A = " + conv::formatNumber(basis * 10 / 76.8174, u"####0.000"));
    EXPECT_EQ(old.texts.connection, "120/208 Volt 3 Phase Y");
    EXPECT_EQ(old.texts.date, "03-07-10");
    EXPECT_EQ(old.texts.time, "14:05:09");
    EXPECT_EQ(old.texts.location, "Plant 2");
}

TEST_F(Analysis, NeutralIsTheSumOfThePhaseCurrentsAndOtherKeysReadVoltageA)
{
    // Channel c has an offset of 7, so the summed currents have a clear mean that the neutral must
    // drop.
    const Channel a = sine(90), b = sine(90, 120), c = wave([](double x) { return 40 * std::sin(3 * x) + 7; });
    const Channels channels{knownHarmonics(), a, sine(100, 120), b, sine(100, 240), c};
    const HarmonicRun neutral = run(channels, 'I', 'N');
    double mean = 0;
    for (int i = 0; i < kCaptureSamples; ++i) mean += a[i] + b[i] + c[i];
    mean /= kCaptureSamples;
    // Sample by sample the neutral is IA + IB + IC less that sum's mean over the 128 samples.
    for (int i = 0; i < kCaptureSamples; ++i) EXPECT_DOUBLE_EQ(neutral.analysed[i], a[i] + b[i] + c[i] - mean) << i;
    // "VN", like any key not listed, analyses voltage A.
    EXPECT_EQ(run(channels, 'V', 'N').spectrum.m, run(channels, 'V', 'A').spectrum.m);
    // Voltage B differs from voltage A, which shows the comparison above can fail.
    EXPECT_NE(run(channels, 'V', 'B').spectrum.m, run(channels, 'V', 'A').spectrum.m);
}

TEST_F(Analysis, MeanIsRemovedAndThePeakIsTheScale)
{
    const HarmonicRun r = run({wave([](double x) { return 30 + 50 * std::sin(x); }), {}, {}, {}, {}, {}}, 'V', 'A');
    // The offset of 30 is gone, leaving the sine's 50 at kPeak, within rounding of the whole
    // samples.
    EXPECT_NEAR(r.analysed[kPeak], 50, 0.6);
    double mean = 0;
    for (int i = 0; i < kCaptureSamples; ++i) mean += r.analysed[i];
    // Summed over every sample the analysed values cancel to zero.
    EXPECT_NEAR(mean, 0, 1e-9);
    EXPECT_EQ(r.texts.table[2], "    1        100.000%         0.000");
}
