#pragma once

// What every window that talks to the unit shares: its turns on the one
// link, and its closing. A user's action waits for the identity check or a
// live poll (both short) and is refused, with a word, while another window's
// exchange holds the link; an action pressed again while it waits, or any
// action while one runs, does nothing. While its exchange runs the window cannot go away: closing it
// asks the exchange to stop and closes it once the exchange has returned, so
// no code of the exchange ever runs on a deleted window.

#include "link/ComHandler.h"

#include "workspace/subwindowform.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class QAbstractButton;
class QCloseEvent;

class UnitWindow : public SubWindowForm {
    Q_OBJECT
public:
    bool isExchangeRunning() const { return m_exchangeRunning; }
    // An action waits for the identity check or a poll to end.
    bool isExchangeWaiting() const { return !m_waitingActions.isEmpty(); }

signals:
    // The window accepted its closing.
    void closed();

protected:
    // `link` is the main window's link.
    UnitWindow(ComHandler::Link &link, QWidget *parent);

    // Runs `exchange`, the window's `action`, holding the link, now or once
    // the identity check or a poll has let go of it. False when it will not
    // run: the same action waits already, an exchange of the window runs, the
    // window is closing, or another window's exchange holds the link (the
    // user is told).
    bool zWhenLinkFree(const QString &action, const std::function<void()> &exchange,
                       ComHandler::LinkHold::Holder holder = ComHandler::LinkHold::Holder::Window);
    // A timer's poll: runs now, holding the link, when the link is free and
    // the window stays; skipped otherwise, so ticks never queue up.
    void zPollIfFree(const std::function<void()> &poll);

    // These buttons are greyed while an exchange of the window runs.
    void zGreyWhileExchanging(QList<QAbstractButton *> buttons) { m_exchangeButtons = std::move(buttons); }
    // The user closed the window while its exchange runs: the exchange is to
    // stop as soon as it can. The window closes when it has returned.
    virtual void zClosingDuringExchange() {}
    bool isCloseRequested() const { return m_closeRequested; }

    void closeEvent(QCloseEvent *event) override;

    ComHandler::Link &m_link;

private:
    void zRunExchange(const std::function<void()> &exchange, ComHandler::LinkHold::Holder holder);

    QList<QAbstractButton *> m_exchangeButtons;
    bool m_exchangeRunning = false;
    QSet<QString> m_waitingActions;
    bool m_closeRequested = false;
};
