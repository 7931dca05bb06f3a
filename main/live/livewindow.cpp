#include "livewindow.h"

#include "workspace/linkmessages.h"

#include "eventwait.h"

#include <QCloseEvent>
#include <QTimer>

using namespace ComHandler;

void LiveWindow::zPollFailed()
{
    if (platform::programEnding()) return;
    if (m_failureShown) {
        zFlushInput(m_link);
        return;
    }
    m_failureShown = true;
    workspace::zCommError(nullptr, m_link);
}

void LiveWindow::zStopPolling()
{
    for (QTimer *timer : findChildren<QTimer *>()) timer->stop();
}

void LiveWindow::closeEvent(QCloseEvent *event)
{
    // A closed window polls no more, and one that waits for its exchange
    // starts no other.
    zStopPolling();
    UnitWindow::closeEvent(event);
}
