#include "eventwait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QTimer>

namespace platform {

namespace {
// How often a condition that has no signal of its own (a flag raised by a
// button, the link going idle) is looked at again.
constexpr int kGuardIntervalMs = 20;
}  // namespace

void serveEventsNow()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void serveEventsFor(int ms)
{
    serveEventsNow();
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool serveEventsUntil(const std::function<bool()> &done, int ms, QIODevice *wake)
{
    serveEventsNow();
    if (done() || ms <= 0) return done();

    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    auto check = [&] {
        if (done() || elapsed.elapsed() >= ms) loop.quit();
    };
    QTimer guard;
    guard.setInterval(kGuardIntervalMs);
    QObject::connect(&guard, &QTimer::timeout, &loop, check);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (wake) QObject::connect(wake, &QIODevice::readyRead, &loop, check);
    guard.start();
    deadline.start(ms);
    loop.exec();
    return done();
}

}  // namespace platform
