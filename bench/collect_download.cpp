// zozi-collect download --capture against the simulated unit at 9600 baud:
// its wall time against the time its exchange takes on the wire, and the
// collector process's CPU time as a share of one core.
//
//   collect_download [build/bin folder]
//
// The collector is its own process on its own line, where nothing can count
// what crosses it; so this process first runs the same exchange through the
// same logic operations (the clear-out and identity, "ld", the memory, the
// capture) on a counted line to the unit, then starts the unit afresh with
// the same seed and runs zozi-collect on it. Wire time = characters sent x
// 100 ms + reply bytes (echoes left out) / 960 bytes/s + 100 ms per input
// flush + 2 s per reply that ends in silence + the clear-out's 300 ms.

#include "benchline.h"
#include "clock.h"
#include "download/memorydownload.h"
#include "harmonics/capturedownload.h"
#include "link/unitid.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// The collector's exchange on the counted line; its wire time, or a negative
// number when the unit did not answer.
double countedWireSeconds(BenchUnit &unit, const QString &svdata)
{
    CountingLine &line = unit.line;
    ComHandler::Link &link = unit.link;
    line.sent = line.received = line.flushes = line.silences = 0;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    ComHandler::zClearOut(link);
    ComHandler::fCheckID(link);
    const QString unitId = link.unitId;
    const std::optional<int> days = download::fReadDaysAvailable(link);
    if (unitId.isEmpty() || !days) return -1;
    QDir().mkpath(svdata + unitId);
    const std::atomic<bool> stop = false;
    const auto memory = download::zDownloadMemory(link, {svdata, svdata + unitId, unitId, "Bench", platform::today(), *days},
                                                  {}, stop);
    const auto capture = harmonics::zReadCapture(link);
    line.finish();
    const double cpu = cpuSeconds() - cpu0;
    std::printf("counted: %.2f s, in this process %.2f %% of one core\n", wall.elapsed() / 1000.0,
                100.0 * cpu / (wall.elapsed() / 1000.0));
    std::printf("counted: unit %s, %d days, memory %s, capture %s\n", qPrintable(unitId), *days,
                memory.complete ? "complete" : "incomplete",
                capture.end == harmonics::CaptureReading::End::Read ? "read" : "not read");
    std::printf("sent %lld chars, received %lld bytes, %d flushes, %d replies ended by silence\n", line.sent,
                line.received, line.flushes, line.silences);
    return line.sent * 0.1 + (line.received - line.sent) / 960.0 + line.flushes * 0.1 + line.silences * 2.0 + 0.3;
}

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir work;
    useBenchSurroundings(work);
    QCoreApplication app(argc, argv);
    const QString bin = benchBinFolder(argc, argv, 1);

    double wire = 0;
    {
        BenchUnit unit;
        if (unit.start(bin, work).isEmpty()) return 1;
        wire = countedWireSeconds(unit, work.filePath("counted/svdata/"));
    }
    if (wire < 0) {
        std::fprintf(stderr, "the unit did not answer the counted exchange\n");
        return 1;
    }

    // The same unit again, now for the collector: Com1 is its line.
    BenchUnit unit;
    if (unit.start(bin, work).isEmpty()) return 1;
    ComHandler::zClosePort(unit.link);
    QDir().mkpath(work.filePath("data/svdata"));
    QProcess collector;
    collector.setProcessChannelMode(QProcess::ForwardedChannels);
    const double cpu0 = childCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    collector.start(bin + "/zozi-collect", {"download", "--port", "Com1", "--location", "Bench", "--capture", "--data",
                                            work.filePath("data")});
    if (!collector.waitForFinished(-1) || collector.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "zozi-collect did not end by itself\n");
        return 1;
    }
    const double wallSeconds = wall.elapsed() / 1000.0;
    const double cpu = childCpuSeconds() - cpu0;
    std::printf("zozi-collect exit status %d\n", collector.exitCode());
    std::printf("wire time   %7.2f s\n", wire);
    std::printf("wall time   %7.2f s   ratio %.3f (goal at most 1.02)\n", wallSeconds, wallSeconds / wire);
    std::printf("cpu         %7.3f s   = %.2f %% of one core (goal under 3 %%)\n", cpu, 100.0 * cpu / wallSeconds);
    return 0;
}
