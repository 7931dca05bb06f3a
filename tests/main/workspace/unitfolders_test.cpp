// The downloaded data on disk: lists, calendar days and removals, with
// summaries written by hand, some of them hostile.

#include "workspace/unitfolders.h"

#include "testfolder.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace workspace;

namespace {

struct Svdata {
    TestFolder folder;
    QString path = folder.file("svdata/");

    Svdata() { QDir().mkpath(path); }
    void summary(const QString &name, const QString &unit, const QStringList &files)
    {
        ASSERT_TRUE(conv::writeTextFile(path + name, QStringList{"Plant 2", "2/50/15", unit} + files));
    }
    void file(const QString &relative, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(path + relative).path());
        QFile f(path + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    bool exists(const QString &relative) const { return QFile::exists(path + relative); }
};

}  // namespace

TEST(UnitFolders, ListsNewestFirstAndEachUnitItsOwnDownloads)
{
    Svdata s;
    s.file("20417/H100305.dat");
    s.file("30001/H100306.dat");
    s.summary("Plant 2 03-07-2010.dnl", "20417", {"H100305.dat"});
    s.summary("Yard 03-09-2010.dnl", "20417", {});
    s.summary("Shed 12-31-2009.dnl", "30001", {"H100306.dat"});
    s.summary("Orphan 03-08-2010.dnl", "55555", {});  // its unit has no folder
    s.summary("12 Main St 01-02-2010.dnl", "30001", {});
    s.summary("x.dnl", "20417", {});                  // no date: the oldest

    const auto downloads = zGetDLFiles(s.path);
    QStringList order;
    for (const auto &d : downloads) order << d.summaryName;
    EXPECT_EQ(order, (QStringList{"Yard 03-09-2010.dnl", "Orphan 03-08-2010.dnl", "Plant 2 03-07-2010.dnl",
                                  "12 Main St 01-02-2010.dnl", "Shed 12-31-2009.dnl", "x.dnl"}));
    EXPECT_EQ(zFillDLList(downloads, "20417"),
              (QStringList{"All Files", "Yard 03-09-2010.dnl", "Plant 2 03-07-2010.dnl", "x.dnl"}));
    EXPECT_EQ(zFillDLList(downloads, "30001"),
              (QStringList{"All Files", "12 Main St 01-02-2010.dnl", "Shed 12-31-2009.dnl"}));

    // Every entry with a numeric value above 0, a summary named like a number too.
    QStringList units = zFillUnitList(s.path);
    units.sort();
    EXPECT_EQ(units, (QStringList{"12 Main St 01-02-2010.dnl", "20417", "30001"}));
    EXPECT_EQ(fDownloadText("Plant 2 03-07-2010.dnl"), "Plant 2  on 03-07-2010");  // the location keeps its blank
    EXPECT_EQ(fDownloadText("x.dnl"), "x.dnl");
}

TEST(UnitFolders, CalendarDaysOfAUnitAndOfADownload)
{
    Svdata s;
    for (const char *name : {"H100229.dat", "H091231.dat", "H101301.dat", "H100100.dat", "Hx.dat"})
        s.file(QString("20417/") + name);
    s.summary("Plant 2 03-07-2010.dnl", "20417", {"H100229.dat", "h091231.dat", "M100307.dat", "H100101.dat"});
    EXPECT_EQ(trendDaysOfUnit(s.path, "20417"), (QList<CalendarDay>{{12, 31}, {2, 29}}));
    // The listed trend files up to the first other name.
    EXPECT_EQ(trendDaysOfDownload(s.path, "Plant 2 03-07-2010.dnl"), (QList<CalendarDay>{{2, 29}, {12, 31}}));
    EXPECT_TRUE(trendDaysOfUnit(s.path, "..").isEmpty());
}

TEST(UnitFolders, RemovingADownloadDeletesItsFilesThenItsSummary)
{
    Svdata s;
    s.file("20417/H100305.dat");
    s.file("20417/H100306.dat");
    s.file("20417/M100307.dat");
    s.summary("Plant 2 03-07-2010.dnl", "20417", {"H100305.dat", "M100307.dat"});
    const Removal r = zRemoveData(s.path, "Plant 2 03-07-2010.dnl");
    EXPECT_TRUE(r.complete);
    EXPECT_FALSE(s.exists("20417/H100305.dat"));
    EXPECT_FALSE(s.exists("20417/M100307.dat"));
    EXPECT_FALSE(s.exists("Plant 2 03-07-2010.dnl"));
    EXPECT_TRUE(s.exists("20417/H100306.dat"));  // another download's day
}

TEST(UnitFolders, AFileAlreadyGoneStopsTheRemovalAndKeepsTheSummary)
{
    Svdata s;
    s.file("20417/H100306.dat");
    s.summary("Plant 2 03-07-2010.dnl", "20417", {"H100305.dat", "H100306.dat"});
    const Removal r = zRemoveData(s.path, "Plant 2 03-07-2010.dnl");
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.left, QStringList{"H100305.dat"});
    EXPECT_TRUE(s.exists("Plant 2 03-07-2010.dnl"));
    EXPECT_TRUE(s.exists("20417/H100306.dat"));
}

// A summary is a file anyone can edit: whatever it names, a removal deletes
// plain names inside the unit folder and nothing else.
TEST(UnitFolders, HostileSummariesDeleteNothingOutsideTheUnitFolder)
{
    Svdata s;
    s.file("../sentinel", "keep me");
    s.file("other/H100305.dat", "keep me too");
    s.file("20417/H100305.dat");
    const QString absolute = s.folder.file("sentinel");
    s.summary("Plant 2 03-07-2010.dnl", "20417", {"H100305.dat", "../../sentinel", absolute, "../other/H100305.dat"});
    s.summary("Evil 03-08-2010.dnl", "../other", {"H100305.dat"});

    Removal r = zRemoveData(s.path, "Plant 2 03-07-2010.dnl");
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.unsafeNames, (QStringList{"../../sentinel", absolute, "../other/H100305.dat"}));
    EXPECT_FALSE(s.exists("20417/H100305.dat"));
    EXPECT_TRUE(s.exists("Plant 2 03-07-2010.dnl"));

    r = zRemoveData(s.path, "Evil 03-08-2010.dnl");
    EXPECT_FALSE(r.complete);
    r = zRemoveFolder(s.path, "..", {});
    EXPECT_EQ(r.unsafeNames, QStringList{".."});

    QFile sentinel(absolute);
    ASSERT_TRUE(sentinel.open(QIODevice::ReadOnly));
    EXPECT_EQ(sentinel.readAll(), "keep me");
    QFile other(s.path + "other/H100305.dat");
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "keep me too");
}

TEST(UnitFolders, RemovingAUnitFolderSaysWhatItLeft)
{
    Svdata s;
    s.file("20417/H100305.dat");
    s.file("20417/I100307.dat");
    s.summary("Plant 2 03-07-2010.dnl", "20417", {"H100305.dat"});
    s.summary("Shed 03-07-2010.dnl", "30001", {});
    Removal r = zRemoveFolder(s.path, "20417", {"All Files", "Plant 2 03-07-2010.dnl"});
    EXPECT_TRUE(r.complete);
    EXPECT_FALSE(QDir(s.path + "20417").exists());
    EXPECT_FALSE(s.exists("Plant 2 03-07-2010.dnl"));
    EXPECT_TRUE(s.exists("Shed 03-07-2010.dnl"));

    s.file("30001/H100305.dat");
    s.file("30001/photos/site.jpg");
    r = zRemoveFolder(s.path, "30001", {"All Files"});
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.left, (QStringList{"photos", "30001"}));
    EXPECT_FALSE(s.exists("30001/H100305.dat"));
    EXPECT_TRUE(s.exists("30001/photos/site.jpg"));

    // A summary whose name is no plain file name is left, and the removal is not complete.
    const QString tabbed = "Shed\t2 03-07-2010.dnl";
    s.file(tabbed);
    s.file("40001/H100305.dat");
    r = zRemoveFolder(s.path, "40001", {"All Files", tabbed});
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.unsafeNames, QStringList{tabbed});
    EXPECT_TRUE(s.exists(tabbed));
    EXPECT_FALSE(QDir(s.path + "40001").exists());
}
