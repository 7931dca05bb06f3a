// kill_download: one historical download as the window runs it, in a program
// of its own so that a test can kill it at any moment or hold it to a file
// size limit. The unit is simulated in memory; the download window, its
// record writer and the atomic file writes are the program's own.
//
//   kill_download <data folder> old|new [--file-size-limit BYTES]
//
// Both units are unit 20417 on 7 March 2010, with the same four days at
// location "Plant 2": "old" records every 15 minutes, "new" every 5 with other
// values, so a "new" download replaces every file an "old" one
// wrote (more records a day, other values, another header). Prints
// "downloading" as the download starts, then every message it shows and its
// last word; exits 0 only when that is "Download Complete".

#include "downloadrun.h"
#include "link/ComHandler.h"

#include "offsetclock.h"
#include "recordeddialogs.h"
#include "simulatedline.h"

#include <QApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

sim::UnitSettings unit(bool newer)
{
    const QDateTime now(QDate(2010, 3, 7), QTime(14, 5, 1));
    sim::UnitSettings settings = sim::defaultSettings(newer ? 2 : 1, sim::unitTime(now));
    settings.identity = QStringLiteral("20417");
    settings.recordingStart = sim::unitTime(QDateTime(QDate(2010, 3, 4), QTime(0, 0)));
    settings.setup.intervalMinutes = newer ? 5 : 15;
    return settings;
}

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args[2] != QLatin1String("old") && args[2] != QLatin1String("new"))) {
        say(QStringLiteral("usage: kill_download <data folder> old|new [--file-size-limit BYTES]"));
        return 2;
    }
    if (const qsizetype at = args.indexOf(QStringLiteral("--file-size-limit")); at > 0 && at + 1 < args.size()) {
        // A write beyond the limit then fails with EFBIG, as on a full disk,
        // instead of ending the program.
        const rlimit limit{args[at + 1].toULong(), args[at + 1].toULong()};
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    }

    OffsetClock clock(0, 50000.0, QDate(2010, 3, 7));
    ComHandler::linkTiming = {0, 0.1f, 0};
    ComHandler::gSvDataPath = QDir(args[1]).filePath(QStringLiteral("svdata/"));
    sim::SimulatedLine line(unit(args[2] == QLatin1String("new")));
    ComHandler::Link link(line);
    link.unitId = QStringLiteral("20417");
    QDir().mkpath(ComHandler::gSvDataPath + link.unitId);
    if (!ComHandler::zOpenPort(link, QStringLiteral("Com1:"))) return 2;

    RecordedDialogs dialogs;
    say(QStringLiteral("downloading"));
    const DownloadRun run = runHistoricalDownload(link, QStringLiteral("Plant 2"));
    for (QString text : dialogs.texts) say(QStringLiteral("message: ") + text.replace(QLatin1Char('\n'), QLatin1String(" | ")));
    say(QStringLiteral("finished: ") + run.finalState);
    return run.finalState == QLatin1String("Download Complete") ? 0 : 1;
}
