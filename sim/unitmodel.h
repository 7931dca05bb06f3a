#pragma once

// The simulated unit: bytes from the computer in, the unit's bytes out. It
// does no I/O and keeps no time of its own; whoever runs it feeds it what the
// line delivers and advances its clock.
//
// On the wire the unit behaves as a terminal-style instrument at 9600 baud:
// - it echoes each character of a command line as it arrives (line feeds are
//   ignored) and, on the carriage return, ends the echoed line with a
//   carriage return;
// - then it sends the reply lines, each ended by a carriage return (no line
//   feed), and finally the prompt "Enter Command: " with no carriage return;
// - an unknown command, or a bare carriage return, gets the echo and the
//   prompt;
// - "os" starts the transient capture: after the echo, one binary 12-byte
//   frame per cycle of the line frequency comes as the clock advances, until
//   the computer sends the single character "q"; then a carriage return and
//   the prompt. While capturing every other character is ignored.
//
// Setting commands ("id ", "nt ", "dt ", "vc ", "cc ", "rp ", "cl ") answer
// with the echo and the prompt only. A value the unit cannot take (a day
// that does not exist, an index out of its list, a ratio below 1, an empty
// identity, a factor outside 0.900 to 1.100) leaves the setting as it was.
// A change of recording type, period, min/max flag or service type clears
// the memory: recording starts again at the unit's present time.
//
// The history: "ld" gives the number of days held, day 0 the oldest and the
// last one today. "hi " + n answers the dated line "n,<date word>" and the
// day's records from midnight, one a line: records for intervals the unit
// has no data for (before recording began, during the power outage) are all
// FFFF; today ends with the last interval completed. A day the unit does not
// hold answers "n,-1" alone.

#include "capture.h"
#include "minmax.h"
#include "service.h"
#include "unitsettings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <optional>
#include <vector>

namespace sim {

inline constexpr char kPrompt[] = "Enter Command: ";

// What the unit sends, in order: each piece's bytes, then (when it says so)
// a silence of pauseMs, or the line going dead.
struct Output {
    struct Piece {
        QByteArray bytes;
        int pauseMs = 0;
        bool hangUp = false;
    };
    std::vector<Piece> pieces;

    QByteArray bytes() const;
    bool hangsUp() const;
    void append(Output &&other);
};

// One day of history as "hi" sends it.
struct DayRecords {
    UnitTime day = 0;         // midnight
    qint16 dateWord = 0;
    int recordBytes = 0;
    int wordOffset = 0;
    std::vector<IntervalValues> records;  // from midnight; blank ones included
};

class UnitModel {
public:
    explicit UnitModel(UnitSettings settings);

    Output receive(QByteArrayView bytes);
    // Moves the unit's clock on; a running capture sends its frames.
    Output advance(qint64 ms);

    UnitTime now() const { return m_now; }
    bool capturing() const { return m_capturing; }
    Faults &faults() { return m_faults; }

    // The unit as a state file would keep it: its settings with the clock now.
    UnitSettings state() const;
    // Goes up by one with every setting the unit takes.
    int changeCount() const { return m_changes; }

    // Command lines received, in order (empty lines are not commands).
    const QStringList &commands() const { return m_commands; }
    // How many received commands begin with `code` followed by nothing or a blank.
    int commandCount(const QString &code) const;

    // What the unit holds and measures, for tests to compare with what the
    // computer made of the replies.
    Service service() const;
    int daysAvailable() const;
    std::optional<DayRecords> day(int number) const;
    std::vector<Interruption> interruptionLog() const;  // as "bk" lists them
    MinMaxTable minMax() const;
    Instant present() const;  // what "mt", "cp", "P", "hm" and "os" measure now
    CaptureSetup captureSetup() const;
    // What a harmonic capture taken now holds: rms volts and amps of each
    // phase, the angle by which its current lags, and the THD of its voltage
    // and current in percent (0 for a phase the service does not have).
    struct CaptureValues {
        Triple volts{}, amps{}, angle{}, voltageThd{}, currentThd{};
    };
    CaptureValues captureValues() const;

private:
    struct Reply {
        QStringList lines;
        bool startsCapture = false;
    };

    void finishLine(Output &out);
    Reply dispatch(const QString &line);
    bool silentFor(int commandNumber) const;
    void sendText(Output &out, const QByteArray &bytes, int pauseMs = 0, bool hangUp = false);
    QByteArray withByteFaults(const QByteArray &bytes);

    QStringList listing(const QString &dayText) const;
    bool setRecording(const QString &params);
    bool setVoltage(const QString &params);
    bool setCurrent(const QString &params);
    bool setClock(const QString &params);
    bool setFactor(const QString &params);
    bool take(const RecordingSetup &next);
    void restartRecording();
    qint64 recordedFromMinute() const;
    qint64 firstDay() const;

    UnitSettings m_s;
    UnitTime m_now;
    Faults m_faults;
    QByteArray m_line;
    bool m_capturing = false;
    int m_commandCount = 0;
    QStringList m_commands;
    qint64 m_bytesSent = 0;
    int m_noiseIndex = 0;
    int m_changes = 0;
};

}  // namespace sim
