// The power of one phase: the current's delay, the sums and the report.

#include "capturefixture.h"
#include "testfolder.h"

#include "harmonics/powercalc.h"
#include "numbertext.h"
#include "textfile.h"

#include <gtest/gtest.h>

using namespace harmonics;
using namespace capturefixture;

namespace {

// This copies a fixture channel into a CycleBuffer and puts the largest absolute sample in the
// kPeak slot.
CycleBuffer buffer(const Channel &c)
{
    CycleBuffer b{};
    for (int i = 0; i < kCaptureSamples; ++i) {
        b[i] = c[i];
        b[kPeak] = std::max(b[kPeak], std::fabs(b[i]));
    }
    return b;
}

// The number in a report line begins after its 15-character label, such as "Voltage      = ".
double reportValue(const QString &line)
{
    return conv::numericValue(QStringView(line).mid(15));
}

}  // namespace

TEST(PowerCalc, ShiftByAngleAndOffsetPosition)
{
    EXPECT_EQ(phaseAngleEntries().size(), 12);
    EXPECT_EQ(phaseOffsetEntries(), (QStringList{"0 deg", "6 deg", "11 deg"}));
    const struct {
        const char *angle;
        int offsetIndex, shift;
    } cases[] = {{"0", 0, 0},   {"90", 0, 32},  {"30", 2, 14},  // 38 x 128 / 360 = 13.5
                 {"0", 1, 2},   {"180", 1, 66}, {"330", 2, 120}, {"30", 5, 11}};
    for (const auto &c : cases) EXPECT_EQ(fPhaseShift(c.angle, c.offsetIndex), c.shift) << c.angle << " " << c.offsetIndex;

    CycleBuffer raw{};
    for (int i = 0; i < kCaptureSamples; ++i) raw[i] = i;
    raw[kPeak] = 127;
    // zPhaseAdjust moves sample i to (i + 32) mod 128, which delays the buffer by 32 samples. The
    // peak slot keeps its value.
    const CycleBuffer shifted = zPhaseAdjust(raw, 32);
    for (int i = 0; i < kCaptureSamples; ++i) EXPECT_EQ(shifted[(i + 32) % 128], i);
    EXPECT_EQ(shifted[kPeak], 127);
}

TEST(PowerCalc, IdenticalSinesAreInPhase)
{
    // The same buffer serves as voltage and current, so the angle is 0 and kW equals kVA.
    const CycleBuffer v = buffer(sine(100));
    const CaptureHeader header{"Plant 2", 2, 60, 100, "03-07-10", "14:05:09"};
    const PowerResult r = zPowerCalc(v, v, header, 'A');
    EXPECT_NEAR(r.volts, 0.137697 * std::sqrt(128 * 5000.0), 0.2);
    EXPECT_NEAR(r.amps, 600 / 76.8174 * std::sqrt(128 * 5000.0), 2.0);
    EXPECT_NEAR(r.kW, r.kVA, 1e-9);
    EXPECT_EQ(r.report, (QStringList{"",
                                     "Voltage      = " + fmat(r.volts, u"###0.0", 6) + " Volts",
                                     "Current      = " + fmat(r.amps, u"###0.0", 6) + " Amps",
                                     "kVA          = " + fmat(r.kVA, u"###0.0", 6),
                                     "kW           = " + fmat(r.kW, u"###0.0", 6),
                                     "kVAr         =    0.0",
                                     QStringLiteral("Phase Angle  =    0.0\u00B0"),
                                     "Power Factor =  100.0%"}));
    // The degree sign is one Latin-1 byte in a file.
    EXPECT_EQ(conv::toLatin1(r.report[6]).right(2), QByteArray("0\xB0"));
}

TEST(PowerCalc, DelayedCurrentLags)
{
    const CycleBuffer v = buffer(sine(100));
    const CaptureHeader header{"Plant 2", 2, 60, 100, "", ""};
    // 14 samples: 39.375 degrees.
    const PowerResult lag = zPowerCalc(v, zPhaseAdjust(v, fPhaseShift("30", 2)), header, 'A');
    EXPECT_EQ(lag.report[6], QStringLiteral("Phase Angle  =   39.4\u00B0"));
    // cos(39.375°) = 0.7730, which prints as 77.3%.
    EXPECT_EQ(lag.report[7], "Power Factor =   77.3%");
    // The ratio of reactive to active power is the tangent of the phase angle.
    EXPECT_NEAR(lag.kVAr / lag.kW, std::tan(39.375 * std::numbers::pi / 180), 0.01);
    // A quarter cycle: the active-power sum is exactly 0, and the current lags by 90 degrees.
    const PowerResult quarter = zPowerCalc(v, zPhaseAdjust(v, fPhaseShift("90", 0)), header, 'A');
    EXPECT_EQ(quarter.report.mid(4), (QStringList{"kW           =    0.0", "kVAr         = " + fmat(quarter.kVA, u"###0.0", 6),
                                                  QStringLiteral("Phase Angle  =   90.0\u00B0"),
                                                  "Power Factor =    0.0%"}));
    // 270 degrees is a delay of 270 × 128 / 360 = 96 samples, three quarters of a cycle, and is
    // reported as a lead of -90 degrees instead of 270.
    const PowerResult leads = zPowerCalc(v, zPhaseAdjust(v, fPhaseShift("270", 0)), header, 'A');
    EXPECT_EQ(leads.report[6], QStringLiteral("Phase Angle  =  -90.0\u00B0"));
}

TEST(PowerCalc, ZeroCurrentAndZeroCtRatio)
{
    const CycleBuffer v = buffer(sine(100));
    const CaptureHeader header{"Plant 2", 2, 60, 100, "", ""};
    // With no current, every quantity built on it is 0, and the angle and power factor also print
    // as 0.
    const PowerResult none = zPowerCalc(v, CycleBuffer{}, header, 'A');
    EXPECT_EQ(none.report.mid(2), (QStringList{"Current      =    0.0 Amps", "kVA          =    0.0",
                                               "kW           =    0.0", "kVAr         =    0.0",
                                               QStringLiteral("Phase Angle  =    0.0\u00B0"),
                                               "Power Factor =    0.0%"}));
    CaptureHeader noRatio = header;
    // A CT ratio of 0 zeroes the amps and every power value. The angle and power factor come from
    // the waveforms' shape, so they keep 39.4° and 77.3%.
    noRatio.ctRatio = 0;
    const PowerResult r = zPowerCalc(v, zPhaseAdjust(v, 14), noRatio, 'A');
    EXPECT_EQ(r.report.mid(2, 4), (QStringList{"Current      =    0.0 Amps", "kVA          =    0.0",
                                               "kW           =    0.0", "kVAr         =    0.0"}));
    EXPECT_EQ(r.report[6], QStringLiteral("Phase Angle  =   39.4\u00B0"));
    EXPECT_EQ(r.report[7], "Power Factor =   77.3%");
}

TEST(PowerCalc, LargeValuesLengthenTheirLine)
{
    const CycleBuffer v = buffer(sine(127));
    // These ratios push kVA past 10000. The six-character field then no longer pads, and the line
    // grows beyond 15 + 6 = 21 characters.
    const CaptureHeader header{"Plant 2", 7, 3000, 1000, "", ""};
    const PowerResult r = zPowerCalc(v, v, header, 'A');
    EXPECT_GE(r.kVA, 10000);
    EXPECT_EQ(r.report[3], "kVA          = " + conv::formatNumber(r.kVA, u"###0.0"));
    EXPECT_GT(r.report[3].size(), 21);
}

TEST(PowerCalc, RunReadsThePhaseColumnsOfTheFile)
{
    TestFolder folder;
    const QString path = folder.file("capture.hrm");
    // Phase B: voltage and a current 14 samples behind; A and C in phase.
    const Channels channels{sine(100), sine(50), sine(100), sine(50, -39.375), sine(100), sine(50)};
    ASSERT_TRUE(writeCapture(path, standardHeader(), channels));
    const struct {
        QChar phase;
        double angle;
    } cases[] = {{'A', 0}, {'B', -39.4}, {'N', 0}};
    for (const auto &c : cases) {
        const auto r = zRunPower(path, c.phase, "0", 0, nullptr);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->result.angle, c.angle, 0.6) << QString(c.phase).toStdString();
        EXPECT_NEAR(reportValue(r->result.report[1]), 0.137697 * std::sqrt(128 * 5000.0), 0.3);
    }
    // The drawing's waveforms: voltage and current with their means removed, the product's peak.
    const auto r = zRunPower(path, 'A', "90", 0, nullptr);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->waveforms.voltage[kPeak], 100, 0.6);
    EXPECT_NEAR(r->waveforms.current[kPeak], 50, 0.6);
    EXPECT_NEAR(r->waveforms.product[kPeak], 5000, 60);
    EXPECT_EQ(r->waveforms.current[32], channels[1][0]);
    // A file that cannot be read gives an empty result.
    EXPECT_FALSE(zRunPower(folder.file("missing.hrm"), 'A', "0", 0, nullptr));
}
