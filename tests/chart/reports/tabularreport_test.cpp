// The tabular trend report from samples as a load leaves them: rows,
// columns, energy, and maxima and minima over the rows that were recorded.

#include "dayserial.h"
#include "referencefiles.h"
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

// The first `count` samples given by a file.
RecordedSamples givenUntil(int count)
{
    RecordedSamples given;
    for (int k = 0; k < count; ++k) given.set(static_cast<std::size_t>(k));
    return given;
}

struct Report {
    std::vector<StripFormat> strips;
    std::vector<QString> headers;
    QStringList lines;
};

Report tabular(const std::vector<TrendSample> &rows, const RecordedSamples &given, int samplesPerDay,
               std::vector<StripFormat> strips, std::vector<QString> headers)
{
    Report r{std::move(strips), std::move(headers), {}};
    r.lines = fTabularReport({rows, given, samplesPerDay, r.strips, r.headers, kHeader, 2});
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
    // Hourly samples of one day; the file gave zeros for the last six hours
    // (an outage), which print as such.
    const auto rows = samples(24, 24, 18, [](int k, TrendSample &s) {
        for (int p = 0; p < 3; ++p) {
            s.volts[p] = 120 + p + k / 10.0;
            s.amps[p] = 10 + k;
            s.angle[p] = 30;
        }
        s.amps[3] = 2;
        s.maxVoltsPP[0] = 210 + k;
    });
    const Report r = tabular(rows, givenUntil(24), 24,
                             {{"Voltage", "A", 130, 100, 0}, {"kW", "3", 20, 0, 0}, {"Power Factor", "3", 100, -100, 0},
                              {"Max Ph-Ph", "AB", 250, 200, 0}, {"Current", "N", 10, 0, 0}},
                             {"Voltage A", "kW 3Ph", "Power Factor 3Ph", "Max Ph-Ph AB", "Current N"});
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("Plant 2 download on 03-07-2010.txt"));
    ASSERT_TRUE(zWriteReport(path, r.lines, true, nullptr));
    referencefiles::expectMatches(QStringLiteral(ZZ_REPORT_REFERENCES "/tabular.txt"), referencefiles::read(path));

    EXPECT_EQ(r.lines[6], "From:          03/05/10");
    EXPECT_EQ(r.lines[7], "Through:       03/05/10");
    EXPECT_EQ(r.lines[9], "Date      Time      Voltage A      kW 3Ph      PF 3Ph  MaxPhPh AB   Current N");
    EXPECT_EQ(r.lines[11], "03/05/10  00:00         120.0         3.1        86.6       210.0         2.0");
    for (const QString &line : r.lines.mid(11, 24)) EXPECT_EQ(line.size(), 17 + 5 * 12) << line.toStdString();
    // Rows without a voltage are zero, yet the minima are those of the rows with one.
    EXPECT_EQ(r.lines[34], "03/05/10  23:00           0.0         0.0         0.0         0.0         0.0");
    EXPECT_EQ(r.lines.at(r.lines.size() - 2), "Maximum                 121.7         8.6        86.6       227.0         2.0");
    EXPECT_EQ(r.lines.last(), "Minimum                 120.0         3.1        86.6       210.0         2.0");
}

// Captions of up to 11 characters head their columns as they always did.
TEST(TabularReport, CaptionsThatFitHeadTheirColumnsUnchanged)
{
    const auto rows = samples(24, 4, 4, tenKilowatts);
    const Report r = tabular(rows, givenUntil(4), 24,
                             {{"Voltage", "3", 130, 100, 0}, {"V Ph-Ph", "AB", 250, 200, 0}, {"Current", "N", 10, 0, 0},
                              {"kVAr", "3", 20, 0, 0}, {"Max V", "C", 130, 100, 0}, {"Min V", "3", 130, 100, 0}},
                             {"Voltage 3Ph", "V Ph-Ph AB", "Current N", "kVAr 3Ph", "Max V C", "Min V 3Ph"});
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("fitting.txt"));
    ASSERT_TRUE(zWriteReport(path, r.lines, true, nullptr));
    referencefiles::expectMatches(QStringLiteral(ZZ_REPORT_REFERENCES "/tabular_fitting.txt"), referencefiles::read(path));
}

// A caption longer than a column takes the parameter's short name, so the
// phase always shows and the columns of one quantity can be told apart.
TEST(TabularReport, LongCaptionsKeepTheirPhase)
{
    struct Case {
        const char *parameter;
        const char *phase;
        const char *header;  // as the chart window makes it
        const char *column;
    };
    const Case cases[] = {
        {"Power Factor", "A", "Power Factor A", "        PF A"},
        {"Power Factor", "B", "Power Factor B", "        PF B"},
        {"Power Factor", "C", "Power Factor C", "        PF C"},
        {"Power Factor", "3", "Power Factor 3Ph", "      PF 3Ph"},
        {"Max Ph-Ph", "AB", "Max Ph-Ph AB", "  MaxPhPh AB"},
        {"Min Ph-Ph", "CA", "Min Ph-Ph CA", "  MinPhPh CA"},
        {"Max Ph-Ph", "3", "Max Ph-Ph 3Ph", " MaxPhPh 3Ph"},
        {"phase angle +", "B", "phase angle + B", "   Angle + B"},
        {"Phase Angle -", "3", "Phase Angle - 3Ph", " Angle - 3Ph"},
        // Outside the table: the name is cut short of the phase.
        {"Harmonic Distortion", "B", "Harmonic Distortion B", "  Harmonic B"},
        {"Flicker Severity", "3", "Flicker Severity 3Ph", " Flicker 3Ph"},
    };
    std::vector<StripFormat> strips;
    std::vector<QString> headers;
    QString heading = QStringLiteral("Date      Time   ");
    for (const Case &c : cases) {
        strips.push_back({c.parameter, c.phase, 100, 0, 0});
        headers.emplace_back(c.header);
        heading += QLatin1String(c.column);
    }
    const Report r = tabular(samples(24, 2, 2, tenKilowatts), givenUntil(2), 24, strips, headers);
    EXPECT_EQ(r.lines[9], heading);
    for (const QString &line : r.lines.mid(9))
        if (!line.isEmpty()) {
            EXPECT_EQ(line.size(), 17 + 12 * std::size(cases)) << line.toStdString();
        }
}

TEST(TabularReport, EnergyOfPowerColumnsWhateverTheirCase)
{
    // 96 quarter hours of 10.0 kW: 240.0 kWh.
    const auto rows = samples(96, 96, 96, tenKilowatts);
    const Report r = tabular(rows, givenUntil(96), 96,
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
    const Report r = tabular(rows, givenUntil(0), 96, {{"kW", "3", 20, 0, 0}, {"Power Factor", "A", 100, -100, 0}},
                             {"kW 3Ph", "Power Factor A"});
    ASSERT_EQ(r.lines.size(), 11 + 192 + 4);
    EXPECT_EQ(r.lines[7], "Through:       03/06/10");
    EXPECT_EQ(r.lines.at(r.lines.size() - 3), "Consumption               0.0" + blanks(12));
    EXPECT_EQ(r.lines.at(r.lines.size() - 2), "Maximum          " + blanks(24));
    EXPECT_EQ(r.lines.last(), "Minimum          " + blanks(24));
    EXPECT_FALSE(r.lines.join(QLatin1Char('\n')).contains("E+")) << "no starting value of the extremes shows";
}

TEST(TabularReport, RowsNoFileGaveAreBlankWhileTheClosingRowsKeepTheirRules)
{
    // Hourly samples of three days: the first whole, the second missing, the
    // third cut short after 11:00; at 05:00 on the first day the file gave an
    // outage (zeros), which prints as 0.0.
    constexpr int kPerDay = 24;
    const auto rows = samples(kPerDay, 3 * kPerDay, 3 * kPerDay, [](int k, TrendSample &s) {
        if (k == 5) return;
        for (int p = 0; p < 3; ++p) {
            s.volts[p] = 120;
            s.amps[p] = 10 + k % kPerDay;
            s.angle[p] = 30;
        }
    });
    // The missing day and the rest of the short day are zero, as the loader leaves them.
    std::vector<TrendSample> loaded = rows;
    RecordedSamples given;
    for (int k = 0; k < 3 * kPerDay; ++k) {
        const bool fromFile = k < kPerDay || (k >= 2 * kPerDay && k < 2 * kPerDay + 12);
        given.set(static_cast<std::size_t>(k), fromFile);
        if (!fromFile) {
            TrendSample &s = loaded[static_cast<std::size_t>(k)];
            s = TrendSample{s.time, s.day, s.timeOfDay};
        }
    }
    const std::vector<StripFormat> strips{{"Voltage", "A", 130, 100, 0}, {"kW", "3", 20, 0, 0}, {"Power Factor", "A", 100, -100, 0}};
    const std::vector<QString> headers{"Voltage A", "kW 3Ph", "Power Factor A"};
    const Report r = tabular(loaded, given, kPerDay, strips, headers);
    ASSERT_EQ(r.lines.size(), 11 + 3 * kPerDay + 4);
    const QStringList table = r.lines.mid(11, 3 * kPerDay);
    for (int k = 0; k < 3 * kPerDay; ++k) {
        const QString &row = table[k];
        EXPECT_EQ(row.size(), 17 + 3 * 12) << row.toStdString();
        EXPECT_EQ(row.mid(17) == blanks(3 * 12), !given[static_cast<std::size_t>(k)]) << row.toStdString();
    }
    EXPECT_EQ(table[5], "03/05/10  05:00           0.0         0.0       100.0");
    EXPECT_EQ(table[kPerDay], "03/06/10  00:00  " + blanks(36)) << "a power factor of nothing would be 100.0";
    EXPECT_EQ(table[2 * kPerDay + 12], "03/07/10  12:00  " + blanks(36));

    // The closing rows are those of the same samples with every row printed.
    const Report printed = tabular(loaded, givenUntil(3 * kPerDay), kPerDay, strips, headers);
    EXPECT_EQ(r.lines.mid(r.lines.size() - 4), printed.lines.mid(printed.lines.size() - 4));
    EXPECT_EQ(r.lines.at(r.lines.size() - 3).mid(29, 12), "       214.2");
}

TEST(TabularReport, RowsOfALoadNeverExceedTheSampleArray)
{
    EXPECT_EQ(fReportRows(96, 2), 192);
    EXPECT_EQ(fReportRows(1440, 28), kTrendSampleCount);
    EXPECT_EQ(fReportRows(0, 3), 0);
}
