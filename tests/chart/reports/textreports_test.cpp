// The min/max and interruption reports, from files laid out as the main
// program's download writes them, against reference reports.

#include "referencefiles.h"
#include "reports/blinkreport.h"
#include "reports/minmaxreport.h"
#include "reports/reportfile.h"
#include "testfolder.h"
#include "textfile.h"
#include "recordfiles.h"
#include "reports/reportinputs.h"
#include "unitsetup.h"
#include "trend/interruptions.h"
#include "trend/modSVChart.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

const ReportHeader kHeader{QStringLiteral("Tri-County Electric"), QStringLiteral("03-07-2010"), QStringLiteral("Plant 2"),
                           QStringLiteral("120 / 208  Y")};

// The unit's "mm" reply: per group and phase the maximum, then the minimum,
// in tenths of volts, with the moment as two-digit year, month, day, hour,
// minute, second. Phase A's one-minute maximum is 1,234.5 volts.
QStringList minMaxReply(int lines = 30)
{
    QStringList reply;
    for (int g = 0; g < kMinMaxGroups; ++g) {
        for (int p = 0; p < 3; ++p) {
            const int max = g == 0 && p == 0 ? 12345 : 1250 + 100 * g + 10 * p + 4;
            reply << QStringLiteral("%1,10,3,%2,%3,%4,7").arg(max).arg(5 + g).arg(13 + p).arg(10 * g + p);
            reply << QStringLiteral("%1,10,3,%2,%3,%4,59").arg(1100 + 100 * g + 10 * p + 6).arg(5 + g).arg(2 + p).arg(5 * g);
        }
    }
    return reply.mid(0, lines);
}

QString writeMinMax(const TestFolder &folder, int configCode, int lines = 30)
{
    const QString path = folder.file(QStringLiteral("M100307.dat"));
    QStringList file{QStringLiteral("Plant 2"), QStringLiteral(" %1 ").arg(configCode), QStringLiteral("03-07-2010")};
    EXPECT_TRUE(conv::writeTextFile(path, file + minMaxReply(lines)));
    return path;
}

// The header as the chart window makes it: the service the file names.
ReportHeader headerOf(const MinMaxFile &file)
{
    ReportHeader header = kHeader;
    header.configuration = modSVChart::fMinMaxCaption(file.configCode).value_or(header.configuration);
    return header;
}

QByteArray written(const QStringList &lines, bool lastLineEnded)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("report.txt"));
    EXPECT_TRUE(zWriteReport(path, lines, lastLineEnded, nullptr));
    return referencefiles::read(path);
}

// Text at a column counted from 1.
QString at(const QString &line, int column, int width) { return line.mid(column - 1, width); }

}  // namespace

TEST(MinMaxReport, ThreePhaseServiceShowsPhaseAndPhaseToPhaseBlocks)
{
    TestFolder folder;
    const auto file = fReadMinMax(writeMinMax(folder, 2));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->location, "Plant 2");
    EXPECT_EQ(file->configCode, 2);
    EXPECT_EQ(file->downloadDate, "03-07-2010");
    EXPECT_EQ(fdt(*file, 1, 2, true), "03/06/10");
    EXPECT_EQ(ftm(*file, 1, 2, false), "04:05:59");

    const QStringList lines = fMinMaxReport(*file, headerOf(*file));
    const QByteArray bytes = written(lines, false);
    referencefiles::expectMatches(QStringLiteral(ZZ_REPORT_REFERENCES "/minmax_threephase.txt"), bytes);
    EXPECT_FALSE(bytes.endsWith('\n')) << "the last line has no line end";
    // One-minute phase A: minimum at 16, maximum cut to its first five characters at 49.
    const QString &values = lines[10];
    EXPECT_TRUE(values.startsWith("1 Minute"));
    EXPECT_EQ(at(values, 16, 5), "110.6");
    EXPECT_EQ(at(values, 49, 5), "1234.");
    EXPECT_EQ(at(lines[11], 13, 8), "03/05/10");
    EXPECT_EQ(at(lines[12], 66, 8), "15:02:07");
}

TEST(MinMaxReport, ColumnsAndHeadingsFollowTheServiceType)
{
    const QString abc = QStringLiteral("                 A         B         C            A         B         C");
    const QString split = QStringLiteral("                 A         B         AB           A         B         AB");
    struct Case {
        int code;
        QString heading;
        bool phaseToPhaseBlocks;
    };
    for (const Case &c : {Case{0, abc, false}, Case{1, split, false}, Case{3, abc, true}, Case{4, split, false},
                          Case{5, abc, true}, Case{6, abc, true}, Case{7, split, false}, Case{8, abc, true},
                          Case{9, split, false}}) {
        TestFolder folder;
        const auto file = fReadMinMax(writeMinMax(folder, c.code));
        ASSERT_TRUE(file);
        const QStringList lines = fMinMaxReport(*file, headerOf(*file));
        EXPECT_EQ(lines[8], c.heading) << c.code;
        EXPECT_EQ(lines.size(), c.phaseToPhaseBlocks ? 32 : 18) << c.code;
    }
}

TEST(MinMaxReport, SinglePhaseShowsPhaseAOnlySplitPhaseTakesABFromThePhaseToPhaseGroup)
{
    TestFolder folder;
    const auto single = fReadMinMax(writeMinMax(folder, 0));
    ASSERT_TRUE(single);
    const QStringList singleLines = fMinMaxReport(*single, headerOf(*single));
    referencefiles::expectMatches(QStringLiteral(ZZ_REPORT_REFERENCES "/minmax_singlephase.txt"), written(singleLines, false));
    EXPECT_EQ(singleLines[10], "1 Minute       110.6                            1234.");

    const auto split = fReadMinMax(writeMinMax(folder, 1));
    ASSERT_TRUE(split);
    const QStringList splitLines = fMinMaxReport(*split, headerOf(*split));
    referencefiles::expectMatches(QStringLiteral(ZZ_REPORT_REFERENCES "/minmax_splitphase.txt"), written(splitLines, false));
    // Third column: AB of the one-minute (group 1) and four-second (group 3) phase-to-phase groups.
    EXPECT_EQ(at(splitLines[10], 36, 5), "120.6");
    EXPECT_EQ(at(splitLines[10], 69, 5), "135.4");
    EXPECT_EQ(at(splitLines[15], 36, 5), "140.6");
    EXPECT_EQ(at(splitLines[15], 69, 5), "155.4");
}

TEST(MinMaxReport, AShortReplyLeavesItsMissingEntriesBlankAndAFileWithoutHeaderIsRefused)
{
    TestFolder folder;
    // Four lines: phase A and B of the one-minute group, nothing more.
    const auto file = fReadMinMax(writeMinMax(folder, 2, 4));
    ASSERT_TRUE(file);
    const QStringList lines = fMinMaxReport(*file, headerOf(*file));
    EXPECT_EQ(lines[10], "1 Minute       110.6     111.6                  1234.     126.4");
    EXPECT_EQ(lines[16].trimmed(), "");  // phase-to-phase values: none
    EXPECT_EQ(lines[17], "Date");

    const QString headless = folder.file(QStringLiteral("M100308.dat"));
    ASSERT_TRUE(conv::writeTextFile(headless, {QStringLiteral("Plant 2")}));
    EXPECT_FALSE(fReadMinMax(headless));
    EXPECT_FALSE(fReadMinMax(folder.file(QStringLiteral("none.dat"))));
}

TEST(ReportFile, ReportsGoBesideTheirDataFileButNeverOverIt)
{
    EXPECT_EQ(fReportPathBeside("/d/svdata/20417/M100307.dat"), "/d/svdata/20417/M100307.txt");
    EXPECT_EQ(fReportPathBeside("/d/svdata/20417/I100307"), "/d/svdata/20417/I100307.txt");
    EXPECT_FALSE(fReportPathBeside("/d/svdata/20417/I100307.txt"));
}

namespace {

// An interruption file as the download writes it; records as the unit sends
// them: minimum A, B, C, average A, B, C (raw steps), duration, start.
QString writeBlinks(const TestFolder &folder, int configCode, const QStringList &records)
{
    const QString path = folder.file(QStringLiteral("I100307.dat"));
    QStringList lines{QStringLiteral("Plant 2"), QStringLiteral(" %1 ").arg(configCode), QStringLiteral("03-07-2010"),
                      QStringLiteral(" %1 ").arg(records.size())};
    EXPECT_TRUE(conv::writeTextFile(path, lines + records));
    return path;
}

// The report of the records at the line frequency the download saved (60 Hz
// unless said).
QStringList blinkReport(int configCode, const QStringList &records, std::optional<int> savedLineHz = 60)
{
    TestFolder folder;
    modSVChart::zGetBlinkInfo(nullptr, writeBlinks(folder, configCode, records), modSVChart::programInterruptions());
    const ReportHeader header{QStringLiteral("Tri-County Electric"), modSVChart::reportDownloadDate,
                              modSVChart::reportLocation, modSVChart::reportConfiguration};
    return fBlinkReport({modSVChart::interruptions.data(), static_cast<std::size_t>(modSVChart::interruptionCount)},
                        header, savedLineHz);
}

const QStringList kThreeBlinks{QStringLiteral("50,55,60,64,65,66,30,10,3,5,14,5,9"),
                               QStringLiteral("10,20,30,60,61,62,1005,10,3,6,0,0,0"),
                               QStringLiteral("0,0,0,3,4,5,-1,10,3,6,23,59,59")};

}  // namespace

TEST(BlinkReport, DurationsInCyclesAndSecondsOrPowerOutage)
{
    const QStringList lines = blinkReport(2, kThreeBlinks);
    referencefiles::expectMatches(QStringLiteral(ZZ_REPORT_REFERENCES "/blinks_threephase.txt"), written(lines, true));
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[5], "Configuration: 120 / 208  Y");
    // 30 half cycles: 15.0 cycles, 0.250 s; 1005: 1000 + 5 s = 300.0 cycles.
    EXPECT_EQ(at(lines[10], 1, 18), "03-05-10  14:05:09");
    EXPECT_EQ(at(lines[10], 22, 5), " 89.5");  // 50 steps of 1.789 V
    EXPECT_EQ(at(lines[10], 64, 16), "   15.0    0.250");
    EXPECT_EQ(at(lines[11], 64, 16), "  300.0    5.000");
    EXPECT_EQ(lines[12].mid(61), "      Power Outage");
}

// Half cycles turn into seconds at the line frequency saved with the
// download; without a saved set-up the report keeps 60 Hz and says so in one
// line, the only difference from the report of a 60 Hz set-up.
TEST(BlinkReport, SecondsAtTheSavedLineFrequencyElse60HzSaidSo)
{
    const QStringList assumed = blinkReport(2, kThreeBlinks, std::nullopt);
    referencefiles::expectMatches(QStringLiteral(ZZ_REPORT_REFERENCES "/blinks_assumed60.txt"), written(assumed, true));
    QStringList withoutTheLine = assumed;
    withoutTheLine.removeAt(6);
    EXPECT_EQ(assumed[6], "Line Frequency: 60 Hz assumed (no set-up was saved with this download)");
    EXPECT_EQ(withoutTheLine, blinkReport(2, kThreeBlinks, 60));

    const QStringList fifty = blinkReport(2, kThreeBlinks, 50);
    ASSERT_EQ(fifty.size(), 14);
    EXPECT_EQ(fifty[6], "Line Frequency: 50 Hz (saved with this download)");
    // 30 half cycles: 15.0 cycles, 0.300 s at 50 Hz; 1005: the unit logged 5 whole seconds, 250 cycles.
    EXPECT_EQ(at(fifty[11], 64, 16), "   15.0    0.300");
    EXPECT_EQ(at(fifty[12], 64, 16), "  250.0    5.000");
    EXPECT_EQ(fifty[13].mid(61), "      Power Outage");
}

// The set-up saved beside a download's interruption file gives its line
// frequency; the chart window and zozi-collect both take it from there.
TEST(BlinkReport, TheSavedLineFrequencyIsTheSetupFilesBesideTheTables)
{
    TestFolder folder;
    const QStringList reply = {"0", "50", "15", "3", "0", "2", "50", "3", "1", "0", "3.35"};
    const auto save = [&](const QString &name, const QStringList &lines) {
        ASSERT_TRUE(conv::writeTextFile(folder.file(name), lines));
    };
    save("S100307.dat", records::setupFileLines({"Plant 2", QDate(2010, 3, 7), "20417", reply, std::nullopt}));
    QStringList sixty = reply;
    sixty[8] = "0";
    save("S100308.dat", records::setupFileLines({"Plant 2", QDate(2010, 3, 8), "20417", sixty, "Feeder 3"}));
    save("S100309.dat", {"Plant 2", "03-09-2010", "20417", " 11 ", "0", "50"});  // cut short
    const struct {
        const char *table;
        std::optional<int> hz;
    } cases[] = {
        {"I100307.dat", 50},          {"M100307.dat", 50},          {"I100308.dat", 60},
        {"I100309.dat", std::nullopt}, {"I100310.dat", std::nullopt}, {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fSavedLineHz(QString(c.table).isEmpty() ? QString() : folder.file(c.table)), c.hz) << c.table;
}

TEST(BlinkReport, SingleAndSplitPhaseServicesPrintTheirMissingPhasesAsZero)
{
    const QString record = QStringLiteral("50,55,60,64,65,66,30,10,3,5,14,5,9");
    const QStringList single = blinkReport(0, {record});
    EXPECT_EQ(single[5], "Configuration: 120 Volt Single Phase");
    EXPECT_EQ(at(single[10], 19, 43), "    89.5    0.0    0.0  114.5    0.0    0.0");
    const QStringList split = blinkReport(1, {record});
    EXPECT_EQ(split[5], "Configuration: 240 Volt Split Phase");
    EXPECT_EQ(at(split[10], 19, 43), "    89.5   98.4    0.0  114.5  116.3    0.0");
}
