// Two collectors never work on one unit folder at once: the second waits for
// the lock, then gives up with a message that says why; a lock whose holder
// died is taken over; and an export takes the lock of the unit it reads.

#include "downloadfixture.h"
#include "export.h"
#include "recordingoutput.h"
#include "testfolder.h"
#include "unitlock.h"

#include <gtest/gtest.h>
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
