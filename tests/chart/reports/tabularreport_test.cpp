// The tabular trend report from samples as a load leaves them: rows,
// columns, energy, and maxima and minima over the rows that were recorded.

#include "dayserial.h"
#include "referencefile.h"
#include "reports/reportfile.h"
#include "reports/tabularreport.h"
#include "testfolder.h"

#include <gtest/gtest.h>
#include <vector>

using namespace modSVChart;
using namespace reports;

namespace {

const double kDay = *conv::daySerial(2010, 3, 5);
const ReportHeader kHeader{QStringLiteral("Tri-County Electric"), QStringLiteral("03-07-2010"), QStringLiteral("Plant 2"),
                           QStringLiteral("120 / 208  Y")};

// Samples of consecutive days; `fill` sets the measured fields of sample k,
// and samples from `firstEmpty` on stay zero, as where nothing was recorded.
template <typename Fill>
std::vector<TrendSample> samples(int samplesPerDay, int count, int firstEmpty, Fill fill)
{
    std::vector<TrendSample> out(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        TrendSample &s = out[static_cast<std::size_t>(k)];
        s.day = kDay + k / samplesPerDay;
        s.timeOfDay = static_cast<double>(k % samplesPerDay) / samplesPerDay;
        s.time = s.day + s.timeOfDay;
        if (k < firstEmpty) fill(k, s);
    }
    return out;
}

struct Report {
    std::vector<StripFormat> strips;
    std::vector<QString> headers;
    QStringList lines;
};

Report tabular(const std::vector<TrendSample> &rows, int samplesPerDay, std::vector<StripFormat> strips,
               std::vector<QString> headers)
{
    Report r{std::move(strips), std::move(headers), {}};
    r.lines = fTabularReport({rows, samplesPerDay, r.strips, r.headers, kHeader, 2});
    return r;
}

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Phase A alone: 100 V and 100 A in phase, 10.0 kW.
void tenKilowatts(int, TrendSample &s)
{
    s.volts[0] = 100;
    s.amps[0] = 100;
}

}  // namespace

TEST(TabularReport, RowsColumnsEnergyAndExtremesMatchTheReference)
{
    // Hourly samples of one day; the last six hours were not recorded.
    const auto rows = samples(24, 24, 18, [](int k, TrendSample &s) {
        for (int p = 0; p < 3; ++p) {
            s.volts[p] = 120 + p + k / 10.0;
            s.amps[p] = 10 + k;
            s.angle[p] = 30;
        }
        s.amps[3] = 2;
        s.maxVoltsPP[0] = 210 + k;
    });
    const Report r = tabular(rows, 24,
                             {{"Voltage", "A", 130, 100, 0}, {"kW", "3", 20, 0, 0}, {"Power Factor", "3", 100, -100, 0},
                              {"Max Ph-Ph", "AB", 250, 200, 0}, {"Current", "N", 10, 0, 0}},
                             {"Voltage A", "kW 3Ph", "Power Factor 3Ph", "Max Ph-Ph AB", "Current N"});
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("Plant 2 download on 03-07-2010.txt"));
    ASSERT_TRUE(zWriteReport(path, r.lines, true, nullptr));
    referencefile::expectMatches(referencefile::read(path), QStringLiteral("tabular.txt"));

    EXPECT_EQ(r.lines[6], "From:          03/05/10");
    EXPECT_EQ(r.lines[7], "Through:       03/05/10");
    EXPECT_EQ(r.lines[9], "Date      Time      Voltage A      kW 3Ph Power Facto Max Ph-Ph A   Current N");
    EXPECT_EQ(r.lines[11], "03/05/10  00:00         120.0         3.1        86.6       210.0         2.0");
    for (const QString &line : r.lines.mid(11, 24)) EXPECT_EQ(line.size(), 17 + 5 * 12) << line.toStdString();
    // Unrecorded rows are zero, yet the minima are those of the recorded rows.
    EXPECT_EQ(r.lines[34], "03/05/10  23:00           0.0         0.0         0.0         0.0         0.0");
    EXPECT_EQ(r.lines.at(r.lines.size() - 2), "Maximum                 121.7         8.6        86.6       227.0         2.0");
    EXPECT_EQ(r.lines.last(), "Minimum                 120.0         3.1        86.6       210.0         2.0");
}

TEST(TabularReport, EnergyOfPowerColumnsWhateverTheirCase)
{
    // 96 quarter hours of 10.0 kW: 240.0 kWh.
    const auto rows = samples(96, 96, 96, tenKilowatts);
    const Report r = tabular(rows, 96,
                             {{"KW", "3", 20, 0, 0}, {"Volts", "A", 130, 100, 0}, {"kVA", "A", 20, 0, 0}, {"kvar", "3", 5, -5, 0}},
                             {"KW 3Ph", "Volts A", "kVA A", "kvar 3Ph"});
    const QString consumption = r.lines.at(r.lines.size() - 3);
    EXPECT_EQ(consumption, "Consumption      " + QStringLiteral("       240.0") + blanks(12) + "       240.0" + "         0.0");
    EXPECT_EQ(r.lines.at(r.lines.size() - 2).mid(17, 12), "        10.0");
}

TEST(TabularReport, ColumnsWithoutARecordedRowShowNoExtremesAndTheReportStillCompletes)
{
    // Two days that were not recorded at all: every row is zero.
    const auto rows = samples(96, 192, 0, tenKilowatts);
    const Report r = tabular(rows, 96, {{"kW", "3", 20, 0, 0}, {"Power Factor", "A", 100, -100, 0}},
                             {"kW 3Ph", "Power Factor A"});
    ASSERT_EQ(r.lines.size(), 11 + 192 + 4);
    EXPECT_EQ(r.lines[7], "Through:       03/06/10");
    EXPECT_EQ(r.lines.at(r.lines.size() - 3), "Consumption               0.0" + blanks(12));
    EXPECT_EQ(r.lines.at(r.lines.size() - 2), "Maximum          " + blanks(24));
    EXPECT_EQ(r.lines.last(), "Minimum          " + blanks(24));
    EXPECT_FALSE(r.lines.join(QLatin1Char('\n')).contains("E+")) << "no starting value of the extremes shows";
}

TEST(TabularReport, RowsOfALoadNeverExceedTheSampleArray)
{
    EXPECT_EQ(fReportRows(96, 2), 192);
    EXPECT_EQ(fReportRows(1440, 28), kTrendSampleCount);
    EXPECT_EQ(fReportRows(0, 3), 0);
}
