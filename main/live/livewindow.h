#pragma once

// What the windows of live readings and calibration share: their turns on
// the link. A timer's poll runs only when the link is free and is skipped
// otherwise, so ticks never queue up and a timer never says the link is busy.
// A user's action waits for the identity check or a poll, as in every window.
// The window cannot go away while its exchange runs: closing stops its
// timers and closes it once the exchange has returned. A closed window polls
// no more.

#include "link/ComHandler.h"

#include <QWidget>
#include <functional>

class QCloseEvent;

namespace platform {
class SerialLine;
}

class LiveWindow : public QWidget {
    Q_OBJECT
public:
    bool isExchangeRunning() const { return m_exchangeRunning; }
    // An action waits for the identity check or a poll to end.
    bool isExchangeWaiting() const { return m_exchangeWaiting; }

signals:
    // The window accepted its closing.
    void closed();

protected:
    LiveWindow(platform::SerialLine &port, QWidget *parent);

    // A timer's poll: runs now, holding the link, when the link is free and
    // the program goes on; skipped otherwise.
    void zPollIfFree(const std::function<void()> &poll);
    // A user's action, or the first read of a window: runs when the link is
    // free, after the identity check or a poll that holds it; a second one
    // while one waits or runs does nothing.
    void zWhenLinkFree(const std::function<void()> &exchange,
                       ComHandler::LinkHold::Holder holder = ComHandler::LinkHold::Holder::Window);

    // A poll's reply failed its checks. A unit that stopped answering would
    // otherwise bring a message at every tick: the first failure of a run
    // says "Communications Error", the others only flush the input.
    void zPollFailed();
    void zPollAnswered() { m_failureShown = false; }

    void closeEvent(QCloseEvent *event) override;

    platform::SerialLine &m_port;

private:
    void zRunExchange(const std::function<void()> &exchange, ComHandler::LinkHold::Holder holder);
    void zStopPolling();

    bool m_exchangeRunning = false;
    bool m_exchangeWaiting = false;  // for the identity check or a poll to end
    bool m_closeRequested = false;
    bool m_failureShown = false;
};
