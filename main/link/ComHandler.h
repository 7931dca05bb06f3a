#pragma once

// The main program's module: its program-wide values and the link to the
// unit. An exchange runs on the thread that calls it, the windows' on the
// link's own thread (Link::zRunOnLinkThread), the collector's on its only
// thread; every wait serves that thread's events and sleeps while the line
// is quiet. The link is always the one over the caller's line, passed in.

#include "link.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace ComHandler {

// Program-wide values, filled at start-up (zEnvironment) and changed by the
// maintenance window.
inline QString gCompany;
inline QString gDataPath;   // always ends in "/"
inline QString gSvDataPath; // gDataPath + "svdata/"

// The link's pace and patience. The defaults are the unit's; tests shorten
// them so that most link tests run in milliseconds.
struct LinkTiming {
    int paceMs = 100;           // between two characters sent
    float replySeconds = 2.0f;  // silence that ends a reply
    int flushMs = 100;          // settling time before the input is discarded
};
inline LinkTiming linkTiming;

// A line of one character 255: what a read that gave up after silence yields.
const QString &timeOutMarker();

// Serves events for `ms` milliseconds; returns early when the millisecond
// counter wraps.
void zWait(int ms);
// Writes the text one character at a time, paced; nothing when the port is closed.
void zSendText(Link &link, const QString &text);
void zSendReturn(Link &link, const QString &text);
void zFlushInput(Link &link);

// Sends the command and reads its echo; true when the echo matched. Raises
// the link's busy state, which the owner of the exchange lowers when it is done.
bool fSendCommand(Link &link, const QString &command);
// One reply line: the characters 32 to 127 before a carriage return. After
// `timeout` seconds of silence, or a port failure, the time-out marker with
// `timedOut` 1, and in `unfinished`, when given, the characters that came
// after the last carriage return (the unit's prompt ends without one).
QString fReadLine(Link &link, float timeout, int &timedOut, QString *unfinished = nullptr);
// The command, then up to `count` non-empty reply lines into `lines`; the
// number stored. `answered`, when given, says whether the unit echoed the
// command at all: a reply shorter than asked for is still an answer, silence
// or a wrong echo is not. `ended`, when given, says whether the reply ended
// as the unit ends one: with `count` lines or at its prompt; a reply the
// line cut off (silence or a pause longer than the time-out) did not.
int fQuery(Link &link, const QString &command, int count, QStringList &lines,
           bool *answered = nullptr, bool *ended = nullptr);

// Where a history listing shows its date and progress.
struct ListingView {
    std::function<void(const QString &)> dateLabel;
    std::function<void(double percent)> progress;
};
// One history listing into lines 0 .. limit + 1: the dated first line becomes
// "@YYMMDD", long lines are split in two. The number of lines stored; 0 for a
// day the unit has nothing for.
int fReadListing(Link &link, const QString &command, int limit, QStringList &lines,
                 const ListingView &view = {});

// Collects everything the unit sends until the link's stop request is raised,
// then sends "q". A request raised before it began does not count; `started`,
// when given, is called once it counts.
void zCaptureUntilStop(Link &link, QByteArray &text, const std::function<void()> &started = {});
// After an exchange that failed: the input is flushed and the link freed.
void zRecoverLink(Link &link);

// Opens the port named by a text such as "Com3:9600" (digit at the fourth
// character, line settings after the first colon). A failure puts "Error
// Opening Port" and why into `problem`, when given (nothing once the program
// is ending). Returns whether the port is open.
bool zOpenPort(Link &link, const QString &portText, QString *problem = nullptr);
// Once the program is ending the port stays closed.
void zClosePort(Link &link);

// "312,945" (month*100+day, hour*100+minute) as "03/12  09:45".
QString fFormatStamp(const QString &text);

// Creates every missing folder of the path, top down. False when the path's
// drive does not exist or a folder cannot be created, with the sentence that
// says which in `problem`, when given.
bool fMakePath(const QString &path, QString *problem = nullptr);

}  // namespace ComHandler
