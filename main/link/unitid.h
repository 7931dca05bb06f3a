#pragma once

// Which unit is connected, and on which port.

#include <QString>

namespace ComHandler {

class Link;

// A bare carriage return, a pause, then the input is discarded: whatever the
// unit was in the middle of is cleared before the first exchange.
void zClearOut(Link &link);

// One "id" query. Sets the link's unitId (the reply trimmed, empty without a reply) and
// returns the status bar text: "ID " + the reply as received, or
// "No Connection". Leaves the busy state to its caller.
QString fCheckID(Link &link);

// Tries ports 1 to 9 in turn until a unit answers "id"; the port digit, or 0
// when none did. The port is left open on the last port tried, its input
// flushed once the unit has had its pause.
int fSearchPort(Link &link);

}  // namespace ComHandler
