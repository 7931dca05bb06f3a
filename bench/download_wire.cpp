// How close the memory download comes to the time its bytes and the link's
// mandated pacing take on the wire, how much of a core it uses meanwhile, and
// the longest the user-interface thread stood still during a download and
// during the harmonic capture that follows.
// The simulated unit runs as its own program on a pseudo-terminal at the real
// 9600 baud; this process is the main program's download window on the real
// serial line code, with the real pace (100 ms a character) and time-out.
//
//   download_wire [build/bin folder]
//
// Wire time = characters sent x 100 ms + reply bytes (echoes left out, they
// arrive during the pacing) / 960 bytes/s + 100 ms per input flush + 2 s per
// reply that ends in silence (the unit's prompt ends no line).

#include "benchline.h"
#include "download/frmDownload.h"
#include "link/ComHandler.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    QTemporaryDir work;
    useBenchSurroundings(work);
    QApplication app(argc, argv);
    const QString bin = benchBinFolder(argc, argv, 1);

    BenchUnit unit;
    CountingLine &line = unit.line;
    const QString device = unit.start(bin, work);
    if (device.isEmpty()) return 1;

    frmDownload window(unit.link);
    window.show();
    window.zQueryDaysAvailable();
    waitForExchange(window);
    window.txtLoc->setText("Bench");
    std::printf("unit %s on %s, %d days\n", qPrintable(unit.link.unitId), qPrintable(device), window.daysAvailable());

    // The probe's own timer wakes the thread a thousand times a second, which
    // costs more than the download itself: the stall is measured on a first
    // download, the pace and the CPU on a second one without the probe.
    qint64 downloadStallMs = 0, downloadMachineMs = 0;
    {
        StallProbe probe;
        IdleThreadProbe machine;
        window.cmdDownload->click();
        waitForExchange(window, 3600 * 1000);
        downloadStallMs = probe.longestMs();
        downloadMachineMs = machine.longestMs();
    }
    std::printf("first result: %s\n", qPrintable(window.lblDate->text()));

    line.sent = line.received = line.flushes = line.silences = 0;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    window.cmdDownload->click();
    waitForExchange(window, 3600 * 1000);
    const double wallSeconds = wall.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpu0;
    line.finish();

    const double wire = line.sent * 0.1 + (line.received - line.sent) / 960.0 + line.flushes * 0.1 + line.silences * 2.0;
    std::printf("result: %s\n", qPrintable(window.lblDate->text()));
    std::printf("sent %lld chars, received %lld bytes, %d flushes, %d replies ended by silence\n", line.sent,
                line.received, line.flushes, line.silences);
    std::printf("wire time   %7.2f s\n", wire);
    std::printf("wall time   %7.2f s   ratio %.3f (goal at most 1.02)\n", wallSeconds, wallSeconds / wire);
    std::printf("cpu         %7.3f s   = %.2f %% of one core (goal under 5 %%)\n", cpu, 100.0 * cpu / wallSeconds);

    qint64 captureStallMs = 0, captureMachineMs = 0;
    {
        StallProbe probe;
        IdleThreadProbe machine;
        window.cmdHarmonics->click();
        waitForExchange(window, 600 * 1000);
        captureStallMs = probe.longestMs();
        captureMachineMs = machine.longestMs();
    }
    std::printf("harmonics   %s\n", qPrintable(window.lblDate->text()));
    std::printf("ui blocked  longest %lld ms in the download, %lld ms in the harmonic capture (goal at most 16 ms)\n",
                static_cast<long long>(downloadStallMs), static_cast<long long>(captureStallMs));
    std::printf("idle thread longest %lld ms and %lld ms meanwhile: what the machine itself held back\n",
                static_cast<long long>(downloadMachineMs), static_cast<long long>(captureMachineMs));
    return 0;
}
