// Two collectors never work on one unit folder or one serial line at once:
// the second waits for the lock, then gives up with a message that says why;
// a lock whose holder died is taken over; an export takes the lock of the
// unit it reads, and a download the line's lock before it opens the line.

#include "download.h"
#include "downloadfixture.h"
#include "export.h"
#include "recordingoutput.h"
#include "testfolder.h"
#include "linelock.h"
#include "settingsstore.h"
#include "textfile.h"
#include "unitlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace collect;
using namespace std::chrono_literals;

TEST(CollectUnitLock, TheSecondCollectorWaitsThenGivesUpAndTheLockIsFreeAfterwards)
{
    TestFolder folder;
    const QString svdata = folder.makeDataFolder() + "svdata/";
    QString problem;
    auto first = fLockUnitFolder(svdata, "20417", 0ms, problem);
    ASSERT_TRUE(first) << problem.toStdString();

    EXPECT_FALSE(fLockUnitFolder(svdata, "20417", 300ms, problem));
    EXPECT_EQ(problem, QStringLiteral("unit 20417 is in use by another collector (process %1); gave up after 0.3 s (lock %2)")
                           .arg(getpid())
                           .arg(fUnitLockPath(svdata, "20417")));
    // Another unit's folder is free meanwhile.
    EXPECT_TRUE(fLockUnitFolder(svdata, "30001", 0ms, problem));

    first.reset();
    EXPECT_TRUE(fLockUnitFolder(svdata, "20417", 0ms, problem));
}

TEST(CollectUnitLock, ALockWhoseHolderDiedIsTakenOver)
{
    TestFolder folder;
    const QString svdata = folder.makeDataFolder() + "svdata/";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Takes the lock and dies holding it, as a killed collector would.
        QString problem;
        auto lock = fLockUnitFolder(svdata, "20417", 0ms, problem);
        _exit(lock ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(fUnitLockPath(svdata, "20417")));

    QString problem;
    EXPECT_TRUE(fLockUnitFolder(svdata, "20417", 0ms, problem)) << problem.toStdString();
}

TEST(CollectUnitLock, AnExportWaitsForTheUnitItReads)
{
    TestFolder folder;
    downloadfixture::Download download;
    download.svdata = folder.makeDataFolder() + "svdata/";
    ASSERT_TRUE(downloadfixture::write(download));
    QString problem;
    auto held = fLockUnitFolder(download.svdata, download.unitId, 0ms, problem);
    ASSERT_TRUE(held);

    RecordingOutput output;
    // The lock comes before the database: no server is needed to see it refused.
    EXPECT_EQ(zExport({download.svdata, "Plant 2 download on 03-07-2010", "host=/nonexistent", 200ms}, output),
              ExitStatus::NotWritten);
    ASSERT_EQ(output.messages.size(), 1);
    EXPECT_TRUE(output.messages[0].startsWith("unit 20417 is in use by another collector")) << output.messages[0].toStdString();
    EXPECT_TRUE(output.results.isEmpty());
}

TEST(CollectLineLock, TheLineIsLockedBeforeItIsOpenedAndFreedAfterwards)
{
    TestFolder folder;
    const QString svdata = folder.makeDataFolder() + "svdata/";
    // No such device: a download that opened the line before it took the
    // line's lock would fail on the device, not on the lock.
    const QString device = folder.file("ttyUSB7");
    QString problem;
    auto held = fLockLine(svdata, fLineDevice({}, device), 0ms, problem);
    ASSERT_TRUE(held) << problem.toStdString();

    const DownloadRequest request{svdata, {}, device, "Plant 2", false, 200ms};
    RecordingOutput refused;
    EXPECT_EQ(zDownload(request, refused), ExitStatus::NotWritten);
    const QString busy = QStringLiteral("line %1 is in use by another collector (process %2); gave up after 0.2 s (lock %3)")
                             .arg(device)
                             .arg(getpid())
                             .arg(fLineLockPath(svdata, device));
    EXPECT_EQ(refused.messages, QStringList{busy});
    EXPECT_EQ(refused.results, QStringList{device + "\t" + busy});

    held.reset();
    RecordingOutput opened;
    EXPECT_EQ(zDownload(request, opened), ExitStatus::NoUnit);
    ASSERT_EQ(opened.messages.size(), 1);
    EXPECT_TRUE(opened.messages[0].startsWith(device + " cannot be opened")) << opened.messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(fLineLockPath(svdata, device)));
}

TEST(CollectLineLock, EveryNameOfOneDeviceTakesTheSameLock)
{
    TestFolder folder;
    const QString device = folder.file("ttyS4");
    ASSERT_TRUE(conv::writeTextFile(device, {}));
    ASSERT_TRUE(QFile::link(device, folder.file("unit-line")));
    settings::write("Ports", "Com3", folder.file("unit-line"));
    const QString canonical = QFileInfo(device).canonicalFilePath();
    EXPECT_EQ(fLineDevice({}, device), canonical);
    EXPECT_EQ(fLineDevice({}, folder.file("unit-line")), canonical);
    EXPECT_EQ(fLineDevice("Com3", {}), canonical);
    EXPECT_EQ(fLineLockPath("/data/svdata/", "/dev/ttyUSB0"), "/data/svdata/.collect-line-dev-ttyUSB0.lock");
}

// Something other than a lock file under the lock's name is refused at once
// and left as it is: a FIFO would hold the collector for ever, and taking a
// "stale" lock over would delete a link or a folder.
TEST(CollectUnitLock, ALinkFolderOrFifoUnderTheLocksNameIsRefusedAndLeftAlone)
{
    TestFolder folder;
    const QString svdata = folder.makeDataFolder() + "svdata/";
    const QString lockPath = fUnitLockPath(svdata, "20417");
    const QString target = folder.file("target.txt");
    ASSERT_TRUE(conv::writeTextFile(target, {"keep"}));
    const struct {
        const char *what;
        std::function<bool()> make;
    } cases[] = {
        {"link", [&] { return QFile::link(target, lockPath); }},
        {"folder", [&] { return QDir().mkdir(lockPath); }},
        {"fifo", [&] { return mkfifo(QFile::encodeName(lockPath).constData(), 0644) == 0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        QString problem;
        EXPECT_FALSE(fLockUnitFolder(svdata, "20417", 300ms, problem));
        EXPECT_TRUE(problem.startsWith("the lock " + lockPath + " of unit 20417 cannot be used: ")) << problem.toStdString();
        const QFileInfo left(lockPath);
        EXPECT_TRUE(left.isSymLink() || left.isDir() || (left.exists() && !left.isFile()));
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "keep\r\n");
        if (QFileInfo(lockPath).isDir() && !QFileInfo(lockPath).isSymLink()) QDir().rmdir(lockPath); else QFile::remove(lockPath);
    }
}
