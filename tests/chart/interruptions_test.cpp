// The interruption table read from small interruption files: scaling and
// phases per service, durations, start times, the report header, the
// 41-record limit and a missing file.

#include "dayserial.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "textfile.h"
#include "trend/interruptions.h"

#include <QDir>
#include <array>
#include <gtest/gtest.h>

using namespace modSVChart;

namespace {

QString blinkFile(const TestFolder &folder, const QString &location, int configCode, const QStringList &records)
{
    const QString path = folder.file("I100307.dat");
    QStringList lines{location, QString(" %1 ").arg(configCode), "03-07-2010", QString(" %1 ").arg(records.size())};
    lines += records;
    EXPECT_TRUE(conv::writeTextFile(path, lines));
    return path;
}

// A table of the test's own: reading needs nothing of the program's.
class Interruptions : public ::testing::Test {
protected:
    void read(const QString &path) { zGetBlinkInfo(nullptr, path, {entries, count, location, configuration, downloadDate}); }

    std::array<InterruptionEntry, kMaxInterruptions> entries{};
    int count = 0;
    QString location;
    QString configuration;
    QString downloadDate;
};

}  // namespace

TEST_F(Interruptions, CaptionsAndScaleFactorsPerService)
{
    const struct {
        int code;
        const char *blink;
        double scale;
        const char *minMax;
    } cases[] = {
        {0, "120 Volt Single Phase", 1.789, "120 Volt Single Phase"},
        {1, "240 Volt Split Phase", 1.789, "240 Volt Split Phase"},
        {2, "120 / 208  Y", 1.789, "120 / 208  Y"},
        {3, "139 / 240  Y", 2.066, "139 / 240  Y"},
        {4, "240 3 Wire Delta", 3.578, "240 3 Wire Delta"},
        {5, "240 4 Wire Delta", 3.098, "240 4 Wire Delta"},
        {6, "277 / 480  Y", 4.13, "277 / 480  Y"},
        {7, "480 Delta", 7.155, "480 3 Wire Delta"},
        {8, "480 4 Wire Delta", 6.197, "480 4 Wire Delta"},
        {9, "480 4 Wire Delta", 6.197, nullptr},
        {-1, "480 4 Wire Delta", 6.197, nullptr},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fBlinkCaption(c.code), c.blink) << c.code;
        EXPECT_EQ(fBlinkScale(c.code), c.scale) << c.code;
        EXPECT_EQ(fMinMaxCaption(c.code), c.minMax ? std::optional<QString>(c.minMax) : std::nullopt) << c.code;
    }
}

TEST_F(Interruptions, RecordsScaledDatedAndTimedWithTheReportHeader)
{
    TestFolder folder;
    const QString path = blinkFile(folder, "Plant 2, North", 2,
                                   {"60,61,62,70,71,72,30,10,3,7,14,5,9",
                                    "10,20,30,40,50,60,1005,10,12,31,23,59,59",
                                    "0,0,0,0,0,0,-1,9,1,1,0,0,0",
                                    "0,0,0,0,0,0,240,10,3,7,0,0,0",
                                    "0,0,0,0,0,0,999,10,3,7,0,0,0"});
    read(path);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(location, "Plant 2, North");
    EXPECT_EQ(configuration, "120 / 208  Y");
    EXPECT_EQ(downloadDate, "03-07-2010");

    const InterruptionEntry &a = entries[0];
    EXPECT_EQ(a.startDate, *conv::daySerial(2010, 3, 7));
    EXPECT_DOUBLE_EQ(a.startTimeOfDay, (14 * 3600 + 5 * 60 + 9) / 86400.0);
    EXPECT_EQ(a.start, a.startDate + a.startTimeOfDay);
    EXPECT_EQ(conv::formatDateTime(a.start, u"MM/DD/YY HH:MM:SS"), "03/07/10 14:05:09");
    EXPECT_DOUBLE_EQ(a.minVolts[0], 60 * 1.789);
    EXPECT_DOUBLE_EQ(a.minVolts[2], 62 * 1.789);
    EXPECT_DOUBLE_EQ(a.avgVolts[1], 71 * 1.789);

    // Durations: half cycles below 1000, 1000 + seconds from there; one second at least.
    // On a 50 Hz line the half cycles are longer, the whole seconds the same.
    const struct {
        int entry;
        double cycles, seconds;
        double cyclesAt50, secondsAt50;
    } durations[] = {{0, 15, 1.0, 15, 0.3},
                     {1, 300, 5, 250, 5},
                     {3, 120, 2, 120, 2.4},
                     {4, 499.5, 999 / 120.0, 499.5, 9.99}};
    for (const auto &d : durations) {
        const InterruptionEntry &e = entries[d.entry];
        EXPECT_EQ(e.durationCycles, d.cycles) << d.entry;
        EXPECT_DOUBLE_EQ(e.durationSeconds, d.seconds) << d.entry;
        EXPECT_DOUBLE_EQ(fLengthCycles(e, 60), d.cycles) << d.entry;
        EXPECT_DOUBLE_EQ(fLengthCycles(e, 50), d.cyclesAt50) << d.entry;
        EXPECT_DOUBLE_EQ(fLengthSeconds(e, 50), d.secondsAt50) << d.entry;
    }
    EXPECT_EQ(entries[2].durationCycles, -0.5);
    EXPECT_EQ(entries[2].durationSeconds, 1.0);
    EXPECT_EQ(conv::formatDateTime(entries[1].start, u"MM/DD/YY HH:MM:SS"), "12/31/10 23:59:59");
}

TEST_F(Interruptions, SingleAndSplitPhaseServicesHaveNoVoltageOnTheirMissingPhases)
{
    TestFolder folder;
    const struct {
        int code;
        double scale;
        bool b, c;
    } cases[] = {{0, 1.789, false, false}, {1, 1.789, true, false}, {2, 1.789, true, true}, {6, 4.13, true, true}};
    for (const auto &c : cases) {
        read(blinkFile(folder, "Site", c.code, {"100,100,100,110,110,110,30,10,3,7,14,5,9"}));
        ASSERT_EQ(count, 1);
        const InterruptionEntry &e = entries[0];
        EXPECT_DOUBLE_EQ(e.minVolts[0], 100 * c.scale) << c.code;
        EXPECT_DOUBLE_EQ(e.avgVolts[0], 110 * c.scale) << c.code;
        EXPECT_EQ(e.minVolts[1] != 0, c.b) << c.code;
        EXPECT_EQ(e.avgVolts[1] != 0, c.b) << c.code;
        EXPECT_EQ(e.minVolts[2] != 0, c.c) << c.code;
        EXPECT_EQ(e.avgVolts[2] != 0, c.c) << c.code;
    }
}

TEST_F(Interruptions, AtMostFortyOneRecordsAndABadRecordEndsTheTable)
{
    TestFolder folder;
    QStringList many;
    for (int k = 0; k < 45; ++k) many << QString("1,1,1,1,1,1,%1,10,3,7,14,5,9").arg(k + 200);
    read(blinkFile(folder, "Site", 4, many));
    EXPECT_EQ(count, 41);
    EXPECT_EQ(entries[40].durationCycles, 120);

    // A record with a day that does not exist, or an item that is no number,
    // ends the table there.
    read(blinkFile(folder, "Site", 4, {many[0], "1,1,1,1,1,1,30,10,2,30,14,5,9", many[1]}));
    EXPECT_EQ(count, 1);
    read(blinkFile(folder, "Site", 4, {many[0], many[1], "1,1,x,1,1,1,30,10,3,7,14,5,9"}));
    EXPECT_EQ(count, 2);
}

TEST_F(Interruptions, MissingFileIsReportedAndChangesNothing)
{
    TestFolder folder;
    read(blinkFile(folder, "Kept", 3, {"1,2,3,4,5,6,30,10,3,7,14,5,9"}));
    ASSERT_EQ(count, 1);

    ScriptedDialogs dialogs;
    const QString missing = folder.file("I100308.dat");
    dialogs.expectMessage("Blink file: " + missing + " was not found.");
    read(missing);
    dialogs.verify();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(location, "Kept");
    EXPECT_EQ(configuration, "139 / 240  Y");
    EXPECT_DOUBLE_EQ(entries[0].minVolts[0], 2.066);
}

// A file that ends before its header is whole heads the reports with what it
// gives and nothing of the file read before it.
TEST_F(Interruptions, AFileCutShortKeepsNothingOfTheFileReadBefore)
{
    TestFolder folder;
    const QString path = blinkFile(folder, "Earlier site", 3, {"1,2,3,4,5,6,30,10,3,7,14,5,9"});
    read(path);
    ASSERT_EQ(location, "Earlier site");
    ASSERT_TRUE(conv::writeTextFile(path, {"Cut short", " 2 "}));
    read(path);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(location, "Cut short");
    EXPECT_EQ(configuration, "120 / 208  Y");
    EXPECT_EQ(downloadDate, "") << "not the earlier file's date";
}

// The reader without the chart program's message: what it found, and how
// many records the file announced against how many it held.
TEST_F(Interruptions, TheReaderSaysWhatItFoundWithoutAMessage)
{
    TestFolder folder;
    const InterruptionTable table{entries, count, location, configuration, downloadDate};
    const QString record = "1,2,3,4,5,6,30,10,3,7,14,5,9";
    const QString path = folder.file("I100307.dat");

    // The count line says 4; two records follow.
    QStringList lines{"Site", " 2 ", "03-07-2010", " 4 ", record, record};
    ASSERT_TRUE(conv::writeTextFile(path, lines));
    auto read = fReadBlinkFile(path, table);
    EXPECT_EQ(read.outcome, BlinkFileRead::Outcome::Read);
    EXPECT_EQ(read.listed, 4);
    EXPECT_EQ(count, 2);

    // A file cut before its count line announces nothing.
    ASSERT_TRUE(conv::writeTextFile(path, {"Site", " 2 "}));
    read = fReadBlinkFile(path, table);
    EXPECT_EQ(read.outcome, BlinkFileRead::Outcome::Read);
    EXPECT_FALSE(read.listed);
    EXPECT_EQ(count, 0);

    // Nothing there, or a folder under the name: no dialog (the test's
    // responder fails on any), and the table stays.
    ASSERT_TRUE(conv::writeTextFile(path, {"Kept", " 2 ", "03-07-2010", " 1 ", record}));
    ASSERT_EQ(fReadBlinkFile(path, table).listed, 1);
    EXPECT_EQ(fReadBlinkFile(folder.file("I100308.dat"), table).outcome, BlinkFileRead::Outcome::Missing);
    ASSERT_TRUE(QDir().mkpath(folder.file("I100309.dat")));
    EXPECT_EQ(fReadBlinkFile(folder.file("I100309.dat"), table).outcome, BlinkFileRead::Outcome::NotAFile);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(location, "Kept");
}
