#pragma once

// Windows talk to the unit on the link's thread and hear back from their
// event loop: a test that pressed a button serves events until the window's
// exchange, and any action waiting for the link, has ended.

#include "eventwait.h"

#include <QPointer>
#include <memory>

// True once the exchange of `window` has ended, or the window has gone.
template <class Window> bool waitForExchange(Window *window, int ms = 60000)
{
    const QPointer<Window> watched(window);
    return platform::serveEventsUntil(
        [&] { return !watched || (!watched->isExchangeRunning() && !watched->isExchangeWaiting()); }, ms);
}
template <class Window> bool waitForExchange(std::unique_ptr<Window> &window, int ms = 60000)
{
    return waitForExchange(window.get(), ms);
}
template <class Window> bool waitForExchange(Window &window, int ms = 60000)
{
    return waitForExchange(&window, ms);
}

// True once nothing holds the link: no window's exchange, no identity check.
template <class Link> bool waitUntilLinkFree(Link &link, int ms = 60000)
{
    return platform::serveEventsUntil([&] { return link.isFree(); }, ms);
}

// Once the program is ending no wait serves events: as the main window does
// at Exit, the step on the link's thread is let finish, and what it posted
// to the windows is served once.
template <class Link> void settleAfterExit(Link &link)
{
    link.zAwaitJob();
    platform::serveEventsNow();
}
