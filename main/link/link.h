#pragma once

// The link to the unit: the main window's serial line and everything the
// program knows about it. One Link per line; windows and the identity check
// are handed it, so two lines (two units) never share state.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>

namespace platform {
class SerialLine;
}

namespace ComHandler {

class Link {
public:
    explicit Link(platform::SerialLine &line) : m_line(line) {}
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    platform::SerialLine &line() { return m_line; }

    bool portOpen = false;                 // zOpenPort opened the port
    bool busy = false;                     // an exchange is in progress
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
    int m_holdDepth = 0;
    QList<WaitingAction> m_waiting;
    bool m_runningWaiting = false;
    // Ends the queued run of the waiting actions along with the link.
    QObject m_lifetime;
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

// Runs `action` at once when the link is free. When the identity check or a
// live poll holds it, the action runs as soon as that has ended, provided
// `context` still exists. When another window's exchange holds the link it
// returns false, running nothing.
bool zWhenLinkFree(Link &link, QObject *context, const std::function<void()> &action);

}  // namespace ComHandler
