// zozi-collect download against the unitsim program at the real 9600-baud
// pace: the files it writes are those the download the window runs writes
// for the same unit, several lines are downloaded in turn with a result line
// each, a second collector on a line is refused, and a script can tell from
// its exit status what went wrong.

#include "download/memorydownload.h"
#include "harmonics/capturefile.h"
#include "link/ComHandler.h"
#include "link/unitid.h"

#include "clock.h"
#include "collectorrun.h"
#include "folderbytes.h"
#include "linelock.h"
#include "recordfiles.h"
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

// A pseudo-terminal nobody answers on; closed with the object.
class SilentLine {
public:
    SilentLine() : m_master(posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_device = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~SilentLine()
    {
        if (m_master >= 0) close(m_master);
    }
    SilentLine(const SilentLine &) = delete;
    SilentLine &operator=(const SilentLine &) = delete;
    const QString &device() const { return m_device; }

private:
    int m_master;
    QString m_device;
};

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
        ComHandler::Link link(line);
        ASSERT_TRUE(ComHandler::zOpenPort(link, "Com1:9600"));
        ComHandler::zClearOut(link);
        ComHandler::fCheckID(link);
        ASSERT_FALSE(link.unitId.isEmpty());
        ASSERT_TRUE(QDir().mkpath(svdata + link.unitId));
        const std::optional<int> days = download::fReadDaysAvailable(link);
        ASSERT_TRUE(days.has_value());
        const std::atomic<bool> stop = false;
        const download::MemoryOutcome outcome = download::zDownloadMemory(link, {svdata, svdata + link.unitId, link.unitId, "Plant 2", platform::today(), *days},
            [](const download::MemoryProgress &) {}, stop);
        ComHandler::zClosePort(link);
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
    const SilentLine silent;
    ASSERT_FALSE(silent.device().isEmpty());
    const CollectorRun run =
        runCollector(folder, {"download", "--device", silent.device(), "--location", "Plant 2", "--data", dataPath});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, QStringList{"zozi-collect: No Connection"});
    EXPECT_EQ(run.out, QStringList{silent.device() + "\tNo Connection"});
    EXPECT_TRUE(snapshot(dataPath + "svdata/").isEmpty());
}

TEST_F(CollectDownload, SeveralLinesInTurnEachWithItsResultAndACaptureSavedBesideTheDaysFirst)
{
    unitState().setValue("Unit/Identity", "20417");
    startUnit({"--paced"});
    const SilentLine silent;
    ASSERT_FALSE(silent.device().isEmpty());
    settings::write("Ports", "Com2", silent.device());
    // A capture of this location saved earlier today is kept.
    const QDate today = QDate::currentDate();
    const QString unitFolder = dataPath + "svdata/20417/";
    const QString earlier = "Plant 2 " + records::fDate(today, false) + ".hrm";
    ASSERT_TRUE(QDir().mkpath(unitFolder));
    {
        QFile file(unitFolder + earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the capture before\r\n");
    }

    const CollectorRun run = runCollector(
        folder, {"download", "--port", "Com2", "--port", "Com1", "--location", "Plant 2", "--capture", "--data", dataPath});
    // The worst of the lines: no unit answered on Com2.
    EXPECT_EQ(run.exitCode, 3) << run.err.join('\n').toStdString();
    EXPECT_EQ(run.err, QStringList{"zozi-collect: Com2: No Connection"});
    ASSERT_EQ(run.out.size(), 2) << run.out.join('\n').toStdString();
    EXPECT_EQ(run.out[0], "Com2\tNo Connection");
    const QStringList fields = run.out[1].split('\t');
    ASSERT_EQ(fields.size(), 4) << run.out[1].toStdString();
    EXPECT_EQ(fields.mid(0, 3), QStringList({"Com1", "unit 20417", "download Plant 2 download on " +
                                                                          records::fDate(today, false)}));
    // Saved beside the earlier one under its time of day.
    const QString captureName = fields[3].mid(QStringLiteral("capture ").size());
    EXPECT_TRUE(fields[3].startsWith("capture Plant 2 " + records::fDate(today, false) + " ")) << fields[3].toStdString();
    QString problem;
    const auto capture = harmonics::readCaptureFile(unitFolder + captureName, &problem);
    ASSERT_TRUE(capture) << problem.toStdString();
    EXPECT_EQ(capture->header.location, "Plant 2");
    QFile kept(unitFolder + earlier);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the capture before\r\n");
    // Three days, min/max, interruptions and the set-up beside the two captures.
    EXPECT_EQ(QDir(unitFolder).entryList(QDir::Files).size(), 3 + 3 + 2);
}

TEST_F(CollectDownload, ASecondCollectorOnTheLineIsRefusedBeforeItOpensTheLine)
{
    startUnit({"--paced"});
    // What a first collector holds while it downloads: the line's lock and
    // the line itself, open.
    const QString svdata = dataPath + "svdata/";
    const QString device = collect::fLineDevice("Com1", {});
    QString problem;
    const auto held = collect::fLockLine(svdata, device, std::chrono::milliseconds(0), problem);
    ASSERT_TRUE(held) << problem.toStdString();
    platform::SystemSerialLine first;
    ComHandler::Link firstLink(first);
    ASSERT_TRUE(first.openDevice(folder.file("unit"), "9600", &problem)) << problem.toStdString();

    // Named otherwise than the first holds it: the same device all the same.
    const CollectorRun run =
        runCollector(folder, {"download", "--device", folder.file("unit"), "--location", "Plant 2", "--data", dataPath});
    EXPECT_EQ(run.exitCode, 4);
    const QString busy = QStringLiteral("line %1 is in use by another collector (process %2); gave up after 30 s (lock %3)")
                             .arg(device)
                             .arg(getpid())
                             .arg(collect::fLineLockPath(svdata, device));
    EXPECT_EQ(run.err, QStringList{"zozi-collect: " + busy});
    EXPECT_EQ(run.out, QStringList{folder.file("unit") + "\t" + busy});
    EXPECT_EQ(snapshot(svdata).keys(), QStringList{QFileInfo(collect::fLineLockPath(svdata, device)).fileName()});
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
