#include "eventwait.h"

#include "serialline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QTimer>
#include <atomic>

namespace platform {

namespace {
// Raised on the windows' thread, read by the link's thread too.
std::atomic<bool> ending = false;

// How often a condition that has no signal of its own (a flag raised by a
// button, the link going idle) is looked at again.
constexpr int kGuardIntervalMs = 20;

// `subscribe` connects the wake-up signal, if any, to the check it is given.
bool waitUntil(const std::function<bool()> &done, int ms,
               const std::function<void(QEventLoop &, const std::function<void()> &)> &subscribe)
{
    serveEventsNow();
    if (done() || ms <= 0 || ending) return done();

    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    const std::function<void()> check = [&] {
        if (done() || ending || elapsed.elapsed() >= ms) loop.quit();
    };
    QTimer guard;
    guard.setInterval(kGuardIntervalMs);
    QObject::connect(&guard, &QTimer::timeout, &loop, check);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    subscribe(loop, check);
    guard.start();
    deadline.start(ms);
    loop.exec();
    return done();
}

}  // namespace

void serveEventsNow()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void serveEventsFor(int ms)
{
    serveEventsNow();
    if (ms <= 0 || ending) return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool serveEventsUntil(const std::function<bool()> &done, int ms)
{
    return waitUntil(done, ms, [](QEventLoop &, const std::function<void()> &) {});
}

bool serveEventsUntil(const std::function<bool()> &done, int ms, QIODevice *wake)
{
    return waitUntil(done, ms, [wake](QEventLoop &loop, const std::function<void()> &check) {
        QObject::connect(wake, &QIODevice::readyRead, &loop, check);
    });
}

bool serveEventsUntil(const std::function<bool()> &done, int ms, SerialLine *wake)
{
    return waitUntil(done, ms, [wake](QEventLoop &loop, const std::function<void()> &check) {
        QObject::connect(wake, &SerialLine::readyRead, &loop, check);
    });
}

void setProgramEnding(bool value)
{
    ending = value;
}

bool programEnding()
{
    return ending;
}

}  // namespace platform
