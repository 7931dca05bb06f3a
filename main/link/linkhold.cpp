// Who holds the link, and the user's actions waiting for the identity check.

#include "ComHandler.h"

#include <QList>
#include <QTimer>
#include <utility>

namespace ComHandler {

namespace {

bool identityCheckHolds = false;

struct WaitingAction {
    QPointer<QObject> context;
    std::function<void()> action;
};
QList<WaitingAction> waiting;

}  // namespace

LinkHold::LinkHold(Holder holder)
{
    gLinkBusy = true;
    identityCheckHolds = holder == Holder::IdentityCheck;
}

LinkHold::~LinkHold()
{
    gLinkBusy = false;
    identityCheckHolds = false;
    // The actions run from the event loop, once the check has left the stack.
    for (WaitingAction &w : std::exchange(waiting, {}))
        if (w.context) QTimer::singleShot(0, w.context.data(), std::move(w.action));
}

bool zWhenLinkFree(QObject *context, const std::function<void()> &action)
{
    if (!gLinkBusy) {
        action();
        return true;
    }
    if (!identityCheckHolds) return false;
    waiting.append({context, action});
    return true;
}

}  // namespace ComHandler
