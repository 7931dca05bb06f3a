#include "unitwindow.h"

#include "linkmessages.h"

#include "eventwait.h"

#include <QAbstractButton>
#include <QCloseEvent>

UnitWindow::UnitWindow(ComHandler::Link &link, QWidget *parent) : SubWindowForm(parent), m_link(link) {}

bool UnitWindow::zWhenLinkFree(const QString &action, const std::function<void()> &exchange,
                               ComHandler::LinkHold::Holder holder)
{
    if (m_waitingActions.contains(action) || m_exchangeRunning || m_closeRequested) return false;
    m_waitingActions.insert(action);
    const bool accepted = workspace::zWhenLinkFree(m_link, this, [this, action, exchange, holder] {
        m_waitingActions.remove(action);
        if (m_closeRequested || platform::programEnding()) return;
        zRunExchange(exchange, holder);
    });
    if (!accepted) m_waitingActions.remove(action);
    return accepted;
}

void UnitWindow::zPollIfFree(const std::function<void()> &poll)
{
    if (m_link.busy || m_exchangeRunning || m_closeRequested || platform::programEnding()) return;
    zRunExchange(poll, ComHandler::LinkHold::Holder::Poll);
}

void UnitWindow::zRunExchange(const std::function<void()> &exchange, ComHandler::LinkHold::Holder holder)
{
    m_exchangeRunning = true;
    for (QAbstractButton *button : m_exchangeButtons) button->setEnabled(false);
    {
        ComHandler::LinkHold hold(m_link, holder);
        exchange();
    }
    m_exchangeRunning = false;
    if (platform::programEnding()) return;
    for (QAbstractButton *button : m_exchangeButtons) button->setEnabled(true);
    if (m_closeRequested) zCloseWindow();
}

void UnitWindow::closeEvent(QCloseEvent *event)
{
    // The exchange below this call still uses the window: it closes when the
    // exchange returns.
    if (m_exchangeRunning && !platform::programEnding()) {
        m_closeRequested = true;
        zClosingDuringExchange();
        event->ignore();
        return;
    }
    m_closeRequested = false;
    event->accept();
    emit closed();
}
