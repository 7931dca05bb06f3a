// Names from outside (a typed location, the unit's identity, the names a
// download summary lists) and things in a unit folder that only look like
// record files: none of them makes a path that leaves its folder, and none
// of them is opened when it is not a regular file.

#include "download/recordwriter.h"
#include "itemreader.h"
#include "recordfiles.h"
#include "safepath.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "textfile.h"
#include "trend/downloadlist.h"
#include "trend/modSVChart.h"
#include "trend/trendload.h"
#include "workspace/unitfolders.h"
#include "harmonics/capturefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct HostileName {
    const char *label;
    QString name;
    bool refused;  // else it must stay one name inside its folder
};

const QList<HostileName> &hostileNames()
{
    static const QList<HostileName> names = {
        {"parent", "../x", true},
        {"parent inside", "a/../../x", true},
        {"absolute", "/etc/passwd", true},
        {"drive", "C:\\x", true},
        {"backslash parent", "..\\x", true},
        {"share", "\\\\srv\\s", true},
        {"NUL", QString::fromLatin1("x\0y", 3), true},
        {"control", "x\x01y", true},
        {"tab", "x\ty", true},
        {"line end", "x\r\ny", true},
        {"delete", "x\x7fy", true},
        {"over-long", QString(249, QLatin1Char('x')), true},
        {"over-long in bytes", QString(200, QChar(0xe9)), true},
        {"dot", ".", true},
        {"dot dot", "..", true},
        {"empty", "", true},
        {"trailing dot", "x.", false},
        {"trailing blank", "x ", false},
        {"leading dots", "..x", false},
        {"longest", QString(248, QLatin1Char('x')), false},
    };
    return names;
}

// A data folder with a sentinel file beside svdata and one beside the data
// folder, where the escaping names of the table would land.
struct Tree {
    TestFolder folder;
    QString svdata = folder.makeDataFolder() + QStringLiteral("svdata/");
    QString unit = svdata + QStringLiteral("20417/");
    const QByteArray sentinelBytes = "sentinel\r\n";
    QStringList sentinels{folder.file("x"), folder.file("data/x"), svdata + "x", folder.file("s")};

    Tree()
    {
        QDir().mkpath(unit);
        for (const QString &path : sentinels) write(path, sentinelBytes);
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void summary(const QString &name, const QString &unitId, const QStringList &files) const
    {
        ASSERT_TRUE(conv::writeTextFile(svdata + name, QStringList{"Plant 2", "2/50/15", unitId} + files));
    }
    void expectSentinelsKept() const
    {
        for (const QString &path : sentinels) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            EXPECT_EQ(f.readAll(), sentinelBytes) << path.toStdString();
        }
    }
};

bool insideFolder(const QString &path, const QString &folder)
{
    return QFileInfo(path).absolutePath() == QDir(folder).absolutePath();
}

}  // namespace

// The one check every caller uses: a name is refused, or joined as one name.
TEST(HostileNames, EachIsRefusedOrStaysOneNameInItsFolder)
{
    Tree tree;
    int refused = 0;
    for (const auto &c : hostileNames()) {
        SCOPED_TRACE(c.label);
        refused += conv::nameProblem(c.name).has_value();
        EXPECT_EQ(conv::nameProblem(c.name).has_value(), c.refused);
        const auto path = conv::childPath(tree.svdata, c.name);
        EXPECT_EQ(!path, c.refused);
        if (path) {
            EXPECT_TRUE(insideFolder(*path, tree.svdata));
            EXPECT_EQ(QFileInfo(*path).fileName(), c.name);
            // It really is a name the file system takes, as one file.
            EXPECT_TRUE(conv::writeTextFile(*path, {"ok"}));
            EXPECT_TRUE(QFileInfo(*path).isFile());
            QFile::remove(*path);
        }
        // A capture path is built from two outside names.
        EXPECT_EQ(!harmonics::capturePath(tree.svdata, c.name, "a.hrm"), c.refused);
        EXPECT_EQ(!harmonics::capturePath(tree.svdata, "20417", c.name), c.refused);
        // A location becomes the first part of the summary's name, which is
        // refused in turn when the date makes it too long.
        if (const auto summary = conv::childPath(tree.svdata, records::summaryFileName(c.name, QDate(2010, 3, 7)))) {
            EXPECT_TRUE(insideFolder(*summary, tree.svdata));
        }
    }
    tree.expectSentinelsKept();
    std::printf("names refused: %d of %d; the others stay one name in their folder\n", refused,
                int(hostileNames().size()));
}

// A summary is a file anyone can edit: its unit id and file names are read
// as written, and removing or listing the download touches nothing outside.
TEST(HostileNames, SummaryEntriesNeverReachOutsideTheUnitFolder)
{
    for (const auto &c : hostileNames()) {
        if (!c.refused) continue;
        SCOPED_TRACE(c.label);
        Tree tree;
        Tree::write(tree.unit + "H100307.dat", "day");
        // A NUL or line end cannot be written into a line of the summary: the
        // reader then sees a shorter or a different name, which must be safe too.
        tree.summary("Listed 03-07-2010.dnl", "20417", {"H100307.dat", c.name, "M100307.dat", c.name});
        tree.summary("Unit 03-08-2010.dnl", c.name, {"H100307.dat", "x"});

        const auto listed = modSVChart::fDaysOfDownload(tree.svdata, "Listed 03-07-2010.dnl");
        EXPECT_EQ(listed.dayFiles, QStringList{"03/07/10"});
        for (const auto &path : {listed.minMaxFilePath, listed.blinkFilePath})
            if (path) {
                EXPECT_TRUE(insideFolder(*path, tree.unit)) << path->toStdString();
            }
        const auto byUnit = modSVChart::fDaysOfDownload(tree.svdata, "Unit 03-08-2010.dnl");
        EXPECT_TRUE(byUnit.dayFiles.isEmpty());
        // A unit id the reader cannot take is no folder; one it reads
        // differently (a blank line skipped, a line end) is still one name.
        if (!byUnit.unitFolder.isEmpty()) {
            EXPECT_FALSE(conv::nameProblem(byUnit.unitFolder));
        }

        // A name read back whole is named and stops the removal, which keeps
        // the summary; one the reader split or skipped is plain names of
        // files that are not there.
        const auto unitBack = records::readDownloadSummary(tree.svdata + "Unit 03-08-2010.dnl");
        const auto removedUnit = workspace::zRemoveData(tree.svdata, "Unit 03-08-2010.dnl");
        EXPECT_EQ(removedUnit.notPlainNames.contains(c.name), unitBack && unitBack->unitId == c.name);
        EXPECT_EQ(QFile::exists(tree.svdata + "Unit 03-08-2010.dnl"), !removedUnit.complete());
        const auto listedBack = records::readDownloadSummary(tree.svdata + "Listed 03-07-2010.dnl");
        const auto removed = workspace::zRemoveData(tree.svdata, "Listed 03-07-2010.dnl");
        EXPECT_EQ(removed.notPlainNames.contains(c.name), listedBack && listedBack->files.contains(c.name));
        EXPECT_EQ(QFile::exists(tree.svdata + "Listed 03-07-2010.dnl"), !removed.complete());
        EXPECT_FALSE(workspace::zRemoveFolder(tree.svdata, c.name, {}).complete());
        EXPECT_TRUE(workspace::zRemoveFolder(tree.svdata, "20417", {c.name}).notPlainNames.contains(c.name));
        EXPECT_TRUE(workspace::trendDaysOfUnit(tree.svdata, c.name).isEmpty());
        EXPECT_TRUE(modSVChart::fDaysOfUnitFolder(tree.svdata, c.name).dayFiles.isEmpty());
        tree.expectSentinelsKept();
    }
}

namespace {

void makeFifo(const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }

}  // namespace

// A FIFO waits for a writer when it is opened for reading: the reader that
// opened one would never return. Neither it nor a folder under a record
// file's name is opened; a test that hangs here fails on its time-out.
TEST(RecordNamedThings, FifoOrFolderUnderARecordNameIsSkipped)
{
    Tree tree;
    makeFifo(tree.unit + "H261209.dat");
    QDir().mkpath(tree.unit + "H261210.dat");
    makeFifo(tree.svdata + "Fifo 12-10-2026.dnl");
    makeFifo(tree.unit + "I261210.dat");

    EXPECT_FALSE(conv::ItemReader::fromFile(tree.unit + "H261209.dat"));
    EXPECT_FALSE(conv::ItemReader::fromFile(tree.unit + "H261210.dat"));
    EXPECT_FALSE(records::readDownloadSummary(tree.svdata + "Fifo 12-10-2026.dnl"));
    EXPECT_TRUE(modSVChart::fDaysOfDownload(tree.svdata, "Fifo 12-10-2026.dnl").dayFiles.isEmpty());
    EXPECT_TRUE(modSVChart::fDaysOfUnitFolder(tree.svdata, "20417").dayFiles.isEmpty());

    // Both days load empty, named as what they are rather than as missing.
    const double firstDay = 46365;  // 12/09/2026
    const auto loaded = modSVChart::fLoadDays(tree.unit, firstDay, 2, 100000, modSVChart::loadedInterruptions(), modSVChart::programTrend());
    EXPECT_EQ(loaded.stop, modSVChart::LoadStop::None);
    EXPECT_TRUE(loaded.missingDays.empty());
    EXPECT_EQ(loaded.notFiles, (QStringList{tree.unit + "H261209.dat", tree.unit + "H261210.dat"}));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Blink file: " + tree.unit + "I261210.dat is not a file (a folder, FIFO or device has its name).");
        modSVChart::zGetBlinkInfo(nullptr, tree.unit + "I261210.dat", modSVChart::programInterruptions());
    }

    QString problem;
    EXPECT_FALSE(harmonics::readCaptureFile(tree.unit + "H261209.dat", &problem));
}

// A download of a day whose name a FIFO, a folder or a link carries: none
// is read to count its records, none is replaced and a link's target is not
// written through; the download says which file it did not write.
TEST(RecordNamedThings, DownloadLeavesWhatIsNotAPlainFileUnderItsDaysNameAlone)
{
    const struct {
        const char *what;
        std::function<void(const QString &day, const QString &target)> make;
    } cases[] = {
        {"fifo", [](const QString &day, const QString &) { makeFifo(day); }},
        {"folder", [](const QString &day, const QString &) { ASSERT_TRUE(QDir().mkpath(day)); }},
        {"link", [](const QString &day, const QString &target) { ASSERT_TRUE(QFile::link(target, day)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree;
        const QString day = tree.unit + "H261209.dat";
        const QString target = tree.svdata + "../elsewhere.txt";
        ASSERT_TRUE(conv::writeTextFile(target, {"keep"}));
        c.make(day, target);
        const QFileInfo before(day);
        download::RecordWriter writer(tree.svdata, tree.unit, "20417", "Plant 2", {2, 50, 15, 3.4f}, QDate(2026, 12, 10));
        writer.beginSummary();
        writer.zStuffHist({"@261209", QString(100, QLatin1Char('0'))}, 2);
        EXPECT_FALSE(writer.finishSummary());
        ASSERT_EQ(writer.problems().size(), 1);
        EXPECT_TRUE(writer.problems()[0].startsWith("H261209.dat was not written, and what has its name was left as it is: "))
            << writer.problems()[0].toStdString();
        const QFileInfo after(day);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_FALSE(!after.isSymLink() && after.isFile());
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "keep\r\n");
    }
}

// A download killed between writing a record file and renaming it leaves
// its temporary file beside the target: the next download removes those of
// the unit folder and of the download summaries in the svdata folder, and
// nothing else.
TEST(RecordNamedThings, NextDownloadRemovesStrayTemporaries)
{
    Tree tree;
    const QStringList stray{"20417/H261209.dat.eymdns", "20417/M261210.dat.A1b2C3", "20417/I261210.dat.zzzzzz",
                            "Plant 2 12-10-2026.dnl.S5ahs9", "Yard, 3 01-02-2025.dnl.H0ztQG"};
    const QStringList kept{"20417/H261209.dat", "20417/H261209.dat.bak", "20417/notes.txt.eymdns",
                           "20417/H261209.dat.toolong1", "20417/x", "Yard, 3 01-02-2025.dnl", "Yard.dnl.bak",
                           "20417/Plant 2 12-10-2026.dnl.S5ahs9", "Plant 2 12-10-2026.hrm.S5ahs9"};
    for (const QString &name : stray + kept) Tree::write(tree.svdata + name, "old");

    download::RecordWriter writer(tree.svdata, tree.unit, "20417", "Plant 2", {2, 50, 15, 3.4f}, QDate(2026, 12, 10));
    writer.beginSummary();
    for (const QString &name : stray) EXPECT_FALSE(QFile::exists(tree.svdata + name)) << name.toStdString();
    for (const QString &name : kept) EXPECT_TRUE(QFile::exists(tree.svdata + name)) << name.toStdString();
    writer.discardSummary();
}
