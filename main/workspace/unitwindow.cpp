/*
 * Lets a unit window take turns on the shared link and run its exchanges without blocking the
 * window. zWhenLinkFree queues an exchange until the link is free, and zPollIfFree runs a poll
 * only if the link is free right now. Both go through zRunExchange, which sets the running flag,
 * greys the buttons, takes a LinkHold and calls the exchange. The exchange may chain steps through
 * zOnLink and zStartStep. zEndExchangeIfDone releases the hold once no step is pending, and it
 * also completes a close that closeEvent put off.
 */
#include "unitwindow.h"

#include "linkmessages.h"

#include "eventwait.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>

UnitWindow::UnitWindow(ComHandler::Link &link, QWidget *parent) : SubWindowForm(parent), m_link(link) {}

UnitWindow::~UnitWindow()
{
    // The step still uses what the window gave it: it is asked to stop, and
    // the link is let go once it has returned.
    if (!m_stepRunning) return;
    m_stopRequest = true;
    m_link.stopCapture = true;
    m_link.zAwaitJob();
}

bool UnitWindow::zWhenLinkFree(const QString &action, const std::function<void()> &exchange,
                               ComHandler::LinkHold::Holder holder)
{
    // An action already waiting, a running exchange or a pending close all refuse at once, so
    // pressing a button twice cannot queue the same action twice.
    if (m_waitingActions.contains(action) || m_exchangeRunning || m_closeRequested) return false;
    m_waitingActions.insert(action);
    const bool accepted = workspace::zWhenLinkFree(m_link, this, [this, action, exchange, holder] {
        m_waitingActions.remove(action);
        if (m_closeRequested || platform::programEnding()) return;
        zRunExchange(exchange, holder);
    });
    // A refused wait leaves nothing queued, so the name is dropped and the same action can be
    // asked for again later.
    if (!accepted) m_waitingActions.remove(action);
    return accepted;
}

void UnitWindow::zPollIfFree(const std::function<void()> &poll)
{
    if (!m_link.isFree() || m_exchangeRunning || m_closeRequested || platform::programEnding()) return;
    zRunExchange(poll, ComHandler::LinkHold::Holder::Poll);
}

void UnitWindow::zRunExchange(const std::function<void()> &exchange, ComHandler::LinkHold::Holder holder)
{
    m_exchangeRunning = true;
    // A stop asked of an earlier exchange must not cancel this one, so the flag is lowered before
    // the new exchange runs.
    m_stopRequest = false;
    zShowExchangeState();
    m_hold.emplace(m_link, holder);
    exchange();
    // If the exchange started no step, the exchange ends here and the hold is let go straight
    // away.
    zEndExchangeIfDone();
}

void UnitWindow::zStartStep(const std::function<void()> &work, const std::function<void()> &then)
{
    Q_ASSERT(m_exchangeRunning && !m_stepRunning);
    m_stepRunning = true;
    // The window's `then` runs before zEndExchangeIfDone, so a `then` that starts the next step
    // has already set m_stepRunning again, and the exchange stays running.
    m_link.zRunOnLinkThread(work, this, [this, then] {
        m_stepRunning = false;
        if (!platform::programEnding()) then();
        zEndExchangeIfDone();
    });
}

void UnitWindow::zTellWindow(const std::function<void()> &show) const
{
    // The call is queued on the application object rather than on the window, so it is still
    // delivered after the window is destroyed; the QPointer check then skips `show`.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [window = m_self, show] {
            if (window) show();
        },
        Qt::QueuedConnection);
}

void UnitWindow::zEndExchangeIfDone()
{
    // A step still on the link thread, or no exchange at all, leaves everything as it is; the
    // step's completion calls here again.
    if (m_stepRunning || !m_exchangeRunning) return;
    m_exchangeRunning = false;
    m_hold.reset();
    if (platform::programEnding()) return;
    zShowExchangeState();
    emit exchangeEnded();
    // A close the user asked for during the exchange is carried out now that the link is free.
    if (m_closeRequested) zCloseWindow();
}

void UnitWindow::zShowExchangeState()
{
    for (QAbstractButton *button : m_exchangeButtons) button->setEnabled(!m_exchangeRunning);
}

void UnitWindow::closeEvent(QCloseEvent *event)
{
    // The exchange still reports to the window: it closes when the exchange
    // has ended.
    if (m_exchangeRunning && !platform::programEnding()) {
        m_closeRequested = true;
        zClosingDuringExchange();
        event->ignore();
        return;
    }
    // Closing goes ahead, so a close request left from an earlier refusal no longer applies.
    m_closeRequested = false;
    event->accept();
    emit closed();
}
