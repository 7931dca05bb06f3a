#include "unitid.h"

#include "ComHandler.h"

namespace ComHandler {

void zClearOut(platform::SerialLine &port)
{
    zSendReturn(port, QString());
    zWait(300);
    zFlushInput(port);
}

QString fCheckID(platform::SerialLine &port)
{
    QStringList lines;
    if (fQuery(port, QStringLiteral("id"), 1, lines) == 1) {
        gUnitID = lines[0].trimmed();
        return QStringLiteral("ID ") + lines[0];
    }
    gUnitID.clear();
    return QStringLiteral("No Connection");
}

namespace {

constexpr int kSearchSettleMs = 200;

void zSettle(platform::SerialLine &port)
{
    zWait(kSearchSettleMs);
    zFlushInput(port);
}

}  // namespace

int fSearchPort(platform::SerialLine &port)
{
    for (int digit = 1; digit <= 9; ++digit) {
        zClosePort(port);
        if (!zOpenPort(port, QStringLiteral("Com%1:9600").arg(digit))) continue;
        zSendReturn(port, QString());
        zWait(100);
        zFlushInput(port);
        zWait(100);
        QStringList lines;
        if (fQuery(port, QStringLiteral("id"), 1, lines) == 1) {
            zSettle(port);
            return digit;
        }
    }
    zSettle(port);
    return 0;
}

}  // namespace ComHandler
