// The workbook read back by an independent reader (openpyxl, run by the
// system's python3): values, date values, number formats, widths, bold rows
// and alignment.

#include "dayserial.h"
#include "reports/workbook.h"
#include "testfolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <vector>

using namespace modSVChart;
using namespace reports;

namespace {

// Excel keeps a column width with the padding of its default font: width 14
// is stored as 14 + 5/7 rounded to 1/256.
double storedWidth(double width) { return static_cast<int>((width * 7 + 5) / 7 * 256) / 256.0; }

// Runs the read-back script on the workbook and parses its standard output as one JSON object. A
// failed, hung or crashing script is recorded as a test failure, not an abort; its output then
// does not parse to an object, so the result is empty, and each caller asserts that it is not.
QJsonObject readBack(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ZZ_READBACK_WORKBOOK), path});
    // Waits at most 30 seconds; on a timeout this returns false and the exit code is not
    // meaningful.
    EXPECT_TRUE(python.waitForFinished(30000));
    const QByteArray errors = python.readAllStandardError();
    // The script's standard error is shown with the failure so a missing reader module can be
    // seen.
    EXPECT_EQ(python.exitCode(), 0) << errors.toStdString() << " (python3-openpyxl is installed by scripts/setup.sh)";
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

}  // namespace

TEST(Workbook, SheetLayoutReadsBackWithValuesFormatsWidthsBoldAndDates)
{
    // Two days of 15-minute samples.
    std::vector<TrendSample> rows(192);
    // The optional is dereferenced unchecked; a valid calendar date is assumed.
    const double day0 = *conv::daySerial(2010, 3, 5);
    for (int k = 0; k < 192; ++k) {
        TrendSample &s = rows[static_cast<std::size_t>(k)];
        // Integer division gives day 0 for samples 0 to 95 and day 1 for 96 to 191; one quarter
        // hour is 1/96 of a day, so sample 1 is 00:15.
        s.day = day0 + k / 96;
        s.timeOfDay = (k % 96) / 96.0;
        s.time = s.day + s.timeOfDay;
        // Each sample's phase A voltage rises by 0.01, so sample 1 reads 120.01 (row 6) and sample
        // 191 reads 121.91 (the last row).
        s.volts[0] = 120 + k / 100.0;
        s.amps[0] = 10;
    }
    // There are three strips and three captions; the second caption is expected to head its column
    // only as "Switches".
    const std::vector<StripFormat> strips{{"Voltage", "A", 130, 100, 0}, {"Current", "A", 50, 0, 0}, {"kW", "3", 5, 0, 0}};
    const std::vector<QString> captions{"Voltage - Phase A", "Door Switches - Phase A", "kW - Total"};
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("Plant 2.xlsx"));
    QString error;
    RecordedSamples given;
    // Called with no index; the test then expects values in every data row it checks.
    given.set();
    ASSERT_TRUE(zWriteWorkbook(path, {"Dezezerezi  --  Format:  Feeder 4", "Plant 2 download on 03-07-2010", captions, strips, rows, given},
                               &error))
        << error.toStdString();

    const QJsonObject book = readBack(path);
    ASSERT_FALSE(book.isEmpty());
    // Rows 1 to 4 hold the title, the entry, a blank row and the headers, so the 192 samples end
    // at row 196. The five columns are date, time and one per strip.
    EXPECT_EQ(book["max_row"].toInt(), 4 + 192);
    EXPECT_EQ(book["max_column"].toInt(), 5);
    const QJsonObject widths = book["widths"].toObject();
    // For example, storedWidth(14) is (98 + 5) / 7 × 256 = 3766.86, truncated to 3766 / 256 =
    // 14.7109375; width 12 gives 12.7109375.
    EXPECT_DOUBLE_EQ(widths["A"].toDouble(), storedWidth(14));
    EXPECT_DOUBLE_EQ(widths["B"].toDouble(), storedWidth(14));
    for (const char *column : {"C", "D", "E"}) EXPECT_DOUBLE_EQ(widths[column].toDouble(), storedWidth(12)) << column;

    const QJsonObject cells = book["cells"].toObject();
    const auto c = [&](const char *name) { return cells[name].toObject(); };
    EXPECT_EQ(c("A1")["value"].toString(), "Dezezerezi  --  Format:  Feeder 4");
    EXPECT_EQ(c("A2")["value"].toString(), "Plant 2 download on 03-07-2010");
    for (const char *name : {"A1", "A2"}) {
        EXPECT_TRUE(c(name)["bold"].toBool()) << name;
        EXPECT_EQ(c(name)["align"].toString(), "left") << name;
    }
    EXPECT_TRUE(c("A3")["value"].isNull());
    const char *headers[][2] = {{"A4", "Date"}, {"B4", "Time"}, {"C4", "Voltage - Phase A"}, {"D4", "Switches"}, {"E4", "kW - Total"}};
    for (const auto &[name, text] : headers) {
        EXPECT_EQ(c(name)["value"].toString(), text) << name;
        EXPECT_TRUE(c(name)["bold"].toBool()) << name;
        EXPECT_EQ(c(name)["align"].toString(), "right") << name;
    }

    // First data row: the day and the time of day as date values, the strips' values.
    EXPECT_TRUE(c("A5")["is_date"].toBool());
    // Data start at row 5, so A5 is the first sample's day at midnight.
    EXPECT_EQ(c("A5")["value"].toObject()["iso"].toString(), "2010-03-05T00:00:00");
    EXPECT_TRUE(c("B6")["is_date"].toBool());
    EXPECT_EQ(c("B6")["value"].toObject()["iso"].toString(), "00:15:00");
    EXPECT_DOUBLE_EQ(c("C6")["value"].toDouble(), 120.01);
    EXPECT_EQ(c("C6")["format"].toString(), "0.0");
    EXPECT_EQ(c("D6")["format"].toString(), "General") << "a switches column has no number format";
    // The expected 1.2001 equals 120.01 × 10 / 1000, the voltage and current of sample 1.
    EXPECT_DOUBLE_EQ(c("E6")["value"].toDouble(), 1.2001);
    for (const char *name : {"A6", "B6", "C6", "D6", "E6"}) {
        EXPECT_EQ(c(name)["align"].toString(), "right") << name;
        EXPECT_FALSE(c(name)["bold"].toBool()) << name;
    }

    // The last data row: sample 191 is day 1 at 95/96 of a day, that is 03/06 at 23:45, with
    // voltage 121.91.
    const QJsonArray last = book["last"].toArray();
    ASSERT_EQ(last.size(), 5);
    EXPECT_EQ(last[0].toObject()["value"].toObject()["iso"].toString(), "2010-03-06T00:00:00");
    EXPECT_EQ(last[1].toObject()["value"].toObject()["iso"].toString(), "23:45:00");
    EXPECT_DOUBLE_EQ(last[2].toObject()["value"].toDouble(), 121.91);
}

TEST(Workbook, SamplesNoFileGaveAreEmptyCellsAndGivenZerosStay)
{
    // Three quarter hours: the file gave the first, an outage (zeros); the
    // other two it did not give (the day was cut short).
    const double day = *conv::daySerial(2010, 3, 5);
    std::vector<TrendSample> rows(3);
    for (int k = 0; k < 3; ++k) {
        TrendSample &s = rows[static_cast<std::size_t>(k)];
        s.day = day;
        s.timeOfDay = k / 96.0;
        s.time = s.day + s.timeOfDay;
    }
    RecordedSamples given;
    // Only sample 0 is marked as given, so rows 6 and 7 must keep their date and time but have
    // empty value cells.
    given.set(0);
    const std::vector<StripFormat> strips{{"Voltage", "A", 130, 100, 0}, {"Power Factor", "A", 100, -100, 0}};
    const std::vector<QString> captions{"Voltage - Phase A", "Power Factor - Phase A"};
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("short.xlsx"));
    ASSERT_TRUE(zWriteWorkbook(path, {"c", "e", captions, strips, rows, given}, nullptr));

    const QJsonObject book = readBack(path);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(book["max_row"].toInt(), 4 + 3);
    const QJsonObject cells = book["cells"].toObject();
    const auto c = [&](const char *name) { return cells[name].toObject(); };
    // The default of -1 separates an empty cell from a stored zero. The outage's zeros stay as 0,
    // and its power factor is written as 100.
    EXPECT_EQ(c("C5")["value"].toDouble(-1), 0.0);
    EXPECT_EQ(c("D5")["value"].toDouble(-1), 100.0);
    EXPECT_EQ(c("B6")["value"].toObject()["iso"].toString(), "00:15:00") << "the row keeps its date and time";
    for (const char *name : {"C6", "D6"}) EXPECT_TRUE(c(name)["value"].isNull()) << name;
    const QJsonArray last = book["last"].toArray();
    ASSERT_EQ(last.size(), 4);
    // The last row is sample 2 at 2/96 of a day, 00:30; with two strips it has four cells.
    EXPECT_EQ(last[1].toObject()["value"].toObject()["iso"].toString(), "00:30:00");
    EXPECT_TRUE(last[2].toObject()["value"].isNull());
    EXPECT_TRUE(last[3].toObject()["value"].isNull());
}

TEST(Workbook, AFolderThatCannotHoldTheFileIsAFailureWithAReason)
{
    TestFolder folder;
    const std::vector<TrendSample> rows(4);
    const RecordedSamples given;
    const std::vector<StripFormat> strips{{"Voltage", "A", 130, 100, 0}};
    const std::vector<QString> captions{"Voltage - Phase A"};
    QString error;
    // The subfolder "missing" is never made, so the file cannot be created. The call must return
    // false and give a non-empty reason.
    EXPECT_FALSE(zWriteWorkbook(folder.file(QStringLiteral("missing/book.xlsx")), {"c", "e", captions, strips, rows, given}, &error));
    EXPECT_FALSE(error.isEmpty());
}
