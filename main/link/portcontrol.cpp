// Opening and closing the port.

#include "ComHandler.h"

#include "eventwait.h"
#include "numbertext.h"
#include "serialline.h"

namespace ComHandler {

// Returns at once while the link's flag says open, so a repeat call leaves the line alone; a line
// open without the flag is closed before reopening.
bool zOpenPort(Link &link, const QString &portText, QString *problem)
{
    if (link.portOpen) return true;
    if (platform::programEnding()) return false;
    platform::SerialLine &port = link.line();
    if (port.isOpen()) port.close();
    // Only the single digit after "Com" counts: "Com10:9600" names port 1.
    const int number = int(conv::numericValue(QStringView(portText).mid(3, 1)));
    // Everything after the first colon is the line settings, e.g. "Com3:9600" gives "9600"; with
    // no colon the whole text is passed on.
    const qsizetype colon = portText.indexOf(QLatin1Char(':'));
    const QString lineSettings = colon < 0 ? portText : portText.mid(colon + 1);
    QString why;
    // On failure portOpen stays false, and the problem, when asked for, gets the line's own reason
    // after a blank line.
    if (!port.open(number, lineSettings, &why)) {
        if (problem) {
            *problem = QStringLiteral("Error Opening Port");
            if (!why.isEmpty()) *problem += QStringLiteral("\n\n") + why;
        }
        return false;
    }
    link.portOpen = true;
    return true;
}

void zClosePort(Link &link)
{
    // Only a port that zOpenPort opened, and so raised the flag, is closed here.
    if (!link.portOpen) return;
    link.line().close();
    link.portOpen = false;
}

}  // namespace ComHandler
