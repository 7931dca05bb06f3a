// The historical download against the simulated unit, for each firmware
// model and recording interval: the files the download window writes hold
// the service the unit measured.

#include "download/memorydownload.h"
#include "downloadrun.h"
#include "folderbytes.h"
#include "linkfixture.h"
#include "recordfiles.h"
#include "replies.h"
#include "scripteddialogs.h"
#include "simulatedline.h"
#include "testfolder.h"
#include "clock.h"
#include "trendrecord.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <numbers>

using namespace ComHandler;

namespace {

struct Model {
    const char *firmware;
    int intervalMinutes;
    int recordingType;  // 0 overview (three-phase powers), 2 voltage only
};

void PrintTo(const Model &m, std::ostream *os)
{
    *os << m.firmware << " at " << m.intervalMinutes << " min, type " << m.recordingType;
}

QList<QByteArray> fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QByteArray &line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << "line without CR LF in " << path.toStdString();
        line.chop(1);
    }
    return lines;
}

double angleGap(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// One record line against the interval the unit measured, allowing for the
// tenths the file keeps and the power steps the unit records in.
void expectRecord(const QByteArray &line, const sim::IntervalValues &t, int recordBytes, int c)
{
    const QList<QByteArray> fields = line.split(',');
    ASSERT_EQ(fields.size(), records::kTrendValues);
    auto field = [&](int k) { return fields[k].toDouble(); };
    if (t.blank) {
        for (int k = 0; k < records::kTrendValues; ++k) EXPECT_EQ(field(k), 0.0) << k;
        return;
    }
    const double volt = 0.051;
    if (recordBytes <= 6) {
        for (int p = 0; p < recordBytes / 2; ++p) EXPECT_NEAR(field(c + p), t.volts[p], volt) << "volts " << p;
        return;
    }
    for (int p = 0; p < 3; ++p) {
        EXPECT_NEAR(field(c + p), t.volts[p], volt) << "volts " << p;
        if (t.volts[p] == 0) continue;
        const bool coarse = std::max(std::fabs(t.kW[p]), std::fabs(t.kVAr[p])) * 10 >= 32767.5;
        const double powerStep = (coarse ? 1.0 : 0.1) * std::sqrt(0.5);
        EXPECT_NEAR(field(2 * p + c + 3), t.amps[p], powerStep * 1000 / t.volts[p] + t.amps[p] * volt / t.volts[p] + 0.051)
            << "amps " << p;
        const double kva = std::hypot(t.kW[p], t.kVAr[p]);
        EXPECT_LE(angleGap(field(2 * p + c + 4) , t.angle[p]),
                  std::asin(std::min(1.0, powerStep / kva)) * 180 / std::numbers::pi + 0.051)
            << "angle " << p;
    }
}

class DownloadFromSimulatedUnit : public LinkTest, public ::testing::WithParamInterface<Model> {};

}  // namespace

TEST_P(DownloadFromSimulatedUnit, FilesHoldWhatTheUnitMeasured)
{
    const Model model = GetParam();
    TestFolder folder;
    gSvDataPath = folder.file("data/svdata/");
    QDir().mkpath(gSvDataPath);

    // A minute after 14:05 on 7 March 2010, so no interval completes during the download.
    sim::UnitSettings settings =
        sim::defaultSettings(7, sim::unitTime(QDateTime(QDate(2010, 3, 7), QTime(14, 5, 1))), model.firmware);
    settings.setup.intervalMinutes = model.intervalMinutes;
    settings.setup.type = model.recordingType;
    sim::SimulatedLine line(settings);
    ComHandler::Link link(line);
    sim::UnitModel &unit = line.unit();
    link.unitId = settings.identity;
    ASSERT_TRUE(zOpenPort(link, "Com1:"));

    ScriptedDialogs dialogs;
    dialogs.expectMessage("Folder for Unit " + link.unitId + " does not exist.\nWant to add it?", dialogs::Answer::Yes);
    const DownloadRun run = runHistoricalDownload(link, "Plant 2");
    ASSERT_EQ(run.daysAvailable, unit.daysAvailable());
    ASSERT_GE(run.daysAvailable, 3);
    ASSERT_EQ(run.finalState, "Download Complete");
    EXPECT_FALSE(link.busy);

    const int recordBytes = sim::recordBytes(settings.setup);
    const int c = 3.1f <= sim::firmwareNumber(model.firmware) ? 3 : 0;
    const QString unitFolder = gSvDataPath + link.unitId + "/";
    const QDate today = QDate::currentDate();
    const QString header = QString::number(settings.setup.serviceType) + "/50/" + QString::number(model.intervalMinutes);

    QStringList expectedSummary = {"Plant 2", header, link.unitId};
    for (int n = 0; n < unit.daysAvailable(); ++n) {
        SCOPED_TRACE(n);
        const auto day = unit.day(n);
        ASSERT_TRUE(day.has_value());
        const conv::DateTimeParts date = sim::calendar(day->day);
        const QString name = records::trendFileName(QDate(date.year, date.month, date.day));
        expectedSummary << name;
        const QList<QByteArray> lines = fileLines(unitFolder + name);
        ASSERT_EQ(lines.size(), 3 + static_cast<qsizetype>(day->records.size())) << name.toStdString();
        EXPECT_EQ(lines[0], "Plant 2");
        EXPECT_EQ(QString::fromLatin1(lines[1]), header);
        EXPECT_EQ(lines[2], "");
        for (std::size_t k = 0; k < day->records.size(); ++k) {
            SCOPED_TRACE(k);
            expectRecord(lines[3 + static_cast<qsizetype>(k)], day->records[k], recordBytes, c);
        }
    }
    const QString minMaxName = records::minMaxFileName(today);
    const QString blinksName = records::interruptionFileName(today);
    expectedSummary << minMaxName << blinksName;

    QStringList summary;
    for (const QByteArray &line : fileLines(gSvDataPath + records::summaryFileName("Plant 2", today)))
        summary << QString::fromLatin1(line);
    EXPECT_EQ(summary, expectedSummary);

    const QString dateLine = records::fDate(today, false);
    const QStringList minMax = sim::minMaxReply(unit.minMax());
    QList<QByteArray> expectedMinMax = {"Plant 2", " " + QByteArray::number(settings.setup.serviceType) + " ",
                                        dateLine.toLatin1()};
    for (const QString &l : minMax.mid(0, 30)) expectedMinMax << l.toLatin1();
    EXPECT_EQ(fileLines(unitFolder + minMaxName), expectedMinMax);

    const QStringList blinks = sim::interruptionReply(unit.interruptionLog(), settings.setup.serviceType).mid(0, 40);
    ASSERT_FALSE(blinks.isEmpty());  // the simulated service always has some
    QList<QByteArray> expectedBlinks = {"Plant 2", " " + QByteArray::number(settings.setup.serviceType) + " ",
                                        dateLine.toLatin1(), " " + QByteArray::number(blinks.size()) + " "};
    for (const QString &l : blinks) expectedBlinks << l.toLatin1();
    EXPECT_EQ(fileLines(unitFolder + blinksName), expectedBlinks);

    // The unit's set-up as the download read it: the first eleven lines of
    // "rc" (a later unit's twelfth is not asked for), and the note.
    QList<QByteArray> expectedSetup = {"Plant 2", dateLine.toLatin1(), link.unitId.toLatin1(), " 11 "};
    for (const QString &l : sim::configurationReply(unit.state()).mid(0, 11)) expectedSetup << l.toLatin1();
    expectedSetup << " 1 " << (settings.note.isEmpty() ? QByteArray(" ") : settings.note.toLatin1());
    EXPECT_EQ(fileLines(unitFolder + records::setupFileName(today)), expectedSetup);
}

TEST_F(LinkTest, UnitLostMidDayKeepsEveryCompleteFile)
{
    TestFolder folder;
    gSvDataPath = folder.file("data/svdata/");
    const sim::UnitSettings settings =
        sim::defaultSettings(11, sim::unitTime(QDateTime(QDate(2010, 3, 7), QTime(14, 5, 1))), "3.35");
    const QString unitFolder = gSvDataPath + settings.identity + "/";
    QDir().mkpath(unitFolder);

    // Runs one download; the unit's line goes dead half-way through its
    // answer to command `disconnectOn` (0: never).
    auto download = [&](int disconnectOn, ScriptedDialogs &dialogs) {
        sim::SimulatedLine line(settings);
        ComHandler::Link link(line);
        link.unitId = settings.identity;
        line.faults().disconnectOn = disconnectOn;
        EXPECT_TRUE(zOpenPort(link, "Com1:"));
        // "ld" is command 1, "rc" 2, "hi 0" 3, "hi 1" 4.
        const DownloadRun run = runHistoricalDownload(link, "Plant 2");
        zClosePort(link);
        dialogs.verify();
        return run.finalState;
    };
    auto dayDate = [&](int n) {
        sim::SimulatedLine probe(settings);
        const conv::DateTimeParts d = sim::calendar(probe.unit().day(n)->day);
        return QDate(d.year, d.month, d.day);
    };
    auto dayName = [&](int n) { return records::trendFileName(dayDate(n)); };
    auto dayShown = [&](int n) { return dayDate(n).toString("MM/dd/yy"); };
    auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const int days = sim::SimulatedLine(settings).unit().daysAvailable();
    ASSERT_GE(days, 3);
    // One message says what was saved and kept; no day or table is asked for after the line died.
    const QString lost = QString("The connection to the unit was lost during day 2 of %1.  The min/max and interruption "
                                 "records were not read.\n\n")
                             .arg(days);
    const QString again = "\n\nThe download is incomplete; download again to get the rest.";

    // Into an empty folder: day 0 whole, day 1 as far as it came, nothing after.
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(lost + "Saved: " + dayShown(0) + ", " + dayShown(1) + "." + again);
        EXPECT_EQ(download(4, dialogs), "Download incomplete");
    }
    const qsizetype fullDay = 3 + 96;
    EXPECT_EQ(fileLines(unitFolder + dayName(0)).size(), fullDay);
    // Day 1 is written as far as it was read before the line died (what a
    // dead device still held is gone with it): its header at least.
    const qsizetype partial = fileLines(unitFolder + dayName(1)).size();
    EXPECT_GE(partial, 3);
    EXPECT_LT(partial, fullDay);
    EXPECT_FALSE(QFile::exists(unitFolder + dayName(2)));

    // A whole download, then one that is cut again: the saved day 1 stays.
    {
        ScriptedDialogs dialogs;
        EXPECT_EQ(download(0, dialogs), "Download Complete");
    }
    const QByteArray wholeDay1 = bytes(unitFolder + dayName(1));
    const QByteArray wholeDay2 = bytes(unitFolder + dayName(2));
    const QString today = records::fDate(QDate::currentDate(), true);
    const QByteArray minMax = bytes(unitFolder + "M" + today + ".dat");
    const QByteArray interruptions = bytes(unitFolder + "I" + today + ".dat");
    const QString summaryPath = gSvDataPath + records::summaryFileName("Plant 2", QDate::currentDate());
    const QByteArray summary = bytes(summaryPath);
    EXPECT_EQ(fileLines(unitFolder + dayName(1)).size(), fullDay);
    EXPECT_GT(fileLines(unitFolder + "M" + today + ".dat").size(), 3);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(lost + "Saved: " + dayShown(0) + ".\nKept as saved earlier: " + dayShown(1) +
                              " (more records than came), the min/max records, the interruption records." + again);
        download(4, dialogs);
    }
    EXPECT_EQ(bytes(unitFolder + dayName(1)), wholeDay1);
    EXPECT_EQ(bytes(unitFolder + dayName(2)), wholeDay2);
    // A query that got no answer is not an empty reply: the saved tables stay,
    // and so does the summary that lists them.
    EXPECT_EQ(bytes(unitFolder + "M" + today + ".dat"), minMax);
    EXPECT_EQ(bytes(unitFolder + "I" + today + ".dat"), interruptions);
    EXPECT_EQ(bytes(summaryPath), summary);
}

// The download as an operation of the link alone, with no window: the days
// the unit holds, then the whole download, into a second data folder. Every
// file it writes is byte for byte the one the download window writes.
TEST_F(LinkTest, TheDownloadWithoutAWindowWritesTheWindowsFiles)
{
    const sim::UnitSettings settings =
        sim::defaultSettings(7, sim::unitTime(QDateTime(QDate(2010, 3, 7), QTime(14, 5, 1))), "3.35");
    const QString unitId = settings.identity;

    TestFolder byWindow;
    gSvDataPath = byWindow.file("svdata/");
    QDir().mkpath(gSvDataPath + unitId);
    {
        sim::SimulatedLine line(settings);
        ComHandler::Link link(line);
        link.unitId = unitId;
        ASSERT_TRUE(zOpenPort(link, "Com1:"));
        ASSERT_EQ(runHistoricalDownload(link, "Plant 2").finalState, "Download Complete");
        zClosePort(link);
    }

    TestFolder alone;
    const QString svdata = alone.file("svdata/");
    QDir().mkpath(svdata + unitId);
    sim::SimulatedLine line(settings);
    ComHandler::Link link(line);
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    const std::optional<int> days = download::fReadDaysAvailable(link);
    ASSERT_TRUE(days.has_value());
    ASSERT_EQ(*days, line.unit().daysAvailable());
    QStringList seen;
    const std::atomic<bool> stop = false;
    const download::MemoryOutcome outcome = download::zDownloadMemory(
        link, {svdata, svdata + unitId, unitId, "Plant 2", platform::today(), *days},
        [&](const download::MemoryProgress &p) {
            if (p.step == download::MemoryProgress::Step::Day) seen << QString("%1 of %2").arg(p.day).arg(p.days);
        },
        stop);
    zClosePort(link);
    EXPECT_EQ(outcome.end, download::MemoryOutcome::End::Finished);
    EXPECT_TRUE(outcome.complete);
    EXPECT_FALSE(outcome.report.has_value());
    EXPECT_EQ(outcome.ending.daysRead, *days);
    EXPECT_EQ(seen.size(), *days);
    EXPECT_EQ(seen.value(0), QString("1 of %1").arg(*days));
    EXPECT_FALSE(link.busy);

    const FolderBytes expected = snapshot(gSvDataPath);
    ASSERT_EQ(expected.size(), 1 + *days + 3);
    EXPECT_EQ(snapshot(svdata), expected);
}

INSTANTIATE_TEST_SUITE_P(Models, DownloadFromSimulatedUnit,
                         ::testing::Values(Model{"3.0", 15, 0}, Model{"3.2", 15, 0}, Model{"3.3", 15, 0},
                                           Model{"3.31", 1, 0}, Model{"3.35", 15, 0}, Model{"3.35", 1, 2},
                                           Model{"3.0", 5, 2}));
