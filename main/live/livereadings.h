#pragma once

// The unit's live readings as the meter, the real-time page and the viewer
// show them. A reply that fails its checks gives nothing, so no window ever
// shows a value from it; a meter line that is not a number stands only for
// its own display.

#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>

namespace live {

// "mt": one value per display, 12 lines for a three-phase service, 10 otherwise.
inline constexpr int kMeterLines = 12;
inline constexpr int kMeterDisplays = 12;
inline constexpr int kPowerFactorDisplay = 9;

struct MeterReading {
    // Without blanks or a leading "-"; nothing for a line that is not a
    // number, such as the unit's "----" for a power factor it cannot tell.
    std::array<std::optional<QString>, kMeterDisplays> texts;
    bool threePhase = false;       // displays 10 and 11 hold values
    std::optional<bool> leading;   // the power factor leads; nothing when it is not a number
};

// The displays of an "mt" reply; nothing for a count other than 10 or 12.
// Each line is read on its own. A leading "-" is taken off every value; the
// lead/lag indicator follows the power factor's line, whatever the count.
std::optional<MeterReading> fMeterReading(const QStringList &lines);

// What the meter says while its displays are not being updated: when it last
// had a good reading, if ever.
QString fMeterStaleNote(const std::optional<QTime> &lastGoodReading);

// "cp": the real-time parameters page, as the unit formats it.
inline constexpr int kPageLines = 35;

// "5", "S" and "P": the viewer's settings and readings.
inline constexpr int kPhaseLines = 2;
inline constexpr int kResetLines = 3;
inline constexpr int kPointLines = 5;

struct ViewerSettings {
    QString phases;  // "3-WL" for a three-wire delta (a phase count of 4)
    QString period;
};
// Line 1 of the "5" reply: characters 1-3 the phase count, 4-9 the period.
std::optional<ViewerSettings> fViewerSettings(const QStringList &reply);

// The three reset stamps of the "S" reply as "MM/DD  HH:MM".
std::optional<std::array<QString, 3>> fResetStamps(const QStringList &reply);

struct ViewerReadings {
    QString voltageA, voltageB, voltageC, temperature, blinks;
};
// The "P" reply: voltages in tenths; a "3-WL" service's C voltage is the
// line-to-line reading over root 3, shown times root 3.
std::optional<ViewerReadings> fViewerReadings(const QStringList &reply, const QString &phases);

// How the viewer's last read went, for its status line: the viewer reads on
// its own, never at the user's request, so it says so there, not in a message.
enum class ViewerRead { Answered, NoAnswer, BadReply };
// Empty when the unit answered; `port` is the port's name ("Com1").
QString fViewerStatus(ViewerRead read, const QString &port);

}  // namespace live
