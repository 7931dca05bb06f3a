// Opening and closing the port, and the exit's wait for the link.

#include "ComHandler.h"

#include "clock.h"
#include "dialogs.h"
#include "eventwait.h"
#include "numbertext.h"
#include "serialline.h"

#include <cmath>

namespace ComHandler {

bool zOpenPort(platform::SerialLine &port, const QString &portText, bool quiet)
{
    if (gPortOpen) return true;
    if (port.isOpen()) port.close();
    // Only the single digit after "Com" counts: "Com10:9600" names port 1.
    const int number = int(conv::numericValue(QStringView(portText).mid(3, 1)));
    const qsizetype colon = portText.indexOf(QLatin1Char(':'));
    const QString lineSettings = colon < 0 ? portText : portText.mid(colon + 1);
    QString problem;
    if (!port.open(number, lineSettings, &problem)) {
        if (!quiet) {
            QString text = QStringLiteral("Error Opening Port");
            if (!problem.isEmpty()) text += QStringLiteral("\n\n") + problem;
            dialogs::inform(nullptr, text);
        }
        return false;
    }
    gPortOpen = true;
    return true;
}

void zClosePort(platform::SerialLine &port)
{
    if (!gPortOpen) return;
    port.close();
    gPortOpen = false;
}

void zWaitIdle()
{
    double start = platform::secondsOfDay();
    while (gLinkBusy) {
        double elapsed = platform::secondsOfDay() - start;
        if (elapsed > linkTiming.idleSeconds) return;
        if (elapsed < 0) {  // midnight passed
            start = platform::secondsOfDay();
            elapsed = 0;
        }
        platform::serveEventsUntil([] { return !gLinkBusy; },
                                   int(std::ceil((linkTiming.idleSeconds - elapsed) * 1000.0)) + 1);
    }
}

}  // namespace ComHandler
