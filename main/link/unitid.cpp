/*
 * Finds and identifies the unit on the link: a bare return, a fixed pause and a flush clear its
 * input, one "id" query records its identity, and a search tries ports 1 to 9 in turn. Each write
 * is followed by a pause and an input flush so late output does not reach the next read.
 */
#include "unitid.h"

#include "ComHandler.h"

namespace ComHandler {

void zClearOut(Link &link)
{
    zSendReturn(link, QString());
    zWait(300);
    zFlushInput(link);
}

QString fCheckID(Link &link)
{
    QStringList lines;
    // Only a query result of exactly one line counts as an answer.
    if (fQuery(link, QStringLiteral("id"), 1, lines) == 1) {
        link.unitId = lines[0].trimmed();
        return QStringLiteral("ID ") + lines[0];
    }
    link.unitId.clear();
    return QStringLiteral("No Connection");
}

namespace {

constexpr int kSearchSettleMs = 200;

void zSettle(Link &link)
{
    zWait(kSearchSettleMs);
    zFlushInput(link);
}

}  // namespace

int fSearchPort(Link &link)
{
    for (int digit = 1; digit <= 9; ++digit) {
        // Closing first is needed: zOpenPort returns early while portOpen is set and would keep
        // the previous port.
        zClosePort(link);
        if (!zOpenPort(link, QStringLiteral("Com%1:9600").arg(digit))) continue;
        zSendReturn(link, QString());
        zWait(100);
        zFlushInput(link);
        zWait(100);
        QStringList lines;
        if (fQuery(link, QStringLiteral("id"), 1, lines) == 1) {
            zSettle(link);
            return digit;
        }
    }
    // The same settle runs whether or not a unit answered.
    zSettle(link);
    return 0;
}

}  // namespace ComHandler
