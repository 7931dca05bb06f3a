// The text report beside the capture.

#include "referencefiles.h"
#include "testfolder.h"

#include "harmonics/harmonicreport.h"
#include "textfile.h"

#include <QFile>
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

using namespace harmonics;

TEST(HarmonicReport, LayoutByteForByte)
{
    // A fundamental with its 5th at 4.5 % and 7th at 3 %, exact: the other
    // harmonics lie far below -99.9 dB and print as their bare numbers.
    CycleBuffer x{};
    // This is one cycle of kCaptureSamples points. The 5th and 7th have amplitudes of 0.045 and
    // 0.03 of the fundamental, so the report should give 4.500% and 3.000%. The 7th is a cosine,
    // which shows that content does not depend on phase. The kPeak slot keeps the largest absolute
    // sample seen so far.
    for (int i = 0; i < kCaptureSamples; ++i) {
        const double a = 2 * std::numbers::pi * i / kCaptureSamples;
        x[i] = 100 * (std::sin(a) + 0.045 * std::sin(5 * a) + 0.03 * std::cos(7 * a));
        x[kPeak] = std::max(x[kPeak], std::fabs(x[i]));
    }
    const HarmonicSpectrum spectrum = zHarmCalc(x);
    const QStringList lines = reportLines({"Plant 2", "03-07-10 14:05:09", "Voltage  Phase A = 120.4", "Total Harmonic Distortion =  5.408%"},
                                          QDateTime(QDate(2010, 3, 7), QTime(16, 2, 9)), spectrum);
    EXPECT_EQ(lines[3], "Captured 03-07-10 14:05:09");
    // The decibel column is 20·log10 of the ratio: 20·log10(0.045) = 20 × -1.34679 = -26.936.
    EXPECT_EQ(lines[14], "    5          4.500%       -26.936");
    // The 3rd harmonic is absent from the signal, so its row keeps only the number.
    EXPECT_EQ(lines[12], " 3 ");
    TestFolder folder;
    ASSERT_TRUE(conv::writeTextFile(folder.file("report.txt"), lines));
    QFile written(folder.file("report.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file on disk, including the line endings that writeTextFile writes, must match the
    // stored reference byte for byte.
    referencefiles::expectMatches(QStringLiteral(ZZ_HARMONICS_REFERENCE_DIR "/report.txt"), written.readAll());
}

TEST(HarmonicReport, NoSignalInPlaceOfTheTable)
{
    // An all-zero buffer has no fundamental, so zHarmCalc marks it noSignal. The test checks that
    // it does before looking at the report.
    const HarmonicSpectrum dead = zHarmCalc(CycleBuffer{});
    ASSERT_TRUE(dead.noSignal);
    const QStringList lines = reportLines({"Plant 2", "03-07-10 14:05:09", "Current  Phase B = 0.000", "Total Harmonic Distortion = no signal"},
                                          QDateTime(QDate(2010, 3, 7), QTime(16, 2, 9)), dead);
    // The second and third lines hold the report time passed in, split into a date and a time. The
    // unit's own stamp follows "Captured". Three lines about the noise floor take the place of the
    // table rows.
    EXPECT_EQ(lines, (QStringList{"Plant 2", "03/07/2010", "16:02:09", "Captured 03-07-10 14:05:09",
                                  "Current  Phase B = 0.000", "",
                                  "Total Harmonic Distortion = no signal", "", "Harmonic      Content      Decibels", "",
                                  "no signal", "The fundamental is below the noise", "floor of 2 sample steps."}));
}

TEST(HarmonicReport, BesideTheCaptureUnderItsName)
{
    // The report goes into the unit's folder under the capture's name, with .hrm changed to .txt.
    EXPECT_EQ(reportPath("/data/svdata/", "20417", "Plant 2 03-07-2010.hrm"),
              QString("/data/svdata/20417/Plant 2 03-07-2010.txt"));
    // A unit of "..", a name that climbs out with "../", and a name such as "ab" without the .hrm
    // ending all give std::nullopt instead of a path.
    EXPECT_EQ(reportPath("/data/svdata/", "..", "x.hrm"), std::nullopt);
    EXPECT_EQ(reportPath("/data/svdata/", "20417", "../x.hrm"), std::nullopt);
    EXPECT_EQ(reportPath("/data/svdata/", "20417", "ab"), std::nullopt);
}
