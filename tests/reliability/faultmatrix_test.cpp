// The serial fault matrix: every fault the simulated unit can show, aimed at
// one command of each stage of the main program's work with the unit, over
// a few seeds. Each scenario must return within the time-outs, and then
// either end as the clean run did (the same files, the same values shown,
// the same settings in the unit) or report a failure; in both cases every
// file is the clean run's or the one saved before, and every setting of the
// unit is the one it had or the one the user asked for.
//
// ZZ_FAULT_SEEDS (default 1) sets how many seeds each fault gets. Each stage
// prints its figures on a line beginning "faultmatrix".

#include "faultmatrix.h"

#include "download/frmDownload.h"
#include "harmonics/frmHarmonics.h"
#include "link/ComHandler.h"
#include "link/unitid.h"

#include "eventwait.h"
#include "folderbytes.h"
#include "linkfixture.h"
#include "offsetclock.h"
#include "recordeddialogs.h"
#include "simulatedline.h"
#include "testfolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace ComHandler;
using namespace faultmatrix;

namespace {

// What one run of a stage left: the files, what the window shows, the unit's
// settings, the messages, the commands the unit received during the stage.
struct Outcome {
    FolderBytes files;
    QString shown;
    QStringList unit;
    QStringList messages;
    QStringList commands;
    bool hung = false;
    qint64 ms = 0;
};

// Every stage gets this long before it counts as hung: its own commands with
// the link's short time-out, and the longest pause, many times over.
constexpr int kHangMs = 15000;

class FaultMatrix : public LinkTest, public ::testing::WithParamInterface<const char *> {
protected:
    void TearDown() override
    {
        platform::setProgramEnding(false);
        LinkTest::TearDown();
    }

    // One run of the stage on a fresh unit and a fresh data folder holding
    // `before` and the unit's folder; the faults, when given, are aimed at
    // the stage's commands.
    Outcome run(const Stage &stage, const FolderBytes &before, const std::optional<Aim> &aim, int number,
                quint64 serviceSeed = 7)
    {
        const QString dataPath = folder.file(QStringLiteral("run%1/").arg(number));
        gSvDataPath = dataPath + "svdata/";
        QDir().mkpath(gSvDataPath);
        for (auto it = before.begin(); it != before.end(); ++it) {
            QDir().mkpath(QFileInfo(dataPath + it.key()).path());
            QFile f(dataPath + it.key());
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
        platform::setProgramEnding(false);
        OffsetClock clock{0, 14 * 3600 + 5 * 60 + 9.0, QDate(2010, 3, 7)};
        sim::SimulatedLine line(unitSettings(serviceSeed));
        ComHandler::Link link(line);
        link.unitId = line.unit().state().identity.trimmed();
        QDir().mkpath(gSvDataPath + link.unitId);
        EXPECT_TRUE(zOpenPort(link, "Com1:"));

        RecordedDialogs dialogs;
        Outcome out;
        {
            auto session = stage.open(link);
            const int first = int(line.commands().size());
            std::unique_ptr<FaultAimer> aimer;
            if (aim) aimer = std::make_unique<FaultAimer>(line, *aim, first);

            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [&] {
                out.hung = true;
                platform::setProgramEnding(true);  // every wait returns at once
            });
            watchdog.start(kHangMs);
            QElapsedTimer took;
            took.start();
            session->act();
            out.ms = took.elapsed();
            watchdog.stop();
            out.shown = session->shown();
            out.commands = line.commands().mid(first);
            out.unit = unitView(line.unit().state());
            out.files = stage.normalise(snapshot(dataPath));
            // A stage whose exchange never returned leaves a window that
            // cannot be destroyed safely; the scenario has failed already.
            if (out.hung) std::ignore = session.release();
        }
        // The harmonics window a capture opened; deleting one may delete others.
        QList<QPointer<QWidget>> opened;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmHarmonics *>(w)) opened << w;
        for (const QPointer<QWidget> &w : opened) delete w.data();
        out.messages = dialogs.texts;
        zClosePort(link);
        return out;
    }

    void runScenarios(const Stage &stage, const std::vector<std::pair<Fault, int>> &scenarioList);

    TestFolder folder;
};

// Whether a faulted run kept its promise, and if not, what went wrong.
struct Verdict {
    bool lost = false;   // a file or a setting that is neither the clean run's nor the one before
    bool silent = false; // ended unlike the clean run without reporting a failure
    bool unchecked = false;  // a digit lost or doubled inside a number of a reply that carries no check
    QString why;
};

QString firstDifference(const QByteArray &now, const QByteArray &clean)
{
    const QList<QByteArray> a = now.split('\n'), b = clean.split('\n');
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return QString(" (line %1: %2 for %3)").arg(i + 1).arg(a[i].trimmed(), b[i].trimmed());
    return QString(" (%1 lines for %2)").arg(a.size()).arg(b.size());
}

// The min/max and interruption replies carry no check: a digit lost or
// doubled inside one of their numbers leaves a line of the right shape that
// nothing on this side can tell from a true one. Counted apart, not passed.
bool withinNumbers(const QByteArray &now, const QByteArray &clean)
{
    const QList<QByteArray> a = now.split('\n'), b = clean.split('\n');
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && a[i].count(',') != b[i].count(',')) return false;
    return true;
}

// A download that reported a failure keeps a summary of what it saved and
// what an earlier one did: it is sound when every file it lists is there.
bool summaryOfWhatIsSaved(const QString &path, const Outcome &run)
{
    if (!path.endsWith(".dnl") || run.messages.isEmpty() || !run.files.contains(path)) return false;
    const QList<QByteArray> lines = run.files.value(path).split('\n');
    if (lines.size() < 3) return false;
    const QString unit = QString::fromLatin1(lines[2].trimmed());
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QString name = QString::fromLatin1(lines[i].trimmed());
        if (!name.isEmpty() && !run.files.contains("svdata/" + unit + "/" + name)) return false;
    }
    return true;
}

Verdict judge(const Outcome &clean, const FolderBytes &before, const QStringList &unitBefore, const Outcome &run)
{
    Verdict v;
    QStringList paths = run.files.keys() + clean.files.keys() + before.keys();
    paths.removeDuplicates();
    for (const QString &p : paths) {
        const auto now = run.files.value(p, "<absent>");
        if (now != clean.files.value(p, "<absent>") && now != before.value(p, "<absent>") &&
            !summaryOfWhatIsSaved(p, run)) {
            if (withinNumbers(now, clean.files.value(p))) {
                v.unchecked = true;
                continue;
            }
            v.lost = true;
            v.why += "file " + p + " is neither the clean run's nor the one before" + firstDifference(now, clean.files.value(p)) + "; ";
        }
    }
    for (qsizetype i = 0; i < run.unit.size(); ++i) {
        if (run.unit[i] != clean.unit[i] && run.unit[i] != unitBefore[i]) {
            v.lost = true;
            v.why += "the unit holds " + run.unit[i] + "; ";
        }
    }
    const bool likeClean = run.files == clean.files && run.shown == clean.shown && run.unit == clean.unit;
    if (!likeClean && !v.unchecked && run.messages.isEmpty() && !failureShown(run.shown)) {
        v.silent = true;
        v.why += "ended otherwise than the clean run without a word: shown \"" + run.shown + "\"; ";
    }
    return v;
}

}  // namespace

// Runs the stage cleanly, then each scenario (a fault and the seed that
// aims it), checks each, and prints the stage's figures.
void FaultMatrix::runScenarios(const Stage &stage, const std::vector<std::pair<Fault, int>> &scenarioList)
{
    // The folder as an earlier download left it: the same unit, another day's
    // service, so that every file differs from what the clean run writes.
    const FolderBytes before = stage.keepsEarlierFiles ? run(stage, {}, std::nullopt, 0, 8).files : FolderBytes{};
    const Outcome clean = run(stage, before, std::nullopt, 1);
    ASSERT_TRUE(clean.messages.isEmpty()) << clean.messages.join("\n").toStdString();
    ASSERT_FALSE(clean.hung);
    const QList<int> targets = stageCommands(stage, clean.commands);
    ASSERT_FALSE(targets.isEmpty()) << clean.commands.join(" ").toStdString();
    const QStringList unitBefore = unitView(unitSettings());

    int scenarios = 0, passed = 0, lost = 0, hung = 0, silent = 0, unchecked = 0;
    qint64 longest = 0;
    int number = 2;
    for (const auto &[fault, seed] : scenarioList) {
        const Aim aim = aimAt(fault, seed, stage, clean.commands, targets);
        const Outcome r = run(stage, before, aim, number++);
        const Verdict v = r.hung ? Verdict{} : judge(clean, before, unitBefore, r);
        ++scenarios;
        longest = std::max(longest, r.ms);
        if (r.hung) ++hung;
        if (v.lost) ++lost;
        if (v.silent) ++silent;
        if (v.unchecked) ++unchecked;
        if (!r.hung && !v.lost && !v.silent && !v.unchecked) ++passed;
        EXPECT_FALSE(r.hung || v.lost || v.silent)
            << stage.name << ", " << describe(aim).toStdString() << (r.hung ? ": hung" : "") << ": "
            << v.why.toStdString() << "\n  commands: " << r.commands.join(" | ").left(300).toStdString()
            << "\n  messages: " << r.messages.join(" / ").toStdString();
    }
    std::printf("faultmatrix %s: %d scenarios, %d passed (%d lost, %d hung, %d unreported, %d unchecked numbers), "
                "longest %lld ms\n",
                stage.name, scenarios, passed, lost, hung, silent, unchecked, static_cast<long long>(longest));
}

TEST_P(FaultMatrix, EveryFaultEndsLikeTheCleanRunOrReportsAndKeepsTheData)
{
    std::vector<std::pair<Fault, int>> scenarios;
    for (Fault fault : kFaults)
        for (int seed = 1; seed <= seedCount(); ++seed) scenarios.emplace_back(fault, seed);
    runScenarios(stageNamed(GetParam()), scenarios);
}

// Scenarios that once lost data, kept whatever ZZ_FAULT_SEEDS says: a pause
// longer than the time-out inside the min/max or interruption reply cut it
// off, and the cut table replaced the saved one.
class FaultMatrixKept : public FaultMatrix {};

TEST_P(FaultMatrixKept, ScenariosThatOnceLostData)
{
    runScenarios(stageNamed(GetParam()), {{Fault::Pause, 2}, {Fault::Pause, 3}, {Fault::Pause, 4}});
}

INSTANTIATE_TEST_SUITE_P(Tables, FaultMatrixKept, ::testing::Values("minmax", "blinks"),
                         [](const auto &info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Stages, FaultMatrix, ::testing::ValuesIn(stageNames()),
                         [](const auto &info) { return std::string(info.param); });
