// The downloaded data on disk: lists, calendar days and removals, with
// summaries written by hand, some of them hostile.

#include "workspace/unitfolders.h"

#include "folderbytes.h"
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
    // `relative` under svdata as a symbolic link to `target` in the test's folder.
    void link(const QString &relative, const QString &target)
    {
        QDir().mkpath(QFileInfo(path + relative).path());
        ASSERT_TRUE(QFile::link(folder.file(target), path + relative)) << relative.toStdString();
    }
    bool isLink(const QString &relative) const { return QFileInfo(path + relative).isSymLink(); }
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
    EXPECT_EQ(trendDaysOfUnit(s.path, "20417"), (QList<CalendarDay>{{2009, 12, 31}, {2010, 2, 29}}));
    // The listed trend files up to the first other name.
    EXPECT_EQ(trendDaysOfDownload(s.path, "Plant 2 03-07-2010.dnl"),
              (QList<CalendarDay>{{2010, 2, 29}, {2009, 12, 31}}));
    EXPECT_TRUE(trendDaysOfUnit(s.path, "..").isEmpty());
}

// Two-digit years run from 1980 to 2079, so 00 follows 99.
TEST(UnitFolders, CalendarYearsInDateOrder)
{
    Svdata s;
    for (const char *name : {"H000101.dat", "H991231.dat", "H790615.dat", "H800615.dat", "H000102.dat"})
        s.file(QString("20417/") + name);
    const QList<CalendarDay> days = trendDaysOfUnit(s.path, "20417");
    EXPECT_EQ(yearsOf(days), (QList<int>{1980, 1999, 2000, 2079}));
    EXPECT_EQ(daysOfYear(days, 2000), (QList<CalendarDay>{{2000, 1, 1}, {2000, 1, 2}}));
    EXPECT_TRUE(daysOfYear(days, 2001).isEmpty());
}

// Every cell of 2010, the impossible 30 and 31 February included, is one
// more than a year's calendar holds: the oldest day gives way.
TEST(UnitFolders, AYearsCalendarKeepsItsNewestDays)
{
    QList<CalendarDay> days{{2011, 1, 1}};
    for (int month = 12; month >= 1; --month)
        for (int day = 31; day >= 1; --day) days << CalendarDay{2010, month, day};
    const QList<CalendarDay> shown = daysOfYear(days, 2010);
    ASSERT_EQ(shown.size(), kMaxTrendFiles);
    EXPECT_EQ(shown.front(), (CalendarDay{2010, 1, 2}));
    EXPECT_EQ(shown.back(), (CalendarDay{2010, 12, 31}));
}

TEST(UnitFolders, RemovingADownloadDeletesItsFilesThenItsSummary)
{
    Svdata s;
    s.file("20417/H100305.dat");
    s.file("20417/H100306.dat");
    s.file("20417/M100307.dat");
    s.summary("Plant 2 03-07-2010.dnl", "20417", {"H100305.dat", "M100307.dat"});
    const Removal r = zRemoveData(s.path, "Plant 2 03-07-2010.dnl");
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(fRemovalDetails(r), "");
    EXPECT_FALSE(s.exists("20417/H100305.dat"));
    EXPECT_FALSE(s.exists("20417/M100307.dat"));
    EXPECT_FALSE(s.exists("Plant 2 03-07-2010.dnl"));
    EXPECT_TRUE(s.exists("20417/H100306.dat"));  // another download's day
}

// Two downloads that covered the same days share those days' trend files:
// removing one of them leaves what the other lists, and removing the other
// then finds everything it lists and removes it.
TEST(UnitFolders, RemovingADownloadKeepsTheDaysAnotherDownloadOfTheUnitLists)
{
    Svdata s;
    for (const char *name : {"H100305.dat", "H100306.dat", "H100307.dat", "M100307.dat", "I100307.dat", "M100308.dat",
                             "I100308.dat"})
        s.file(QString("20417/") + name, name);
    s.summary("Plant 2 03-07-2010.dnl", "20417", {"H100305.dat", "H100306.dat", "M100307.dat", "I100307.dat"});
    s.summary("Plant 2 03-08-2010.dnl", "20417", {"H100306.dat", "H100307.dat", "M100308.dat", "I100308.dat"});
    // Another unit's download of the same day keeps nothing in this unit's folder.
    s.summary("Shed 03-07-2010.dnl", "30001", {"H100305.dat"});

    Removal r = zRemoveData(s.path, "Plant 2 03-07-2010.dnl");
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.shared, (QList<KeptFile>{{"H100306.dat", "Plant 2 03-08-2010.dnl"}}));
    EXPECT_EQ(fRemovalDetails(r),
              "Kept, because another download still lists them:\nH100306.dat (Plant 2 03-08-2010.dnl)");
    EXPECT_EQ(snapshot(s.path + "20417").keys(),
              (QStringList{"H100306.dat", "H100307.dat", "I100308.dat", "M100308.dat"}));
    EXPECT_EQ(snapshot(s.path + "20417").value("H100306.dat"), "H100306.dat");
    EXPECT_FALSE(s.exists("Plant 2 03-07-2010.dnl"));

    r = zRemoveData(s.path, "Plant 2 03-08-2010.dnl");
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(fRemovalDetails(r), "");
    EXPECT_EQ(snapshot(s.path + "20417"), FolderBytes{});
    EXPECT_EQ(QDir(s.path).entryList(QDir::Files), QStringList{"Shed 03-07-2010.dnl"});
}

// The unit's set-up saved with a download is not in its summary, yet goes
// with it like its min/max and interruption files: kept while another
// download of the unit has the same tables or date, and never through a link.
TEST(UnitFolders, RemovingADownloadRemovesTheSetupSavedWithIt)
{
    const QStringList tables = {"H100306.dat", "M100307.dat", "I100307.dat"};
    const struct {
        const char *what;
        QStringList listed;           // by the download removed
        const char *otherSummary;     // another download's summary, or none
        const char *otherUnit;
        QStringList otherListed;
        bool setupSaved;
        const char *setupLink;        // the set-up a link to this file outside svdata, or none
        bool setupStays;
        QList<KeptFile> shared;
        bool complete;
    } cases[] = {
        {"removed with its tables", tables, nullptr, nullptr, {}, true, nullptr, false, {}, true},
        {"a download from before set-ups were saved", tables, nullptr, nullptr, {}, false, nullptr, false, {}, true},
        {"a download stopped before its tables", {"H100306.dat"}, nullptr, nullptr, {}, true, nullptr, false, {}, true},
        {"kept while another download lists the same tables", tables, "Shed 03-07-2010.dnl", "20417",
         {"H100305.dat", "M100307.dat", "I100307.dat"}, true, nullptr, true,
         {{"M100307.dat", "Shed 03-07-2010.dnl"}, {"I100307.dat", "Shed 03-07-2010.dnl"},
          {"S100307.dat", "Shed 03-07-2010.dnl"}}, true},
        {"kept while another download of the day stopped before its tables", tables, "Shed 03-07-2010.dnl", "20417",
         {"H100305.dat"}, true, nullptr, true, {{"S100307.dat", "Shed 03-07-2010.dnl"}}, true},
        {"another unit's download of the day keeps nothing", tables, "Shed 03-07-2010.dnl", "30001",
         {"M100307.dat", "I100307.dat"}, true, nullptr, false, {}, true},
        {"a link is left alone", tables, nullptr, nullptr, {}, true, "outside/S100307.dat", true, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Svdata s;
        for (const QString &name : tables + QStringList{"H100305.dat"}) s.file("20417/" + name);
        if (c.setupLink) {
            s.file("../outside/S100307.dat", "theirs");
            s.link("20417/S100307.dat", c.setupLink);
        } else if (c.setupSaved) {
            s.file("20417/S100307.dat");
        }
        s.summary("Plant 2 03-07-2010.dnl", "20417", c.listed);
        if (c.otherSummary) s.summary(c.otherSummary, c.otherUnit, c.otherListed);
        if (HasFatalFailure()) return;

        const Removal r = zRemoveData(s.path, "Plant 2 03-07-2010.dnl");
        EXPECT_EQ(r.complete(), c.complete);
        EXPECT_EQ(r.shared, c.shared);
        EXPECT_EQ(r.alreadyGone, QStringList{});
        EXPECT_EQ(r.links, c.setupLink ? QStringList{"S100307.dat"} : QStringList{});
        EXPECT_EQ(s.exists("20417/S100307.dat"), c.setupStays);
        EXPECT_EQ(s.exists("Plant 2 03-07-2010.dnl"), !c.complete);
        if (c.setupLink) {
            EXPECT_EQ(snapshot(s.folder.file("outside")).value("S100307.dat"), "theirs");
        }
    }
}

// A file deleted by hand is gone already: the removal goes on with the rest
// and removes the summary, and says which were missing.
TEST(UnitFolders, AFileAlreadyGoneDoesNotStopTheRemoval)
{
    Svdata s;
    s.file("20417/H100306.dat");
    s.file("20417/M100307.dat");
    s.summary("Plant 2 03-07-2010.dnl", "20417", {"H100305.dat", "H100306.dat", "H100305.dat", "M100307.dat"});
    const Removal r = zRemoveData(s.path, "Plant 2 03-07-2010.dnl");
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.alreadyGone, QStringList{"H100305.dat"});
    EXPECT_EQ(fRemovalDetails(r), "Already gone:\nH100305.dat");
    EXPECT_FALSE(s.exists("Plant 2 03-07-2010.dnl"));
    EXPECT_FALSE(s.exists("20417/H100306.dat"));
    EXPECT_FALSE(s.exists("20417/M100307.dat"));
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
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(r.notPlainNames, (QStringList{"../../sentinel", absolute, "../other/H100305.dat"}));
    EXPECT_FALSE(s.exists("20417/H100305.dat"));
    EXPECT_TRUE(s.exists("Plant 2 03-07-2010.dnl"));

    r = zRemoveData(s.path, "Evil 03-08-2010.dnl");
    EXPECT_EQ(r.notPlainNames, QStringList{"../other"});
    r = zRemoveFolder(s.path, "..", {});
    EXPECT_EQ(r.notPlainNames, QStringList{".."});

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
    EXPECT_TRUE(r.complete());
    EXPECT_FALSE(QDir(s.path + "20417").exists());
    EXPECT_FALSE(s.exists("Plant 2 03-07-2010.dnl"));
    EXPECT_TRUE(s.exists("Shed 03-07-2010.dnl"));

    s.file("30001/H100305.dat");
    s.file("30001/photos/site.jpg");
    r = zRemoveFolder(s.path, "30001", {"All Files"});
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(r.notRemoved, (QStringList{"photos", "30001"}));
    EXPECT_FALSE(s.exists("30001/H100305.dat"));
    EXPECT_TRUE(s.exists("30001/photos/site.jpg"));

    // A summary whose name is no plain file name is left, and the removal is not complete.
    const QString tabbed = "Shed\t2 03-07-2010.dnl";
    s.file(tabbed);
    s.file("40001/H100305.dat");
    r = zRemoveFolder(s.path, "40001", {"All Files", tabbed});
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(r.notPlainNames, QStringList{tabbed});
    EXPECT_TRUE(s.exists(tabbed));
    EXPECT_FALSE(QDir(s.path + "40001").exists());
}

// A symbolic link in the data folder leads to files that are not the unit's:
// whether it is the unit folder, a listed file or the summary, the removal
// leaves the link and everything behind it, says so, and keeps the summary.
TEST(UnitFolders, RemovingADownloadNeverDeletesThroughALink)
{
    struct Case {
        const char *label;
        const char *link;    // in svdata
        const char *target;  // in the test's folder
        bool otherFilesRemoved;
    };
    const Case cases[] = {
        {"the unit folder", "20417", "outside", false},
        {"a listed file leading out", "20417/H100305.dat", "outside/notes.txt", true},
        {"a listed file leading back in", "20417/H100305.dat", "svdata/20417/H100999.dat", true},
        {"a listed file leading nowhere", "20417/H100305.dat", "outside/nothing.dat", true},
        {"the summary", "Plant 2 03-07-2010.dnl", "outside/Plant 2 03-07-2010.dnl", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Svdata s;
        const QString outside = s.folder.file("outside/");
        QDir().mkpath(outside);
        for (const char *name : {"H100305.dat", "H100306.dat", "M100307.dat", "notes.txt"}) {
            QFile f(outside + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
        ASSERT_TRUE(conv::writeTextFile(outside + "Plant 2 03-07-2010.dnl",
                                        {"Plant 2", "2/50/15", "20417", "H100305.dat", "H100306.dat", "M100307.dat"}));
        const QString link = c.link;
        if (link != "20417") {
            for (const char *name : {"H100306.dat", "M100307.dat", "H100999.dat"}) s.file(QString("20417/") + name);
            if (!link.startsWith("20417/H100305")) s.file("20417/H100305.dat");
        }
        if (!link.endsWith(".dnl"))
            s.summary("Plant 2 03-07-2010.dnl", "20417", {"H100305.dat", "H100306.dat", "M100307.dat"});
        s.link(link, c.target);
        if (HasFatalFailure()) return;
        const FolderBytes outsideBefore = snapshot(outside);

        const Removal r = zRemoveData(s.path, "Plant 2 03-07-2010.dnl");
        const QString name = QFileInfo(link).fileName();
        EXPECT_FALSE(r.complete());
        EXPECT_EQ(r.links, QStringList{name});
        EXPECT_EQ(fRemovalDetails(r),
                  "Left alone, because they are symbolic links or lie outside the svdata folder:\n" + name);
        EXPECT_TRUE(s.isLink(link));
        EXPECT_EQ(snapshot(outside), outsideBefore);
        EXPECT_TRUE(s.exists("Plant 2 03-07-2010.dnl"));
        EXPECT_EQ(s.exists("20417/H100999.dat"), link != "20417");
        EXPECT_EQ(s.exists("20417/H100306.dat"), !c.otherFilesRemoved);
    }
}

TEST(UnitFolders, RemovingAUnitFolderNeverDeletesThroughALink)
{
    Svdata s;
    const QString outside = s.folder.file("outside/");
    QDir().mkpath(outside + "photos");
    for (const char *name : {"H100305.dat", "H100306.dat", "M100307.dat", "I100307.dat", "notes.txt",
                             "photos/site.jpg"}) {
        QFile f(outside + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    const FolderBytes outsideBefore = snapshot(outside);

    // The unit folder is a link: nothing of it goes, its summaries neither.
    s.link("77777", "outside");
    s.summary("Plant 2 03-07-2010.dnl", "77777", {"H100305.dat", "H100306.dat", "M100307.dat", "I100307.dat"});
    Removal r = zRemoveFolder(s.path, "77777", {"All Files", "Plant 2 03-07-2010.dnl"});
    EXPECT_EQ(r.links, QStringList{"77777"});
    EXPECT_TRUE(s.isLink("77777"));
    EXPECT_TRUE(s.exists("Plant 2 03-07-2010.dnl"));
    EXPECT_EQ(snapshot(outside), outsideBefore);

    // A real unit folder that holds links, and a summary that is one: the
    // links stay, so the folder does too.
    s.file("20417/H100305.dat");
    s.link("20417/notes.txt", "outside/notes.txt");
    s.link("20417/photos", "outside/photos");
    s.link("Yard 03-07-2010.dnl", "outside/notes.txt");
    r = zRemoveFolder(s.path, "20417", {"All Files", "Yard 03-07-2010.dnl"});
    QStringList links = r.links;
    links.sort();
    EXPECT_EQ(links, (QStringList{"Yard 03-07-2010.dnl", "notes.txt", "photos"}));
    EXPECT_EQ(r.notRemoved, QStringList{"20417"});
    EXPECT_FALSE(s.exists("20417/H100305.dat"));
    EXPECT_TRUE(s.isLink("20417/notes.txt"));
    EXPECT_TRUE(s.isLink("20417/photos"));
    EXPECT_TRUE(s.isLink("Yard 03-07-2010.dnl"));
    EXPECT_EQ(snapshot(outside), outsideBefore);
}
