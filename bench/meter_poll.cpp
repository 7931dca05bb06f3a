// The main program with the meter open and polling the simulated unit every
// two seconds (its identity checks running beside it): the share of a core
// the program takes, and the longest time its event loop stood still during
// a poll, as a user would feel it in the windows.
//
//   meter_poll [seconds, default 60] [build/bin folder]

#include "benchline.h"
#include "eventwait.h"
#include "live/Meter.h"
#include "workspace/mdiZozizeroza.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <algorithm>

int main(int argc, char **argv)
{
    QTemporaryDir work;
    useBenchSurroundings(work);
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;
    const QString bin = benchBinFolder(argc, argv, 2);

    BenchUnit unit;
    CountingLine &line = unit.line;
    if (unit.start(bin, work).isEmpty()) return 1;
    QDir().mkpath(work.filePath("data"));
    settings::write("Data", "Utility", "Bench");
    settings::write("Data", "Path", work.filePath("data/"));
    settings::write("Data", "Port", "Com1");

    mdiZozizeroza window(line, {});
    window.load();
    window.findChild<QAction *>("mnuMeter")->trigger();
    Meter *meter = window.findChild<Meter *>();
    if (!meter) return 1;

    // The whole run, with nothing of the benchmark's own in the event loop.
    const qint64 receivedAtStart = line.received;
    const double cpuAtStart = cpuSeconds();
    platform::serveEventsFor(seconds * 1000);
    const double cpu = cpuSeconds() - cpuAtStart;
    const qint64 received = line.received - receivedAtStart;

    // Then a probe timer every 5 ms notes how late each of its ticks comes,
    // wherever the event loop runs (inside the waits of a poll too).
    constexpr int kProbeMs = 5;
    constexpr int kProbeSeconds = 20;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longestInPoll = 0, longestOutside = 0;
    int polls = 0;
    bool wasPolling = false;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const qint64 late = now - last - kProbeMs;
        const bool polling = meter->isExchangeRunning();
        if (polling && !wasPolling) ++polls;
        qint64 &longest = polling || wasPolling ? longestInPoll : longestOutside;
        longest = std::max(longest, late);
        wasPolling = polling;
        last = now;
    });
    probe.start(kProbeMs);
    platform::serveEventsFor(kProbeSeconds * 1000);

    std::printf("meter open  %7d s, polling every 2 s, identity checks every 5 s\n", seconds);
    std::printf("received    %7lld bytes (%.0f per second)\n", static_cast<long long>(received),
                double(received) / seconds);
    std::printf("cpu         %7.3f s   = %.2f %% of one core (goal under 3 %%)\n", cpu, 100.0 * cpu / seconds);
    std::printf("event loop  longest stall %lld ms during %d polls in %d s (goal at most 16 ms); %lld ms between polls\n",
                static_cast<long long>(longestInPoll), polls, kProbeSeconds, static_cast<long long>(longestOutside));
    std::printf("display     A Voltage %s, Pwr Fac %s %s\n", qPrintable(meter->segMeter[0]->text()),
                qPrintable(meter->segMeter[9]->text()), qPrintable(meter->segLag->text()));
    return 0;
}
