#pragma once

// The link to the unit: the main window's serial line and everything the
// program knows about it. One Link per line; windows and the identity check
// are handed it, so two lines (two units) never share state.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

class QThread;

namespace platform {
class SerialLine;
}

namespace ComHandler {

class Link {
public:
    explicit Link(platform::SerialLine &line);
    // Waits for a job still running on the link's thread, then ends the thread.
    ~Link();
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    platform::SerialLine &line() { return m_line; }

    // Runs `job` on the link's own thread, with the line lent to that thread
    // for the job, so that the unit's replies are waited for there and never
    // in a nested event loop of the caller's thread. Then `done` runs on the
    // caller's thread, from its event loop, provided `receiver` still exists.
    // The caller holds the link meanwhile; the line must have no parent, and
    // no timer of its own running as it moves (Qt re-registers a moving timer
    // only later). The job touches the link and what it was given, never a
    // window.
    void zRunOnLinkThread(const std::function<void()> &job, QObject *receiver, const std::function<void()> &done);
    // Blocks until no job runs on the link's thread, its line back with the
    // caller and its `done` posted, not run. For the end of the program and
    // of a window, when the job's waits end at once.
    void zAwaitJob();
    // No exchange holds the link and no job runs on its thread.
    bool isFree() const { return !busy && m_holdDepth == 0 && m_jobsRunning == 0; }

    // Written on the link's thread during a job, read by windows meanwhile.
    std::atomic<bool> portOpen = false;    // zOpenPort opened the port
    std::atomic<bool> busy = false;        // an exchange is in progress (see isFree)
    std::atomic<bool> stopCapture = false; // the user asked to end a capture
    QString portName;                      // "Com" + digit
    QString unitId;                        // identity of the connected unit, empty when none
    double firmwareVersion = 0.0;

private:
    friend class LinkHold;
    friend bool zWhenLinkFree(Link &link, QObject *context, const std::function<void()> &action);

    struct WaitingAction {
        QPointer<QObject> context;
        std::function<void()> action;
    };
    // Runs the waiting actions one after the other, each once the link is
    // free again, never one inside another's wait.
    void runWaitingActions();

    platform::SerialLine &m_line;
    // The identity check or a live poll, both short.
    bool m_shortExchangeHolds = false;
    // Holds within holds: a window's exchange runs operations that hold the
    // link themselves. The outermost decides who holds it and when it is free.
    std::atomic<int> m_holdDepth = 0;
    QList<WaitingAction> m_waiting;
    bool m_runningWaiting = false;
    // Ends the queued run of the waiting actions and the jobs' `done` along
    // with the link.
    QObject m_lifetime;
    // Started with the first job: a link that never runs one (the collector,
    // logic tests) has no thread.
    std::unique_ptr<QThread> m_thread;
    QObject *m_jobRunner = nullptr;  // lives on m_thread
    // Jobs handed over whose `done` has not run yet (read by isFree), and
    // whether the line is with the link's thread (zAwaitJob waits for it).
    std::atomic<int> m_jobsRunning = 0;
    bool m_lineLent = false;
    std::mutex m_jobMutex;
    std::condition_variable m_jobEnded;
};

// Holds the link for one exchange: `busy` is raised for the guard's lifetime
// and lowered on every way out of the exchange. The identity check and a live
// window's poll say so, because both are short: a user's action that meets
// either only has to wait its turn.
class LinkHold {
public:
    enum class Holder { Window, IdentityCheck, Poll };
    explicit LinkHold(Link &link, Holder holder = Holder::Window);
    ~LinkHold();
    LinkHold(const LinkHold &) = delete;
    LinkHold &operator=(const LinkHold &) = delete;

private:
    Link &m_link;
};

// A job with a result as the pair zRunOnLinkThread takes: `work` runs as the
// job, and `then` is handed its result as the `done`.
template <class Work, class Then>
std::pair<std::function<void()>, std::function<void()>> fHandOver(Work work, Then then)
{
    using Result = std::invoke_result_t<Work &>;
    if constexpr (std::is_void_v<Result>) {
        return {std::move(work), std::move(then)};
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        return {[work = std::move(work), result]() mutable { result->emplace(work()); },
                [then = std::move(then), result]() mutable { then(std::move(**result)); }};
    }
}

// Runs `action` at once when the link is free. When the identity check or a
// live poll holds it, the action runs as soon as that has ended, provided
// `context` still exists. When another window's exchange holds the link it
// returns false, running nothing.
bool zWhenLinkFree(Link &link, QObject *context, const std::function<void()> &action);

}  // namespace ComHandler
