#pragma once

// The interruptions ("blinks") one download recorded, read from its
// interruption file into a table (the program keeps one, in modSVChart): the
// trend loader draws them into the voltage traces and the interruption
// report prints them. The same read sets the header the reports print
// (location, service, download date).

#include <QString>
#include <optional>
#include <span>

class QWidget;

namespace modSVChart {

struct InterruptionEntry {
    double start = 0;           // day serial: startDate + startTimeOfDay
    double startDate = 0;
    double startTimeOfDay = 0;
    double minVolts[3] = {};    // volts, A, B, C
    double avgVolts[3] = {};
    double durationSeconds = 0;  // at least one second, for drawing
    double durationCycles = 0;   // negative for a power outage
    // The unit logged the length in whole seconds (1000 + seconds), which
    // the cycles above count at 60 Hz; shorter ones it counts in half cycles.
    bool loggedInSeconds = false;
};

// The length of an interruption that is not an outage on a line of
// `lineHz`: the half cycles the unit counted turned into seconds at that
// frequency, or the whole seconds it logged for a long one turned into cycles.
double fLengthSeconds(const InterruptionEntry &e, double lineHz);
double fLengthCycles(const InterruptionEntry &e, double lineHz);

// Whether the entry is a power outage, whose (negative) cycles count its
// length in half seconds.
bool fIsOutage(const InterruptionEntry &e);
// The length of any entry in seconds and in cycles on a line of `lineHz`.
double fDurationSeconds(const InterruptionEntry &e, double lineHz);
double fDurationCycles(const InterruptionEntry &e, double lineHz);

inline constexpr int kMaxInterruptions = 256;
// Records read from one file at most.
inline constexpr int kInterruptionsPerFile = 41;

// Service captions as the interruption report names them ("120 / 208  Y"),
// with the factor that turns the file's raw voltages into volts. Codes
// outside 0 to 8 read as "480 4 Wire Delta".
QString fBlinkCaption(int configCode);
double fBlinkScale(int configCode);
// The min/max report's captions; nothing for a code outside 0 to 8 (the
// caption then stays as it was).
std::optional<QString> fMinMaxCaption(int configCode);

// What a read of an interruption file replaces: the table and its count,
// and the header the reports print.
struct InterruptionTable {
    std::span<InterruptionEntry, kMaxInterruptions> entries;
    int &count;
    QString &location;
    QString &configuration;
    QString &downloadDate;
};

// What one read of an interruption file found.
struct BlinkFileRead {
    enum class Outcome { Read, Missing, NotAFile };
    Outcome outcome = Outcome::Missing;
    // The records the file's count line announces; nothing when the file
    // stops before that line. More than the table holds means some were
    // left unread.
    std::optional<int> listed;
};

// Reads the interruption file into `table`, without a word to the user,
// after emptying the table and its header. A missing file, or something
// other than a file under its name, leaves the table as it was. Reading stops at the first item that is not what the
// layout says (or a date that does not exist); what was read before it is
// kept.
BlinkFileRead fReadBlinkFile(const QString &path, const InterruptionTable &table);

// The same read for the chart program; false when there was no file to read.
// A missing file says "Blink file: <path> was not found.".
bool zGetBlinkInfo(QWidget *parent, const QString &path, const InterruptionTable &table);

// Empties the table and the header: what a download without an interruption
// file has, rather than the last download's.
void zClearBlinkInfo(const InterruptionTable &table);

}  // namespace modSVChart
