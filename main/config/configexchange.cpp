/*
 * Runs the configuration window's exchanges with the unit over a Link and hands each result back
 * as a plain value. fReadSetup asks for "rc" and "nt" twice each through queryTwice, parses the
 * set-up with fReadConfig and copies its firmware version onto the link, then reads the clock and
 * the identity. The sending functions send their commands, wait for the unit to store them and
 * flush the echoes, then read the values back. A short reply makes the link recover before the
 * fault is returned, and platform::programEnding is checked between steps so that an ending
 * program stops the exchange.
 */
#include "config/configexchange.h"

#include "config/configcommands.h"
#include "link/ComHandler.h"

#include "eventwait.h"

namespace config {

namespace {

using namespace ComHandler;

// The command asked twice: a line that damaged one reply is caught when the
// two differ.
ReplyFault queryTwice(ComHandler::Link &link, const QString &command, int count, QStringList &lines)
{
    QStringList again;
    // Both replies take the same steps: the first fills the caller's list, and the second serves
    // only for the comparison.
    for (QStringList *reply : {&lines, &again}) {
        if (fQuery(link, command, count, *reply) < count) {
            // A short reply leaves the link in an unknown state, so it is recovered before the
            // fault is returned.
            zRecoverLink(link);
            return ReplyFault::Unanswered;
        }
        if (platform::programEnding()) return ReplyFault::Ended;
    }
    return lines == again ? ReplyFault::None : ReplyFault::Damaged;
}

std::optional<QString> readIdentity(ComHandler::Link &link)
{
    QStringList reply;
    if (fQuery(link, QStringLiteral("id"), 1, reply) != 1) return std::nullopt;
    return reply[0].trimmed();
}

}  // namespace

SetupRead fReadSetup(ComHandler::Link &link)
{
    SetupRead read;
    QStringList reply;
    read.fault = queryTwice(link, QStringLiteral("rc"), kConfigLines, reply);
    if (read.fault != ReplyFault::None) return read;
    read.configuration = fReadConfig(reply);
    if (!read.configuration) {
        read.fault = ReplyFault::Damaged;
        return read;
    }
    // This is set only once the set-up has parsed, so a damaged reply never changes the link's
    // firmware version.
    link.firmwareVersion = read.configuration->firmwareVersion;

    // Clears anything left of the "rc" replies before "nt" is asked.
    zFlushInput(link);
    QStringList note;
    read.fault = queryTwice(link, QStringLiteral("nt"), 1, note);
    if (read.fault != ReplyFault::None) return read;
    read.note = note[0];
    read.clock = fReadUnitClock(link);
    if (platform::programEnding()) {
        read.fault = ReplyFault::Ended;
        return read;
    }
    // A missing identity is not a fault: fault stays None and only identity stays empty.
    read.identity = readIdentity(link);
    return read;
}

ClockRead fReadUnitClock(ComHandler::Link &link)
{
    ClockRead read;
    QStringList reply;
    if (fQuery(link, QStringLiteral("cr"), 2, reply) != 2) {
        zRecoverLink(link);
        return read;
    }
    read.answered = true;
    read.clock = fReadClock(reply[0], reply[1]);
    return read;
}

std::optional<QString> fReadDaysHeld(ComHandler::Link &link)
{
    QStringList days;
    if (fQuery(link, QStringLiteral("ld"), 1, days) != 1) {
        zRecoverLink(link);
        return std::nullopt;
    }
    return days[0];
}

SetupRead fSendSettings(ComHandler::Link &link, const QList<Setting> &settings)
{
    for (const Setting &setting : settings) {
        if (platform::programEnding()) break;
        fSendCommand(link, setting.command);
        // The echoes are not read; after the settle time the input is flushed so the next command
        // starts clean.
        zWait(setting.settleMs);
        zFlushInput(link);
    }
    return fReadSetup(link);
}

std::optional<QString> fSendIdentity(ComHandler::Link &link, const QString &identity)
{
    fSendCommand(link, fIdentityCommand(identity));
    zWait(kSettingsSettleMs);
    if (platform::programEnding()) return std::nullopt;
    return readIdentity(link);
}

ClockRead fSetUnitClock(ComHandler::Link &link, const QDateTime &computer)
{
    zFlushInput(link);
    fSendCommand(link, fClockCommand(computer));
    zWait(kClockSettleMs);
    zFlushInput(link);
    if (platform::programEnding()) return {};
    return fReadUnitClock(link);
}

}  // namespace config
