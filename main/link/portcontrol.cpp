// Opening and closing the port.

#include "ComHandler.h"

#include "eventwait.h"
#include "numbertext.h"
#include "serialline.h"

namespace ComHandler {

bool zOpenPort(platform::SerialLine &port, const QString &portText, QString *problem)
{
    if (gPortOpen) return true;
    if (platform::programEnding()) return false;
    if (port.isOpen()) port.close();
    // Only the single digit after "Com" counts: "Com10:9600" names port 1.
    const int number = int(conv::numericValue(QStringView(portText).mid(3, 1)));
    const qsizetype colon = portText.indexOf(QLatin1Char(':'));
    const QString lineSettings = colon < 0 ? portText : portText.mid(colon + 1);
    QString why;
    if (!port.open(number, lineSettings, &why)) {
        if (problem) {
            *problem = QStringLiteral("Error Opening Port");
            if (!why.isEmpty()) *problem += QStringLiteral("\n\n") + why;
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
