// The loaded days as comma-separated values: the strips' columns as the
// tabular report has them, ISO dates, and empty cells where no file gave a
// sample.

#include "dayserial.h"
#include "referencefiles.h"
#include "reports/csvexport.h"
#include "reports/reportfile.h"
#include "testfolder.h"

#include <gtest/gtest.h>
#include <vector>

using namespace modSVChart;
using namespace reports;

TEST(CsvExport, RowsPerSampleWithEmptyCellsWhereNoFileGaveOne)
{
    // Two days of six-hour samples; the files gave the first day and the
    // first sample of the second.
    constexpr int kPerDay = 4;
    const double first = *conv::daySerial(2010, 3, 5);
    std::vector<TrendSample> samples(2 * kPerDay);
    RecordedSamples given;
    for (int k = 0; k < 2 * kPerDay; ++k) {
        TrendSample &s = samples[static_cast<std::size_t>(k)];
        s.day = first + k / kPerDay;
        s.timeOfDay = static_cast<double>(k % kPerDay) / kPerDay;
        s.time = s.day + s.timeOfDay;
        if (k > kPerDay) continue;
        given.set(static_cast<std::size_t>(k));
        for (int p = 0; p < 3; ++p) {
            s.volts[p] = 120 + k + p / 10.0;
            s.amps[p] = 10;
            s.angle[p] = k == 2 ? 0 : 30;
        }
    }
    const std::vector<StripFormat> strips{
        {"Voltage", "A", 130, 100, 0}, {"Power Factor", "3", 100, -100, 0}, {"Odd, \"quoted\"", "B", 1, 0, 0}};
    const std::vector<QString> headers{"Voltage A", "Power Factor 3Ph", "Odd, \"quoted\" B"};
    const QStringList lines = fCsvTable({samples, given, kPerDay, strips, headers, {}});

    ASSERT_EQ(lines.size(), 1 + 2 * kPerDay);
    EXPECT_EQ(lines[0], "Date Time,Voltage A,Power Factor 3Ph,\"Odd, \"\"quoted\"\" B\"");
    EXPECT_EQ(lines[2], "2010-03-05 06:00,121.0,86.6,0.0");
    EXPECT_EQ(lines[3], "2010-03-05 12:00,122.0,100.0,0.0");
    EXPECT_EQ(lines[5], "2010-03-06 00:00,124.0,86.6,0.0");
    EXPECT_EQ(lines[6], "2010-03-06 06:00,,,") << "no file gave it";

    TestFolder folder;
    const QString path = folder.file(QStringLiteral("export.csv"));
    ASSERT_TRUE(zWriteReport(path, lines, true, nullptr));
    referencefiles::expectMatches(QStringLiteral(ZZ_REPORT_REFERENCES "/export.csv"), referencefiles::read(path));
}
