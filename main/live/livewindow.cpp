#include "livewindow.h"

#include "workspace/subwindow.h"
#include "workspace/linkmessages.h"

#include "eventwait.h"

#include <QCloseEvent>
#include <QTimer>

using namespace ComHandler;

LiveWindow::LiveWindow(platform::SerialLine &port, QWidget *parent) : QWidget(parent), m_port(port) {}

void LiveWindow::zPollIfFree(const std::function<void()> &poll)
{
    if (gLinkBusy || m_exchangeRunning || m_closeRequested || platform::programEnding()) return;
    zRunExchange(poll, LinkHold::Holder::Poll);
}

void LiveWindow::zWhenLinkFree(const std::function<void()> &exchange, LinkHold::Holder holder)
{
    if (m_exchangeWaiting || m_exchangeRunning || m_closeRequested) return;
    m_exchangeWaiting = true;
    const bool accepted = workspace::zWhenLinkFree(this, [this, exchange, holder] {
        m_exchangeWaiting = false;
        if (m_closeRequested || platform::programEnding()) return;
        zRunExchange(exchange, holder);
    });
    if (!accepted) m_exchangeWaiting = false;
}

void LiveWindow::zRunExchange(const std::function<void()> &exchange, LinkHold::Holder holder)
{
    m_exchangeRunning = true;
    {
        LinkHold hold(holder);
        exchange();
    }
    m_exchangeRunning = false;
    if (m_closeRequested && !platform::programEnding()) workspace::closeSubWindow(this);
}

void LiveWindow::zPollFailed()
{
    if (platform::programEnding()) return;
    if (m_failureShown) {
        zFlushInput(m_port);
        return;
    }
    m_failureShown = true;
    workspace::zCommError(nullptr, m_port);
}

void LiveWindow::zStopPolling()
{
    for (QTimer *timer : findChildren<QTimer *>()) timer->stop();
}

void LiveWindow::closeEvent(QCloseEvent *event)
{
    zStopPolling();
    // The exchange below this call still uses the window: it closes when the
    // exchange returns.
    if (m_exchangeRunning && !platform::programEnding()) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    m_closeRequested = false;
    event->accept();
    emit closed();
}
