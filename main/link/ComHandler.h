#pragma once

// The main program's module: its program-wide values and the link to the
// unit. Every exchange runs on the user-interface thread; every wait serves
// window events, so timers and buttons keep working while the unit answers.
// The port is always the main window's line, passed in by the caller.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {
class SerialLine;
}

namespace ComHandler {

// Link state, all false at start.
inline bool gPortOpen = false;    // zOpenPort opened the port
inline bool gLinkBusy = false;    // an exchange is in progress
inline bool gStopCapture = false; // the user asked to end a capture

// Program-wide values, filled at start-up (zEnvironment) and changed by the
// maintenance window and the port search.
inline QString gCompany;
inline QString gDataPath;   // always ends in "/"
inline QString gSvDataPath; // gDataPath + "svdata/"
inline QString gPort;       // "Com" + digit
inline QString gUnitID;     // identity of the connected unit, empty when none
inline double FirmwareVersion = 0.0;

// The link's pace and patience. The defaults are the unit's; tests shorten
// them so that most link tests run in milliseconds.
struct LinkTiming {
    int paceMs = 100;           // between two characters sent
    float replySeconds = 2.0f;  // silence that ends a reply
    int flushMs = 100;          // settling time before the input is discarded
};
inline LinkTiming linkTiming;

// Holds the link for one exchange: gLinkBusy is raised for the guard's
// lifetime and lowered on every way out of the exchange. The identity check
// and a live window's poll say so, because both are short: a user's action
// that meets either only has to wait its turn.
class LinkHold {
public:
    enum class Holder { Window, IdentityCheck, Poll };
    explicit LinkHold(Holder holder = Holder::Window);
    ~LinkHold();
    LinkHold(const LinkHold &) = delete;
    LinkHold &operator=(const LinkHold &) = delete;
};

// Runs `action` at once when the link is free. When the identity check or a
// live poll holds it, the action runs as soon as that has ended, provided
// `context` still exists. When another window's exchange holds the link it
// returns false, running nothing.
bool zWhenLinkFree(QObject *context, const std::function<void()> &action);

// A line of one character 255: what a read that gave up after silence yields.
const QString &timeOutMarker();

// Serves events for `ms` milliseconds; returns early when the millisecond
// counter wraps.
void zWait(int ms);
// Writes the text one character at a time, paced; nothing when the port is closed.
void zSendText(platform::SerialLine &port, const QString &text);
void zSendReturn(platform::SerialLine &port, const QString &text);
void zFlushInput(platform::SerialLine &port);

// Sends the command and reads its echo; true when the echo matched. Raises
// gLinkBusy, which the owner of the exchange lowers when it is done.
bool fSendCommand(platform::SerialLine &port, const QString &command);
// One reply line: the characters 32 to 127 before a carriage return. After
// `timeout` seconds of silence, or a port failure, the time-out marker with
// `timedOut` 1, and in `unfinished`, when given, the characters that came
// after the last carriage return (the unit's prompt ends without one).
QString fReadLine(platform::SerialLine &port, float timeout, int &timedOut, QString *unfinished = nullptr);
// The command, then up to `count` non-empty reply lines into `lines`; the
// number stored. `answered`, when given, says whether the unit echoed the
// command at all: a reply shorter than asked for is still an answer, silence
// or a wrong echo is not. `ended`, when given, says whether the reply ended
// as the unit ends one: with `count` lines or at its prompt; a reply the
// line cut off (silence or a pause longer than the time-out) did not.
int fQuery(platform::SerialLine &port, const QString &command, int count, QStringList &lines,
           bool *answered = nullptr, bool *ended = nullptr);

// Where a history listing shows its date and progress.
struct ListingView {
    std::function<void(const QString &)> dateLabel;
    std::function<void(double percent)> progress;
};
// One history listing into lines 0 .. limit + 1: the dated first line becomes
// "@YYMMDD", long lines are split in two. The number of lines stored; 0 for a
// day the unit has nothing for.
int fReadListing(platform::SerialLine &port, const QString &command, int limit, QStringList &lines,
                 const ListingView &view = {});

// Collects everything the unit sends until gStopCapture is raised, then sends "q".
void zCaptureUntilStop(platform::SerialLine &port, QByteArray &text);
// After an exchange that failed: the input is flushed and gLinkBusy lowered.
void zRecoverLink(platform::SerialLine &port);

// Opens the port named by a text such as "Com3:9600" (digit at the fourth
// character, line settings after the first colon). A failure puts "Error
// Opening Port" and why into `problem`, when given (nothing once the program
// is ending). Returns gPortOpen.
bool zOpenPort(platform::SerialLine &port, const QString &portText, QString *problem = nullptr);
// Once the program is ending the port stays closed.
void zClosePort(platform::SerialLine &port);

// "312,945" (month*100+day, hour*100+minute) as "03/12  09:45".
QString fFormatStamp(const QString &text);

// Creates every missing folder of the path, top down. False when the path's
// drive does not exist or a folder cannot be created, with the sentence that
// says which in `problem`, when given.
bool fMakePath(const QString &path, QString *problem = nullptr);

}  // namespace ComHandler
