// Opening and closing the port.

#include "ComHandler.h"

#include "dialogs.h"
#include "eventwait.h"
#include "numbertext.h"
#include "serialline.h"

namespace ComHandler {

bool zOpenPort(platform::SerialLine &port, const QString &portText, bool quiet)
{
    if (gPortOpen) return true;
    if (platform::programEnding()) return false;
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

}  // namespace ComHandler
