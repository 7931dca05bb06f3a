// Sending commands and reading reply lines.

#include "ComHandler.h"

#include "clock.h"
#include "eventwait.h"
#include "serialline.h"

#include <QObject>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ComHandler {

namespace {
constexpr char kCarriageReturn = '\r';
// A long wait looks at the millisecond counter at least this often.
constexpr int kWaitSliceMs = 100;
}  // namespace

const QString &timeOutMarker()
{
    static const QString marker(QChar(255));
    return marker;
}

void zWait(int ms)
{
    const std::int32_t start = platform::milliseconds();
    std::int32_t now = start;
    for (;;) {
        const std::int64_t left = std::int64_t(ms) - (std::int64_t(now) - start);
        platform::serveEventsFor(int(std::clamp<std::int64_t>(left, 0, kWaitSliceMs)));
        now = platform::milliseconds();
        // A counter that went backwards has wrapped: the wait is over.
        if (now < start || std::int64_t(now) - start >= ms || platform::programEnding()) return;
    }
}

void zSendText(Link &link, const QString &text)
{
    platform::SerialLine &port = link.line();
    if (!port.isOpen()) return;
    // Characters outside Latin-1 go out as "?".
    for (const char c : text.toLatin1()) {
        port.write(QByteArray(1, c));
        zWait(linkTiming.paceMs);
    }
}

void zSendReturn(Link &link, const QString &text)
{
    zSendText(link, text + QLatin1Char(kCarriageReturn));
}

void zFlushInput(Link &link)
{
    zWait(linkTiming.flushMs);
    link.line().clearInput();
}

bool fSendCommand(Link &link, const QString &command)
{
    zFlushInput(link);
    link.busy = true;
    zSendReturn(link, command);
    int timedOut = 0;
    return fReadLine(link, linkTiming.replySeconds, timedOut) == command;
}

QString fReadLine(Link &link, float timeout, int &timedOut, QString *unfinished)
{
    platform::SerialLine &port = link.line();
    if (unfinished) unfinished->clear();
    platform::serveEventsNow();
    QString line;
    if (!port.isOpen()) {
        timedOut = 1;
        return line;
    }
    timedOut = 0;
    bool failed = false;
    const QMetaObject::Connection watch =
        QObject::connect(&port, &platform::SerialLine::failed, [&failed] { failed = true; });
    // Once the program is ending a read gives up at once, as on a closed
    // port: the line is closed only when the exchange has let go of it.
    const auto broken = [&] { return failed || !port.isOpen() || platform::programEnding(); };

    for (;;) {
        while (!broken() && port.bytesAvailable() > 0) {
            const QByteArray one = port.read(1);
            if (one.isEmpty()) break;
            const auto code = static_cast<unsigned char>(one[0]);
            if (code == kCarriageReturn) {
                QObject::disconnect(watch);
                return line;
            }
            if (code >= 32 && code <= 127) line += QChar(code);
            platform::serveEventsNow();
        }
        if (broken()) break;

        // Silence: wait for the next character, at most `timeout` seconds.
        double start = platform::secondsOfDay();
        bool silent = false;
        while (!broken() && port.bytesAvailable() == 0) {
            const double now = platform::secondsOfDay();
            if (now - start > timeout) {
                silent = true;
                break;
            }
            // The time of day fell back: midnight passed, count from now.
            if (start - now > 1.0) start = now;
            const double left = timeout - (now - start);
            platform::serveEventsUntil([&] { return broken() || port.bytesAvailable() > 0; },
                                       int(std::ceil(left * 1000.0)) + 1, &port);
        }
        if (silent || broken()) break;
    }
    QObject::disconnect(watch);
    timedOut = 1;
    if (unfinished) *unfinished = line;
    return timeOutMarker();
}

int fQuery(Link &link, const QString &command, int count, QStringList &lines, bool *answered,
           bool *ended)
{
    lines.clear();
    const bool echoed = fSendCommand(link, command);
    if (answered) *answered = echoed;
    if (ended) *ended = false;
    if (!echoed) return 0;
    while (lines.size() < count) {
        int timedOut = 0;
        QString unfinished;
        const QString line = fReadLine(link, linkTiming.replySeconds, timedOut, &unfinished);
        if (timedOut) {
            if (ended) *ended = unfinished.contains(QLatin1String("Enter Command"));
            break;
        }
        if (!line.isEmpty()) lines.append(line);
    }
    if (ended && lines.size() == count) *ended = true;
    return int(lines.size());
}

void zCaptureUntilStop(Link &link, QByteArray &text, const std::function<void()> &started)
{
    platform::SerialLine &port = link.line();
    link.stopCapture = false;
    text.clear();
    // Told after the stale flag is gone: a stop raised from now on counts.
    if (started) started();
    // The guard of the wait notices the Stop button's flag within a few tens
    // of milliseconds; data wakes it at once.
    while (!link.stopCapture && !platform::programEnding()) {
        if (port.bytesAvailable() > 0) text += port.read(port.bytesAvailable());
        platform::serveEventsUntil([&] { return link.stopCapture || port.bytesAvailable() > 0; }, 1000, &port);
    }
    zSendText(link, QStringLiteral("q"));
}

void zRecoverLink(Link &link)
{
    zFlushInput(link);
    link.busy = false;
}

}  // namespace ComHandler
