#include "download/recordwriter.h"

#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace download;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const char *kRecord = "84B0" "04B0" "04B0" "0064" "0000" "0064" "0000" "FF9C" "0064";
const char *kRecordLine = "120.0,120.0,120.0,833.3,0.0,83.3,0.0,117.9,135.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,"
                          "0.0,0.0,0.0,0.0,0.0";
const char *kZeroLine = "0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0";

struct Download {
    TestFolder folder;
    QString svdata = folder.file("svdata");
    QString unit = folder.file("svdata/20417");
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
    w.zStuffHist(block, static_cast<int>(block.size()));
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
    EXPECT_EQ(contents(d.unit + "/I100307.dat"),
              "Plant 2\r\n 2 \r\n03-07-2010\r\n 2 \r\n0,0,0,1180,1181,1179,12,10,3,5,14,22,9\r\n"
              "0,0,0,0,0,0,-1,10,3,6,2,0,1\r\n");
}

TEST(RecordWriter, DayOfShortLinesHasItsHeaderOnly)
{
    Download d;
    RecordWriter w = d.writer(" North, \"B\"");
    w.beginSummary();
    w.zStuffHist({"@100305", "ab", "", "x"}, 4);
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
    second.zStuffHist({"@100305", kRecord}, 2);
    second.zStuffHist({"@100306", kRecord, kRecord}, 3);
    EXPECT_TRUE(second.finishSummary());
    EXPECT_EQ(second.keptFiles(), QStringList{"H100305.dat"});
    EXPECT_EQ(contents(d.unit + "/H100305.dat"), complete);
    EXPECT_EQ(contents(d.unit + "/H100306.dat").count("\r\n"), 3 + 2);
    EXPECT_EQ(QDir(d.unit).entryList(QDir::Files).size(), 2);  // no temporary file left behind
}
