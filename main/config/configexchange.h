#pragma once

// The configuration window's exchanges with the unit, without the window:
// reading the recording set-up, note, clock and identity, and sending the
// settings, the identity and the clock. Each says what it read and where
// the reply let it down; the window turns that into its messages.

#include "config/configreading.h"
#include "config/unitclock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace ComHandler {
class Link;
}

namespace config {

// How a reply read twice let the read down.
enum class ReplyFault {
    None,
    Unanswered,  // fewer lines than asked for: the input was flushed and the link freed
    Damaged,     // two replies that differ, or a set-up the window cannot show
    Ended,       // the program is ending
};

struct ClockRead {
    bool answered = false;          // false: the input was flushed and the link freed
    std::optional<UnitClock> clock; // nothing when the reply is not a date and time
};

// The set-up as read on the window's opening, after Send and on Read. The
// read stops at the first fault of "rc" or "nt"; what came before it stays.
struct SetupRead {
    ReplyFault fault = ReplyFault::None;
    std::optional<ConfigReading> configuration;
    std::optional<QString> note;
    std::optional<ClockRead> clock;
    // The identity as the unit answers it, trimmed; nothing when it did not.
    std::optional<QString> identity;
};

// "rc" and "nt", each asked twice, then the clock and the identity.
SetupRead fReadSetup(ComHandler::Link &link);

// "cr": the unit's date and time.
ClockRead fReadUnitClock(ComHandler::Link &link);

// "ld": the days the unit holds; nothing when it did not answer (the input
// flushed and the link freed).
std::optional<QString> fReadDaysHeld(ComHandler::Link &link);

// A setting's command and the time the unit takes to store it.
struct Setting {
    QString command;
    int settleMs = 0;
};
// Sends each setting and waits for the unit to store it (the echoes do not
// matter), then reads the set-up back: what the unit holds, whatever it took
// of the settings.
SetupRead fSendSettings(ComHandler::Link &link, const QList<Setting> &settings);

// Sends the identity, then reads it back: nothing when the unit does not answer.
std::optional<QString> fSendIdentity(ComHandler::Link &link, const QString &identity);

// Sets the unit's clock to `computer`'s time, then reads the clock back.
ClockRead fSetUnitClock(ComHandler::Link &link, const QDateTime &computer);

// What the unit needs to store what it was sent.
inline constexpr int kSettingsSettleMs = 500;
inline constexpr int kNoteSettleMs = 100;
inline constexpr int kClockSettleMs = 100;

}  // namespace config
