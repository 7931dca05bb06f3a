#include "live/liveexchanges.h"

#include "link/ComHandler.h"

#include "eventwait.h"

namespace live {

namespace {

using namespace ComHandler;

// The unit stores a new factor before it listens again, and settles
// between the reads that follow.
constexpr int kStoreMs = 400;
constexpr int kSettleMs = 200;

template <class Value>
ViewerReply<Value> viewerReply(std::optional<Value> value, bool answered)
{
    if (platform::programEnding()) return {};
    if (value) return {std::move(value), ViewerRead::Answered};
    return {std::nullopt, answered ? ViewerRead::BadReply : ViewerRead::NoAnswer};
}

// A read that failed leaves the line as a failed exchange does.
template <class Value> std::optional<Value> readOrRecover(platform::SerialLine &port, std::optional<Value> value)
{
    if (platform::programEnding()) return std::nullopt;
    if (value) zFlushInput(port); else zRecoverLink(port);
    return value;
}

}  // namespace

QStringList fReadMeter(platform::SerialLine &port)
{
    QStringList lines;
    fQuery(port, QStringLiteral("mt"), kMeterLines, lines);
    if (!platform::programEnding()) zFlushInput(port);
    return lines;
}

std::optional<QStringList> fReadPage(platform::SerialLine &port)
{
    QStringList lines;
    fQuery(port, QStringLiteral("cp"), kPageLines, lines);
    if (platform::programEnding() || lines.size() != kPageLines) return std::nullopt;
    zFlushInput(port);
    return lines;
}

ViewerReply<ViewerSettings> fReadViewerSettings(platform::SerialLine &port)
{
    QStringList reply;
    bool answered = false;
    zFlushInput(port);
    fQuery(port, QStringLiteral("5"), kPhaseLines, reply, &answered);
    return viewerReply(fViewerSettings(reply), answered);
}

ViewerReply<std::array<QString, 3>> fReadResetStamps(platform::SerialLine &port)
{
    QStringList reply;
    bool answered = false;
    zFlushInput(port);
    fQuery(port, QStringLiteral("S"), kResetLines, reply, &answered);
    return viewerReply(fResetStamps(reply), answered);
}

ViewerReply<ViewerReadings> fReadViewerReadings(platform::SerialLine &port, const QString &phases)
{
    QStringList reply;
    bool answered = false;
    fQuery(port, QStringLiteral("P"), kPointLines, reply, &answered);
    if (platform::programEnding()) return {};
    zFlushInput(port);
    return viewerReply(fViewerReadings(reply, phases), answered);
}

std::optional<std::array<QString, 3>> fReadPhaseVoltages(platform::SerialLine &port)
{
    QStringList page;
    fQuery(port, QStringLiteral("cp"), kVoltagePageLines, page);
    return readOrRecover(port, fPhaseVoltages(page));
}

std::optional<std::array<double, 3>> fReadFactors(platform::SerialLine &port)
{
    QStringList reply;
    fQuery(port, QStringLiteral("cl"), kFactorLines, reply);
    return readOrRecover(port, fFactors(reply));
}

std::optional<std::array<double, 3>> fStoreFactor(platform::SerialLine &port, int phase, double factor)
{
    fSendCommand(port, fFactorCommand(phase, factor));
    if (platform::programEnding()) return std::nullopt;
    zWait(kStoreMs);
    zFlushInput(port);
    zWait(kSettleMs);
    const auto factors = fReadFactors(port);
    zWait(kSettleMs);
    return factors;
}

}  // namespace live
