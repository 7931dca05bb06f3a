#pragma once

// What the windows of live readings and calibration share beyond their
// turns on the link: timers whose polls never say the link is busy, one
// "Communications Error" for a run of failed polls, and no poll once the
// window is closing.

#include "workspace/unitwindow.h"

class LiveWindow : public UnitWindow {
    Q_OBJECT
protected:
    LiveWindow(ComHandler::Link &link, QWidget *parent) : UnitWindow(link, parent) {}

    // A poll's reply failed its checks. A unit that stopped answering would
    // otherwise bring a message at every tick: the first failure of a run
    // says "Communications Error", the others only flush the input. Ends the
    // poll's step: it starts the flush as the next.
    void zPollFailed();
    void zPollAnswered() { m_failureShown = false; }

    void zClosingDuringExchange() override { zStopPolling(); }
    void closeEvent(QCloseEvent *event) override;

private:
    void zStopPolling();

    bool m_failureShown = false;
};
