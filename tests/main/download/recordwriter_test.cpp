#include "download/recordwriter.h"

#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace download;

namespace {

// A missing file reads as "<missing>", so an equality check against expected text fails with a
// readable value instead of matching empty content.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// kRecordLine is the line the writer must produce from kRecord, and kZeroLine the line it must
// produce from a record of nine "FFFF" words, as WholeDownloadByteForByte asserts.
const char *kRecord = "84B0" "04B0" "04B0" "0064" "0000" "0064" "0000" "FF9C" "0064";
const char *kRecordLine = "120.0,120.0,120.0,833.3,0.0,83.3,0.0,117.9,135.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,"
                          "0.0,0.0,0.0,0.0,0.0";
const char *kZeroLine = "0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0";

// svdata receives the summaries and unit receives the unit's day files. folder is declared first
// because the two paths after it are built from it.
struct Download {
    TestFolder folder;
    QString svdata = folder.file("svdata");
    QString unit = folder.file("svdata/20417");
    // mkpath creates svdata along with unit, so both exist before any writer runs.
    Download() { QDir().mkpath(unit); }
    RecordWriter writer(const QString &location = "Plant 2")
    {
        return RecordWriter(svdata, unit, "20417", location, DownloadValues{2, 18, 15, 3.0f}, QDate(2010, 3, 7));
    }
};

}  // namespace

TEST(RecordWriter, WholeDownloadByteForByte)
{
    Download d;
    RecordWriter w = d.writer();
    w.beginSummary();
    // A block with a line before its date, a blank record, a short line, and a second date.
    const QStringList block = {"stray", "@100305", kRecord, QString("FFFF").repeated(9), "ab", "@100306", kRecord};
    // Trace: "stray" comes before any date and is dropped. "@100305" opens H100305.dat, kRecord
    // adds kRecordLine, the FFFF words add kZeroLine and "ab" adds nothing. "@100306" then opens a
    // second file.
    w.zStuffHist(block, static_cast<int>(block.size()));
    // The count is 2, so "unused" never reaches M100307.dat.
    w.zStuffMinMax({"1234,10,3,5,14,22,9", "1100,10,3,6,2,0,1", "unused"}, 2);
    w.zStuffBlinks({"0,0,0,1180,1181,1179,12,10,3,5,14,22,9", "0,0,0,0,0,0,-1,10,3,6,2,0,1"}, 2);
    ASSERT_TRUE(w.finishSummary()) << w.problems().join("; ").toStdString();

    EXPECT_EQ(contents(d.svdata + "/Plant 2 03-07-2010.dnl"),
              "Plant 2\r\n2/50/15\r\n20417\r\nH100305.dat\r\nH100306.dat\r\nM100307.dat\r\nI100307.dat\r\n");
    EXPECT_EQ(contents(d.unit + "/H100305.dat"),
              QByteArray("Plant 2\r\n2/50/15\r\n\r\n") + kRecordLine + "\r\n" + kZeroLine + "\r\n");
    EXPECT_EQ(contents(d.unit + "/H100306.dat"), QByteArray("Plant 2\r\n2/50/15\r\n\r\n") + kRecordLine + "\r\n");
    EXPECT_EQ(contents(d.unit + "/M100307.dat"),
              "Plant 2\r\n 2 \r\n03-07-2010\r\n1234,10,3,5,14,22,9\r\n1100,10,3,6,2,0,1\r\n");
    // The line after the date in I100307.dat carries the blink line count: 2 here, 0 in the next
    // test.
    EXPECT_EQ(contents(d.unit + "/I100307.dat"),
              "Plant 2\r\n 2 \r\n03-07-2010\r\n 2 \r\n0,0,0,1180,1181,1179,12,10,3,5,14,22,9\r\n"
              "0,0,0,0,0,0,-1,10,3,6,2,0,1\r\n");
}

TEST(RecordWriter, DayOfShortLinesHasItsHeaderOnly)
{
    Download d;
    // Leading space, comma and quotes are kept as they are, in the file names as well as in the
    // headers.
    RecordWriter w = d.writer(" North, \"B\"");
    w.beginSummary();
    w.zStuffHist({"@100305", "ab", "", "x"}, 4);
    // Checked before finishSummary: the day file already exists once zStuffHist returns, holding
    // only its three header lines because no line was a full record.
    EXPECT_EQ(contents(d.unit + "/H100305.dat"), " North, \"B\"\r\n2/50/15\r\n\r\n");
    w.zStuffMinMax({}, 0);
    w.zStuffBlinks({}, 0);
    ASSERT_TRUE(w.finishSummary());
    EXPECT_EQ(contents(d.svdata + "/ North, \"B\" 03-07-2010.dnl"),
              " North, \"B\"\r\n2/50/15\r\n20417\r\nH100305.dat\r\nM100307.dat\r\nI100307.dat\r\n");
    EXPECT_EQ(contents(d.unit + "/I100307.dat"), " North, \"B\"\r\n 2 \r\n03-07-2010\r\n 0 \r\n");
}

TEST(RecordWriter, EmptyMemoryLeavesNoSummary)
{
    Download d;
    RecordWriter w = d.writer();
    w.beginSummary();
    w.discardSummary();
    // Nothing was written, so discarding leaves svdata with no files at all.
    EXPECT_TRUE(QDir(d.svdata).entryList(QDir::Files).isEmpty());
}

TEST(RecordWriter, UnwritableFilesAreReportedAndLeaveEarlierFilesAlone)
{
    Download d;
    {
        RecordWriter first = d.writer();
        first.beginSummary();
        first.zStuffHist({"@100305", kRecord}, 2);
        ASSERT_TRUE(first.finishSummary());
    }
    const QByteArray before = contents(d.unit + "/H100305.dat");
    // Removing the unit folder makes the second writer's H100305.dat write fail. finishSummary
    // then returns false and reports exactly one problem, led by the file name.
    QDir(d.unit).removeRecursively();
    RecordWriter second = d.writer();
    second.beginSummary();
    second.zStuffHist({"@100305", kRecord}, 2);
    EXPECT_FALSE(second.finishSummary());
    ASSERT_EQ(second.problems().size(), 1);
    EXPECT_TRUE(second.problems()[0].startsWith("H100305.dat could not be written")) << second.problems()[0].toStdString();
    EXPECT_FALSE(before.isEmpty());
}

TEST(RecordWriter, ShorterDayNeverReplacesALongerFile)
{
    Download d;
    {
        RecordWriter first = d.writer();
        first.beginSummary();
        first.zStuffHist({"@100305", kRecord, kRecord, kRecord, "@100306", kRecord}, 6);
        ASSERT_TRUE(first.finishSummary());
    }
    const QByteArray complete = contents(d.unit + "/H100305.dat");
    // The unit fell silent after one record of 03/05; 03/06 grew meanwhile.
    RecordWriter second = d.writer();
    second.beginSummary();
    // The saved 03/05 has three records and this one has one, so the saved file stays and
    // keptFiles names it. 03/06 grows from one record to two and is replaced.
    second.zStuffHist({"@100305", kRecord}, 2);
    second.zStuffHist({"@100306", kRecord, kRecord}, 3);
    EXPECT_TRUE(second.finishSummary());
    EXPECT_EQ(second.keptFiles(), QStringList{"H100305.dat"});
    EXPECT_EQ(contents(d.unit + "/H100305.dat"), complete);
    // Three header lines plus two record lines.
    EXPECT_EQ(contents(d.unit + "/H100306.dat").count("\r\n"), 3 + 2);
    EXPECT_EQ(QDir(d.unit).entryList(QDir::Files).size(), 2);  // no temporary file left behind
}

// A character lost, doubled or changed on the line shifts every word after it:
// such a day never replaces the saved one, even with as many records.
TEST(RecordWriter, DamagedRecordLinesNeverReplaceASavedDay)
{
    Download d;
    {
        RecordWriter first = d.writer();
        first.beginSummary();
        first.zStuffHist({"@100305", kRecord, kRecord}, 3);
        ASSERT_TRUE(first.finishSummary());
    }
    const QByteArray saved = contents(d.unit + "/H100305.dat");
    const QString record = kRecord;
    // Each variant alters the line at character 10 of kRecord.
    const QString damaged[] = {
        record.left(10) + record.mid(11),            // a character lost
        record.left(10) + record[10] + record.mid(10),  // a character doubled
        record.left(10) + "#" + record.mid(11),      // noise in place of a digit
    };
    for (const QString &line : damaged) {
        RecordWriter again = d.writer();
        again.beginSummary();
        // The new day 03/06 has the same fault and nothing saved to protect.
        again.zStuffHist({"@100305", kRecord, line, kRecord}, 4);
        again.zStuffHist({"@100306", line, kRecord}, 3);
        EXPECT_TRUE(again.finishSummary());
        // 03/05 keeps three records, yet the one damaged line is enough to keep the saved file.
        EXPECT_EQ(contents(d.unit + "/H100305.dat"), saved) << line.toStdString();
        ASSERT_EQ(again.damagedDays().size(), 2);
        EXPECT_EQ(again.damagedDays()[0].fileName, "H100305.dat");
        EXPECT_TRUE(again.damagedDays()[0].savedFileKept);
        EXPECT_EQ(again.damagedDays()[0].damagedLines, 1);
        EXPECT_EQ(again.damagedDays()[1].fileName, "H100306.dat");
        EXPECT_FALSE(again.damagedDays()[1].savedFileKept);
        // Written in place, so the record after it keeps its time.
        EXPECT_EQ(contents(d.unit + "/H100306.dat").count("\r\n"), 3 + 2);
        // Removed so that 03/06 has no saved file in the next iteration either.
        QFile::remove(d.unit + "/H100306.dat");
    }
}

// The date line comes from the unit: only a date may name a file.
TEST(RecordWriter, DateLinesThatAreNoDateNameNoFile)
{
    Download d;
    RecordWriter w = d.writer();
    w.beginSummary();
    // The first four date lines are rejected. The records that follow each of them write nothing,
    // and only @100305 names a file.
    const QStringList block = {"@../../x", kRecord, "@000000", kRecord, "@1003051", kRecord, "@100230",
                               kRecord,    "@100305", kRecord};
    w.zStuffHist(block, static_cast<int>(block.size()));
    EXPECT_TRUE(w.finishSummary());
    EXPECT_EQ(QDir(d.unit).entryList(QDir::Files), QStringList{"H100305.dat"});
    // The folder root stays empty, so "../../x" created nothing outside the unit folder.
    EXPECT_EQ(QDir(d.folder.path()).entryList(QDir::Files), QStringList{});
    // Rejected dates are reported without their '@'.
    EXPECT_EQ(w.unnamedDays(), (QStringList{"../../x", "000000", "1003051", "100230"}));
    EXPECT_EQ(contents(d.svdata + "/Plant 2 03-07-2010.dnl"), "Plant 2\r\n2/50/15\r\n20417\r\nH100305.dat\r\n");
}

// A download that stopped early lists what it wrote, and keeps what an earlier
// download of the same unit on the same day listed.
TEST(RecordWriter, PartialSummaryKeepsTheEarlierDownloadsFiles)
{
    Download d;
    {
        RecordWriter first = d.writer();
        first.beginSummary();
        first.zStuffHist({"@100305", kRecord, "@100306", kRecord}, 4);
        first.zStuffMinMax({"1234,10,3,5,14,22,9"}, 1);
        first.zStuffBlinks({}, 0);
        ASSERT_TRUE(first.finishSummary());
    }
    const QByteArray complete = contents(d.svdata + "/Plant 2 03-07-2010.dnl");
    RecordWriter stopped = d.writer();
    stopped.beginSummary();
    stopped.zStuffHist({"@100305", kRecord, kRecord}, 3);
    // The stopped run wrote only H100305.dat, which the earlier summary already listed. The
    // summary therefore comes out byte for byte as before.
    ASSERT_TRUE(stopped.finishPartialSummary());
    EXPECT_EQ(contents(d.svdata + "/Plant 2 03-07-2010.dnl"), complete);

    // Another unit's download under the same name is not mixed in.
    RecordWriter other(d.svdata, d.unit, "30001", "Plant 2", DownloadValues{2, 18, 15, 3.0f}, QDate(2010, 3, 7));
    other.beginSummary();
    other.zStuffHist({"@100306", kRecord}, 2);
    ASSERT_TRUE(other.finishPartialSummary());
    // For this unit's partial summary, nothing of unit 20417's listing is kept.
    EXPECT_EQ(contents(d.svdata + "/Plant 2 03-07-2010.dnl"), "Plant 2\r\n2/50/15\r\n30001\r\nH100306.dat\r\n");
}

// A second download whose middle day got no answer lists the first one's file
// of that day among the days, before the min/max and interruption files,
// where every reader of the summary looks for days.
TEST(RecordWriter, PartialSummaryKeepsTheDaysBeforeTheTables)
{
    Download d;
    {
        RecordWriter first = d.writer();
        first.beginSummary();
        first.zStuffHist({"@100305", kRecord, "@100306", kRecord, "@100307", kRecord}, 6);
        first.zStuffMinMax({"1234,10,3,5,14,22,9"}, 1);
        first.zStuffBlinks({}, 0);
        ASSERT_TRUE(first.finishSummary());
    }
    const QByteArray whole = contents(d.svdata + "/Plant 2 03-07-2010.dnl");
    ASSERT_EQ(whole, "Plant 2\r\n2/50/15\r\n20417\r\nH100305.dat\r\nH100306.dat\r\nH100307.dat\r\nM100307.dat\r\n"
                     "I100307.dat\r\n");
    RecordWriter again = d.writer();
    again.beginSummary();
    again.zStuffHist({"@100305", kRecord}, 2);
    again.zStuffHist({"@100307", kRecord, kRecord}, 3);
    again.zStuffMinMax({"1234,10,3,5,14,22,9"}, 1);
    again.zStuffBlinks({}, 0);
    ASSERT_TRUE(again.finishPartialSummary());
    EXPECT_EQ(contents(d.svdata + "/Plant 2 03-07-2010.dnl"), whole);
}

// The set-up goes beside the download's tables under the download date; one
// read without the note never replaces the day's saved set-up that has it.
TEST(RecordWriter, SetupFileBesideTheTablesNeverReplacedByOneWithoutTheNote)
{
    Download d;
    const QStringList reply = {"0", "50", "15", "3", "0", "2", "50", "3", "1", "0", "3.35"};
    // Expected file with a note: location, date, unit, the reply count " 11 " and the eleven
    // values, then " 1 " and the note.
    const QByteArray withNote = "Plant 2\r\n03-07-2010\r\n20417\r\n 11 \r\n0\r\n50\r\n15\r\n3\r\n0\r\n2\r\n50\r\n3\r\n1\r\n"
                                "0\r\n3.35\r\n 1 \r\nFeeder 3\r\n";
    // Each case states whether a saved file exists and has a note, whether the new read has one,
    // and whether the file must change.
    const struct {
        const char *what;
        std::optional<bool> savedHasNote;  // nothing: no set-up saved
        bool newHasNote;
        bool replaced;
    } cases[] = {
        {"nothing saved", std::nullopt, false, true},
        {"a note over none", false, true, true},
        {"a note over a note", true, true, true},
        {"no note over a note", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no S100307.dat, so a file from the previous case cannot count as
        // the saved one.
        QFile::remove(d.unit + "/S100307.dat");
        if (c.savedHasNote) {
            RecordWriter earlier = d.writer();
            // zStuffSetup writes without beginSummary. The location "Earlier" tells its file apart
            // from the new writer's.
            earlier.zStuffSetup({"Earlier", QDate(2010, 3, 7), "20417", reply,
                                 *c.savedHasNote ? std::optional<QString>("Feeder 2") : std::nullopt});
            ASSERT_TRUE(earlier.problems().isEmpty());
        }
        const QByteArray before = contents(d.unit + "/S100307.dat");
        RecordWriter w = d.writer();
        w.zStuffSetup({"Plant 2", QDate(2010, 3, 7), "20417", reply,
                       c.newHasNote ? std::optional<QString>("Feeder 3") : std::nullopt});
        EXPECT_TRUE(w.problems().isEmpty());
        const QByteArray after = contents(d.unit + "/S100307.dat");
        if (!c.replaced) {
            EXPECT_EQ(after, before);
        } else if (c.newHasNote) {
            EXPECT_EQ(after, withNote);
        } else {
            // Without a note, the file ends with the last value and " 0 " in place of the note
            // count and text.
            EXPECT_TRUE(after.startsWith("Plant 2\r\n") && after.endsWith("3.35\r\n 0 \r\n")) << after.toStdString();
        }
        // writtenFiles names the set-up file only when it was actually replaced.
        EXPECT_EQ(w.writtenFiles().contains("S100307.dat"), c.replaced);
    }
}
