// How long the configuration window takes to read the unit (its "Read"
// button), against the simulated unit program at the real 9600 baud with the
// link's own pace and time-out, and how that time splits between the wire
// and the rest, and the share of a core it takes.
//
//   config_read [rounds, default 5] [build/bin folder]
//
// Wire time = characters sent x 100 ms + reply bytes (echoes left out, they
// arrive during the pacing) / 960 bytes/s + 100 ms per input flush.

#include "benchline.h"
#include "config/frmConfig.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QTemporaryDir work;
    useBenchSurroundings(work);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5;
    const QString bin = benchBinFolder(argc, argv, 2);

    BenchUnit unit;
    CountingLine &line = unit.line;
    const QString device = unit.start(bin, work);
    if (device.isEmpty()) return 1;

    frmConfig window(unit.link);
    window.show();
    window.zLoad();
    waitForExchange(window);
    std::printf("unit %s on %s, note \"%s\"\n", qPrintable(window.txtID->text()), qPrintable(device),
                qPrintable(window.txtNote->text()));

    line.sent = line.received = line.flushes = line.silences = 0;
    std::vector<double> times;
    QElapsedTimer wall;
    const double cpu0 = cpuSeconds();
    for (int i = 0; i < rounds; ++i) {
        wall.start();
        window.cmdRead->click();
        waitForExchange(window);
        times.push_back(wall.nsecsElapsed() / 1e9);
    }
    const double cpu = cpuSeconds() - cpu0;
    std::sort(times.begin(), times.end());
    const double wire =
        (line.sent * 0.1 + (line.received - line.sent) / 960.0 + line.flushes * 0.1 + line.silences * 2.0) / rounds;
    std::printf("one read: sent %lld chars, received %lld bytes, %d flushes\n", line.sent / rounds,
                line.received / rounds, line.flushes / rounds);
    std::printf("wire time   %7.2f s\n", wire);
    std::printf("wall time   %7.2f s   median of %d reads (fastest %.2f s, slowest %.2f s)\n", times[times.size() / 2],
                rounds, times.front(), times.back());
    double total = 0.0;
    for (const double t : times) total += t;
    std::printf("cpu         %7.3f s   = %.2f %% of one core\n", cpu / rounds, 100.0 * cpu / total);
    return 0;
}
