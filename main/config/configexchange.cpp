#include "config/configexchange.h"

#include "config/configcommands.h"
#include "link/ComHandler.h"

#include "eventwait.h"

namespace config {

namespace {

using namespace ComHandler;

// The command asked twice: a line that damaged one reply is caught when the
// two differ.
ReplyFault queryTwice(platform::SerialLine &port, const QString &command, int count, QStringList &lines)
{
    QStringList again;
    for (QStringList *reply : {&lines, &again}) {
        if (fQuery(port, command, count, *reply) < count) {
            zRecoverLink(port);
            return ReplyFault::Unanswered;
        }
        if (platform::programEnding()) return ReplyFault::Ended;
    }
    return lines == again ? ReplyFault::None : ReplyFault::Damaged;
}

std::optional<QString> readIdentity(platform::SerialLine &port)
{
    QStringList reply;
    if (fQuery(port, QStringLiteral("id"), 1, reply) != 1) return std::nullopt;
    return reply[0].trimmed();
}

}  // namespace

SetupRead fReadSetup(platform::SerialLine &port)
{
    SetupRead read;
    QStringList reply;
    read.fault = queryTwice(port, QStringLiteral("rc"), kConfigLines, reply);
    if (read.fault != ReplyFault::None) return read;
    read.configuration = fReadConfig(reply);
    if (!read.configuration) {
        read.fault = ReplyFault::Damaged;
        return read;
    }
    FirmwareVersion = read.configuration->firmwareVersion;

    zFlushInput(port);
    QStringList note;
    read.fault = queryTwice(port, QStringLiteral("nt"), 1, note);
    if (read.fault != ReplyFault::None) return read;
    read.note = note[0];
    read.clock = fReadUnitClock(port);
    if (platform::programEnding()) {
        read.fault = ReplyFault::Ended;
        return read;
    }
    read.identity = readIdentity(port);
    return read;
}

ClockRead fReadUnitClock(platform::SerialLine &port)
{
    ClockRead read;
    QStringList reply;
    if (fQuery(port, QStringLiteral("cr"), 2, reply) != 2) {
        zRecoverLink(port);
        return read;
    }
    read.answered = true;
    read.clock = fReadClock(reply[0], reply[1]);
    return read;
}

std::optional<QString> fReadDaysHeld(platform::SerialLine &port)
{
    QStringList days;
    if (fQuery(port, QStringLiteral("ld"), 1, days) != 1) {
        zRecoverLink(port);
        return std::nullopt;
    }
    return days[0];
}

void zSendSetting(platform::SerialLine &port, const QString &command, int settleMs)
{
    if (platform::programEnding()) return;
    fSendCommand(port, command);
    zWait(settleMs);
    zFlushInput(port);
}

std::optional<QString> fSendIdentity(platform::SerialLine &port, const QString &identity)
{
    fSendCommand(port, fIdentityCommand(identity));
    zWait(kSettingsSettleMs);
    if (platform::programEnding()) return std::nullopt;
    return readIdentity(port);
}

ClockRead fSetUnitClock(platform::SerialLine &port, const QDateTime &computer)
{
    zFlushInput(port);
    fSendCommand(port, fClockCommand(computer));
    zWait(kClockSettleMs);
    zFlushInput(port);
    if (platform::programEnding()) return {};
    return fReadUnitClock(port);
}

}  // namespace config
