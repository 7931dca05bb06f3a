// Prints how long zozi-collect takes to export 31 days of one-minute records
// of a three-phase recording (44,640 samples) into PostgreSQL, beside how
// long psql's \copy takes to load the same rows from a CSV file into the same
// table, both run as programs against a server of the benchmark's own.
// Medians of several rounds; the export into empty tables, and again over
// its own rows (every row replaced).

#include "downloadfixture.h"
#include "fullminmax.h"
#include "pgserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace {

constexpr int kRounds = 9;
constexpr int kDays = 31;

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    std::fprintf(stderr, "%s failed: %s%s\n", qPrintable(program), process.readAllStandardOutput().constData(),
                 process.readAllStandardError().constData());
    return false;
}

// Nothing when the program failed.
std::optional<double> timedMs(const QString &program, const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    if (!run(program, arguments)) return std::nullopt;
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Every minute of the month exists in UTC: all 44,640 samples go in.
    qputenv("TZ", "UTC");
    tzset();
    PgServer server;
    if (!server.started()) {
        std::fprintf(stderr, "no server: %s\n", qPrintable(server.problem()));
        return 1;
    }
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("data/"));
    const auto download = downloadfixture::benchmarkDownload(data + QStringLiteral("svdata/"), kDays);
    if (!QDir().mkpath(download.svdata) || !downloadfixture::write(download) || !fullminmax::write(download)) {
        std::fprintf(stderr, "the download could not be written\n");
        return 1;
    }
    const QString collector = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/zozi-collect");
    const QString psql = PgServer::program(QStringLiteral("psql"));
    const QString conninfo = server.conninfo();
    const QStringList exportArguments{QStringLiteral("export"), QStringLiteral("--data"), data, QStringLiteral("--entry"),
                                      QStringLiteral("Plant 2 download on 04-01-2010"), QStringLiteral("--db"), conninfo};
    const auto sql = [&](const QString &statement) {
        return run(psql, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                          conninfo, QStringLiteral("-c"), statement});
    };

    // The rows the export writes, as a CSV file in the table's column order.
    const QString csv = folder.filePath(QStringLiteral("samples.csv"));
    if (!timedMs(collector, exportArguments) ||
        !sql(QStringLiteral("\\copy trend_samples TO '%1' WITH (FORMAT csv)").arg(csv)))
        return 1;
    const int rows = 1440 * kDays;

    std::vector<double> exportEmpty, exportAgain, copy;
    for (int round = 0; round <= kRounds; ++round) {
        if (!sql(QStringLiteral("TRUNCATE trend_samples, interruptions, minmax"))) return 1;
        const auto intoEmpty = timedMs(collector, exportArguments);
        const auto over = timedMs(collector, exportArguments);
        if (!intoEmpty || !over || !sql(QStringLiteral("TRUNCATE trend_samples"))) return 1;
        const auto copied = timedMs(psql, {QStringLiteral("-X"), QStringLiteral("-q"), conninfo, QStringLiteral("-c"),
                                           QStringLiteral("\\copy trend_samples FROM '%1' WITH (FORMAT csv)").arg(csv)});
        if (!copied) return 1;
        if (round == 0) continue;  // warm-up
        exportEmpty.push_back(*intoEmpty);
        exportAgain.push_back(*over);
        copy.push_back(*copied);
    }
    const double c = median(copy);
    std::printf("collect_export: %d days of one-minute three-phase records, %d rows, median of %d rounds\n", kDays, rows, kRounds);
    std::printf("  psql \\copy of the CSV into the empty table  %8.1f ms\n", c);
    std::printf("  zozi-collect export into empty tables        %8.1f ms  (%.2f x the copy)\n", median(exportEmpty), median(exportEmpty) / c);
    std::printf("  zozi-collect export again, every row replaced %7.1f ms  (%.2f x the copy)\n", median(exportAgain), median(exportAgain) / c);
    std::printf("  goal: the export at most 1.5 x the copy\n");
    return 0;
}
