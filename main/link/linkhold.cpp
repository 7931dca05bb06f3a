// Who holds the link, and the user's actions waiting for the identity check.

#include "ComHandler.h"

#include <QList>
#include <QTimer>

namespace ComHandler {

namespace {

// The identity check or a live poll, both short.
bool shortExchangeHolds = false;
// Holds within holds: a window's exchange runs operations that hold the link
// themselves. The outermost decides who holds it and when it is free.
int holdDepth = 0;

struct WaitingAction {
    QPointer<QObject> context;
    std::function<void()> action;
};
QList<WaitingAction> waiting;

// Runs the waiting actions one after the other, each once the link is free
// again, never one inside another's wait.
void runWaitingActions()
{
    static bool running = false;
    if (running) return;
    running = true;
    while (!gLinkBusy && !waiting.isEmpty()) {
        WaitingAction next = waiting.takeFirst();
        if (next.context) next.action();
    }
    running = false;
}

}  // namespace

LinkHold::LinkHold(Holder holder)
{
    gLinkBusy = true;
    if (holdDepth++ == 0) shortExchangeHolds = holder != Holder::Window;
}

LinkHold::~LinkHold()
{
    // An inner hold leaves the link held, even after a recovery freed it.
    gLinkBusy = --holdDepth > 0;
    if (gLinkBusy) return;
    shortExchangeHolds = false;
    // From the event loop, once the exchange has left the stack.
    if (!waiting.isEmpty()) QTimer::singleShot(0, &runWaitingActions);
}

bool zWhenLinkFree(QObject *context, const std::function<void()> &action)
{
    if (!gLinkBusy) {
        action();
        return true;
    }
    if (!shortExchangeHolds) return false;
    waiting.append({context, action});
    return true;
}

}  // namespace ComHandler
