// How much of one core the event-processing wait costs: first an idle wait,
// then a wait fed by a serial line that trickles bytes at 9600 baud
// (960 bytes/s) from a pseudo-terminal, read as the link reads replies.
//
//   eventwait_cpu [seconds per phase, default 30]

#include "eventwait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

void report(const char *phase, double cpu, double wall, long long bytes)
{
    std::printf("%-28s wall %6.2f s  cpu %6.3f s  = %5.2f %% of one core  (%lld bytes read)\n", phase, wall, cpu,
                100.0 * cpu / wall, bytes);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;

    double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    platform::serveEventsUntil([] { return false; }, seconds * 1000);
    report("idle wait", cpuSeconds() - cpu0, wall.elapsed() / 1000.0, 0);

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("pseudo-terminal");
        return 1;
    }
    QSerialPort port;
    port.setPortName(QString::fromLocal8Bit(ptsname(master)));
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "cannot open %s\n", ptsname(master));
        return 1;
    }
    // The far end writes one character every 1.04 ms on average: ten per ~10 ms tick.
    QTimer feeder;
    feeder.setTimerType(Qt::PreciseTimer);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        static const char text[] = "0123456789";
        if (write(master, text, 10) != 10) std::perror("write");
    });
    feeder.start(10);  // the feeder shares the process, so its cost is counted too

    long long bytes = 0;
    cpu0 = cpuSeconds();
    wall.restart();
    while (wall.elapsed() < seconds * 1000) {
        // Read one character at a time, waiting on the line between them.
        if (port.bytesAvailable() == 0)
            platform::serveEventsUntil([&] { return port.bytesAvailable() > 0; }, 2000, &port);
        char c;
        while (port.getChar(&c)) ++bytes;
    }
    report("waiting on 960 bytes/s", cpuSeconds() - cpu0, wall.elapsed() / 1000.0, bytes);
    close(master);
    return 0;
}
