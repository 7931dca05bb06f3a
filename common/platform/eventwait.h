#pragma once

// The one way the programs wait: a nested event loop of the waiting thread
// (the link's, while a window's exchange waits for the unit) that keeps its
// timers and line alive and sleeps while nothing happens, so no core spins.
// It wakes when the awaited device has bytes, on a short guard timer that
// re-checks the condition, or when the time is up.

#include <functional>

class QIODevice;

namespace platform {

class SerialLine;

// Processes the events that are pending now, once.
void serveEventsNow();

// Serves events for `ms` milliseconds (0: once).
void serveEventsFor(int ms);

// Serves events until `done` returns true or `ms` milliseconds have passed.
// With a device or line, its readyRead wakes the wait at once. Returns done().
bool serveEventsUntil(const std::function<bool()> &done, int ms);
bool serveEventsUntil(const std::function<bool()> &done, int ms, QIODevice *wake);
bool serveEventsUntil(const std::function<bool()> &done, int ms, SerialLine *wake);

// The user chose to end the program. From then on every wait returns at once
// (the event loops underneath it are ending too, and waiting on them would
// spin a core), no dialog is shown, and exchanges in progress stop without
// writing anything. Tests set it back.
void setProgramEnding(bool ending);
bool programEnding();

}  // namespace platform
