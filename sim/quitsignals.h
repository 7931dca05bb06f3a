#pragma once

// Ends the event loop cleanly when the program is asked to stop (SIGTERM,
// SIGINT), so that it can save its state and remove its link first.

class QCoreApplication;

namespace sim {

bool quitOnTerminationSignals(QCoreApplication &app);

}  // namespace sim
