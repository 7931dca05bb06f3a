// Voltage compliance of loaded days, on small recordings whose shares are
// counted by hand: ANSI C84.1 ranges scaled to the service, the longest run
// outside Range A, the EN 50160 rule per whole week, and intervals nothing
// recorded left out of every share.

#include "dayserial.h"
#include "referencefiles.h"
#include "reports/compliancereport.h"
#include "reports/reportfile.h"
#include "testfolder.h"

#include <gtest/gtest.h>
#include <vector>

using namespace modSVChart;
using namespace reports;

namespace {

const double kDay = *conv::daySerial(2010, 3, 5);
constexpr int kPerDay = 4;  // six-hour intervals keep a week to 28 samples

struct Recording {
    std::vector<TrendSample> samples;
    RecordedSamples recorded;
};

// Phase voltages per interval; an interval listed in `missing` stays zero
// and unrecorded, as a load leaves it.
Recording recording(const std::vector<std::array<double, 3>> &volts, const std::vector<int> &missing)
{
    Recording r;
    r.samples.resize(volts.size());
    for (std::size_t k = 0; k < volts.size(); ++k) {
        TrendSample &s = r.samples[k];
        s.day = kDay + static_cast<double>(k / kPerDay);
        s.timeOfDay = static_cast<double>(k % kPerDay) / kPerDay;
        s.time = s.day + s.timeOfDay;
        if (std::find(missing.begin(), missing.end(), static_cast<int>(k)) != missing.end()) continue;
        r.recorded.set(k);
        for (int p = 0; p < 3; ++p) s.volts[p] = volts[k][static_cast<std::size_t>(p)];
    }
    return r;
}

// 277 / 480 Y, eight days: Range A 263.15 - 290.85 V, Range B 253.92 -
// 293.16 V, EN 50160 band 249.3 - 304.7 V. Interval 10 is missing. Phase A
// dips to 249 V once (outside both ranges and the band), phase B stays at
// 295 V (above Range B, inside the band), phase C at 263.2 V (inside A).
Recording wye277()
{
    std::vector<std::array<double, 3>> volts(32, {277.0, 295.0, 263.2});
    volts[3][0] = 249.0;
    return recording(volts, {10});
}

TEST(VoltageCompliance, SingleServiceSharesLeaveOutMissingIntervals)
{
    // 120 V single phase over two days; interval 5 is missing.
    std::vector<std::array<double, 3>> volts;
    for (double v : {120.0, 113.9, 114.0, 126.0, 126.1, 0.0, 127.0, 109.9}) volts.push_back({v, 0, 0});
    const Recording r = recording(volts, {5});
    const auto phases = fVoltageCompliance({r.samples, r.recorded, kPerDay, 0});
    ASSERT_EQ(phases.size(), 1u);
    const PhaseCompliance &a = phases[0];
    EXPECT_EQ(a.recorded, 7);
    EXPECT_EQ(a.inRangeA, 3);  // 120, 114, 126
    EXPECT_EQ(a.inRangeB, 6);  // all but 109.9
    // 127 and 109.9 follow the gap; the gap does not join them to 126.1.
    EXPECT_EQ(a.longestOutsideA, 2);
    EXPECT_EQ(a.longestOutsideAStart, 6);
    EXPECT_TRUE(a.weeks.empty());
}

TEST(VoltageCompliance, RangesScaleToA277VoltServiceAndWeeksCountRecordedIntervals)
{
    const Recording r = wye277();
    const auto phases = fVoltageCompliance({r.samples, r.recorded, kPerDay, 6});
    ASSERT_EQ(phases.size(), 3u);
    for (const auto &c : phases) {
        EXPECT_EQ(c.nominal, 277);
        EXPECT_EQ(c.recorded, 31);
        // One whole week (28 intervals); the eighth day is no week.
        ASSERT_EQ(c.weeks.size(), 1u);
        EXPECT_EQ(c.weeks[0].recorded, 27);
    }
    const PhaseCompliance &a = phases[0];
    EXPECT_EQ(a.inRangeA, 30);
    EXPECT_EQ(a.inRangeB, 30);
    EXPECT_EQ(a.longestOutsideA, 1);
    EXPECT_EQ(a.longestOutsideAStart, 3);
    // 26 of 27 within the band: 96.3 %, which meets the 95 %; counting the
    // missing interval it would be 26 of 28, 92.9 %, which does not.
    EXPECT_EQ(a.weeks[0].withinBand, 26);
    EXPECT_TRUE(a.weeks[0].meets());

    const PhaseCompliance &b = phases[1];
    EXPECT_EQ(b.inRangeA, 0);
    EXPECT_EQ(b.inRangeB, 0);
    EXPECT_EQ(b.longestOutsideA, 21);  // intervals 11 to 31, after the gap
    EXPECT_EQ(b.longestOutsideAStart, 11);
    EXPECT_TRUE(b.weeks[0].meets());

    const PhaseCompliance &c = phases[2];
    EXPECT_EQ(c.inRangeA, 31);
    EXPECT_EQ(c.longestOutsideAStart, -1);
    EXPECT_NEAR(fSharePercent(a.inRangeA, a.recorded), 96.774, 0.001);
}

TEST(VoltageCompliance, ReportMatchesItsReference)
{
    // Regenerate: run chart_standards_test with ZZ_WRITE_REFERENCES=1 and review the diff.
    const Recording r = wye277();
    const ReportHeader header{QStringLiteral("Tri-County Electric"), QStringLiteral("03-13-2010"),
                              QStringLiteral("Plant 2"), QStringLiteral("277 / 480  Y")};
    TestFolder folder;
    const QString path = folder.file("compliance.txt");
    QString error;
    ASSERT_TRUE(zWriteReport(path, fComplianceReport({{r.samples, r.recorded, kPerDay, 6}, header}), true, &error))
        << error.toStdString();
    referencefiles::expectMatches(QStringLiteral(ZZ_REPORT_REFERENCES "/compliance.txt"), referencefiles::read(path));
}

}  // namespace
