// zozi-collect download against the unitsim program at the real 9600-baud
// pace: the files it writes are those the download the window runs writes
// for the same unit, and a script can tell from its exit status what went
// wrong.

#include "download/memorydownload.h"
#include "link/ComHandler.h"
#include "link/unitid.h"

#include "clock.h"
#include "collectorrun.h"
#include "folderbytes.h"
#include "systemserialline.h"
#include "unitsimfixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <atomic>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

class CollectDownload : public UnitsimTest {
protected:
    void SetUp() override
    {
        UnitsimTest::SetUp();
        recordThreeDaysOfVoltages();
        QFile::copy(folder.file("unit.ini"), folder.file("unit-start.ini"));
    }

    // The unit as it was set up, its clock at the same time of day each
    // start, so that two downloads read the same records.
    void startUnitAsSetUp()
    {
        unit.reset();
        QFile::remove(folder.file("unit.ini"));
        ASSERT_TRUE(QFile::copy(folder.file("unit-start.ini"), folder.file("unit.ini")));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        unitState().setValue("Unit/ClockOffsetSeconds", now.secsTo(QDateTime(now.date(), QTime(12, 0), QTimeZone::utc())));
        startUnit({"--paced", "--seed", "5"});
    }

    // The download through the logic operation in this process, into `svdata`.
    void downloadInProcess(const QString &svdata)
    {
        platform::SystemSerialLine line;
        ASSERT_TRUE(ComHandler::zOpenPort(line, "Com1:9600"));
        ComHandler::zClearOut(line);
        ComHandler::fCheckID(line);
        ASSERT_FALSE(ComHandler::gUnitID.isEmpty());
        ASSERT_TRUE(QDir().mkpath(svdata + ComHandler::gUnitID));
        const std::optional<int> days = download::fReadDaysAvailable(line);
        ASSERT_TRUE(days.has_value());
        const std::atomic<bool> stop = false;
        const download::MemoryOutcome outcome = download::zDownloadMemory(
            line, {svdata, svdata + ComHandler::gUnitID, ComHandler::gUnitID, "Plant 2", platform::today(), *days},
            [](const download::MemoryProgress &) {}, stop);
        ComHandler::zClosePort(line);
        ASSERT_TRUE(outcome.complete);
    }
};

TEST_F(CollectDownload, WritesTheFilesTheWindowsDownloadWrites)
{
    startUnitAsSetUp();
    const CollectorRun run = runCollector(
        folder, {"download", "--device", folder.file("unit"), "--location", "Plant 2", "--data", dataPath});
    EXPECT_EQ(run.exitCode, 0) << run.err.join('\n').toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << "quiet when standard error is no terminal";
    const FolderBytes written = snapshot(dataPath + "svdata/");
    ASSERT_EQ(written.size(), 1 + 3 + 3);  // summary, three days, min/max, interruptions, the unit's set-up

    // Not a TestFolder of its own: that would take the settings, and with
    // them the port, away from this one.
    QTemporaryDir inProcess;
    const QString expectedSvdata = inProcess.path() + "/svdata/";
    startUnitAsSetUp();
    downloadInProcess(expectedSvdata);
    EXPECT_EQ(written, snapshot(expectedSvdata));
}

TEST_F(CollectDownload, NoUnitOnTheLineEndsWithStatusThree)
{
    // A pseudo-terminal nobody answers on.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString device = QString::fromLocal8Bit(ptsname(master));
    const CollectorRun run =
        runCollector(folder, {"download", "--device", device, "--location", "Plant 2", "--data", dataPath});
    close(master);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, QStringList{"zozi-collect: No Connection"});
    EXPECT_TRUE(snapshot(dataPath + "svdata/").isEmpty());
}

TEST_F(CollectDownload, BadArgumentsEndWithStatusTwoBeforeTheLineIsOpened)
{
    const QString device = folder.file("no-such-device");
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"--location", "Plant 2"}, "zozi-collect: download needs one of --port NAME and --device PATH"},
        {{"--port", "Com1", "--device", device, "--location", "Plant 2"},
         "zozi-collect: download needs one of --port NAME and --device PATH"},
        {{"--port", "Com12", "--location", "Plant 2"}, "zozi-collect: --port takes Com1 to Com9, not \"Com12\""},
        {{"--device", device, "--location", "Plant/2"},
         "zozi-collect: The location cannot be part of a file name: \"Plant/2\" contains the path separator \"/\". "
         "Download cancelled."},
        {{"--device", device}, "zozi-collect: download needs --location TEXT (zozi-collect --help tells more)"},
    };
    for (const auto &c : cases) {
        const CollectorRun run = runCollector(folder, QStringList{"download", "--data", dataPath} + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.err, QStringList{c.message}) << c.arguments.join(' ').toStdString();
    }
}

}  // namespace
