#pragma once

// Which unit is connected, and on which port.

#include <QString>

namespace platform {
class SerialLine;
}

namespace ComHandler {

// A bare carriage return, a pause, then the input is discarded: whatever the
// unit was in the middle of is cleared before the first exchange.
void zClearOut(platform::SerialLine &port);

// One "id" query. Sets gUnitID (the reply trimmed, empty without a reply) and
// returns the status bar text: "ID " + the reply as received, or
// "No Connection". Leaves gLinkBusy to its caller.
QString fCheckID(platform::SerialLine &port);

// Tries ports 1 to 9 in turn until a unit answers "id"; the port digit, or 0
// when none did. The port is left open on the last port tried, its input
// flushed once the unit has had its pause.
int fSearchPort(platform::SerialLine &port);

}  // namespace ComHandler
