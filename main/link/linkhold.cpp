// Who holds the link, and the user's actions waiting for the identity check.

#include "link.h"

#include <QTimer>

namespace ComHandler {

void Link::runWaitingActions()
{
    if (m_runningWaiting) return;
    m_runningWaiting = true;
    while (isFree() && !m_waiting.isEmpty()) {
        WaitingAction next = m_waiting.takeFirst();
        if (next.context) next.action();
    }
    m_runningWaiting = false;
}

LinkHold::LinkHold(Link &link, Holder holder) : m_link(link)
{
    m_link.busy = true;
    if (m_link.m_holdDepth++ == 0) m_link.m_shortExchangeHolds = holder != Holder::Window;
}

LinkHold::~LinkHold()
{
    // An inner hold leaves the link held, even after a recovery freed it.
    m_link.busy = --m_link.m_holdDepth > 0;
    if (m_link.busy) return;
    m_link.m_shortExchangeHolds = false;
    // From the event loop, once the exchange has left the stack.
    if (!m_link.m_waiting.isEmpty()) {
        Link *link = &m_link;
        QTimer::singleShot(0, &m_link.m_lifetime, [link] { link->runWaitingActions(); });
    }
}

bool zWhenLinkFree(Link &link, QObject *context, const std::function<void()> &action)
{
    if (link.isFree()) {
        action();
        return true;
    }
    if (!link.m_shortExchangeHolds) return false;
    link.m_waiting.append({context, action});
    return true;
}

}  // namespace ComHandler
