#include "livewindow.h"

#include "workspace/linkmessages.h"


#include <QCloseEvent>
#include <QTimer>

using namespace ComHandler;

void LiveWindow::zPollFailed()
{
    if (!m_failureShown) workspace::zSayCommError(nullptr);
    m_failureShown = true;
    zOnLink([&link = m_link] { zRecoverLink(link); }, [] {});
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
