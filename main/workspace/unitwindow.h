#pragma once

// What every window that talks to the unit shares: its turns on the one
// link, where its exchanges run, and its closing. A user's action waits for
// the identity check or a live poll (both short) and is refused, with a word,
// while another window's exchange holds the link; an action pressed again
// while it waits, or any action while one runs, does nothing. The unit's side
// of an exchange runs on the link's thread, so the window keeps drawing and
// answering while the unit talks; its results come back to the window as
// queued calls. Closing the window during an exchange asks the exchange to
// stop and closes it once the exchange has ended; when the program ends the
// window goes at once, after the step on the link's thread has returned, and
// nothing of the exchange runs on it any more.

#include "link/ComHandler.h"

#include "workspace/subwindowform.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

class QAbstractButton;
class QCloseEvent;

class UnitWindow : public SubWindowForm {
    Q_OBJECT
public:
    ~UnitWindow() override;

    bool isExchangeRunning() const { return m_exchangeRunning; }
    // An action waits for the identity check or a poll to end.
    bool isExchangeWaiting() const { return !m_waitingActions.isEmpty(); }

signals:
    // The window accepted its closing.
    void closed();
    // An exchange of the window ended and the link is free of it.
    void exchangeEnded();

protected:
    // `link` is the main window's link.
    UnitWindow(ComHandler::Link &link, QWidget *parent);

    // Starts `exchange`, the window's `action`, holding the link, now or once
    // the identity check or a poll has let go of it. `exchange` runs on the
    // window: it reads the window's fields and hands what the unit is to do
    // to zOnLink. False when it will not run: the same action waits already,
    // an exchange of the window runs, the window is closing, or another
    // window's exchange holds the link (the user is told).
    bool zWhenLinkFree(const QString &action, const std::function<void()> &exchange,
                       ComHandler::LinkHold::Holder holder = ComHandler::LinkHold::Holder::Window);
    // A timer's poll: starts now, holding the link, when the link is free and
    // the window stays; skipped otherwise, so ticks never queue up.
    void zPollIfFree(const std::function<void()> &poll);

    // One step of the running exchange: `work` talks to the unit on the
    // link's thread, touching no widget, and its result is handed to `then`
    // on the window. `then` may start the next step; the exchange ends, the
    // link let go and the buttons live again, when a step's `then` starts
    // none. One step at a time.
    template <class Work, class Then>
    void zOnLink(Work work, Then then)
    {
        auto [job, done] = ComHandler::fHandOver(std::move(work), std::move(then));
        zStartStep(job, done);
    }
    // The user asked the running exchange to stop (Cancel, closing the
    // window); its steps' work looks at the flag. Lowered as each exchange starts.
    void zRequestStop() { m_stopRequest = true; }
    bool isStopRequested() const { return m_stopRequest; }
    const std::atomic<bool> &stopRequest() const { return m_stopRequest; }

    // From a step's work: `show` runs on the window, after what was told
    // before and before the step's `then`, unless the window has gone.
    void zTellWindow(const std::function<void()> &show) const;

    // These buttons are greyed while an exchange of the window runs.
    void zGreyWhileExchanging(QList<QAbstractButton *> buttons) { m_exchangeButtons = std::move(buttons); }
    // An exchange of the window started or ended: by default the buttons
    // given to zGreyWhileExchanging grey while it runs.
    virtual void zShowExchangeState();
    // The user closed the window while its exchange runs: the exchange is to
    // stop as soon as it can. The window closes when it has ended.
    virtual void zClosingDuringExchange() {}
    bool isCloseRequested() const { return m_closeRequested; }

    void closeEvent(QCloseEvent *event) override;

    ComHandler::Link &m_link;

private:
    void zRunExchange(const std::function<void()> &exchange, ComHandler::LinkHold::Holder holder);
    void zStartStep(const std::function<void()> &work, const std::function<void()> &then);
    void zEndExchangeIfDone();

    QList<QAbstractButton *> m_exchangeButtons;
    bool m_exchangeRunning = false;
    bool m_stepRunning = false;
    std::optional<ComHandler::LinkHold> m_hold;
    QSet<QString> m_waitingActions;
    bool m_closeRequested = false;
    // Read by the link's thread while a step runs. Both live in this base, so
    // that they outlive the step however the window is destroyed.
    const QPointer<UnitWindow> m_self{this};
    std::atomic<bool> m_stopRequest = false;
};
