/*
 * Runs each exchange with the unit on the link. fQuery sends the command and collects the reply
 * lines, and the parsers in livereadings and calibration turn those lines into values. After that
 * the input is flushed or the link recovered. fPollViewer combines the viewer's reads into one
 * poll, and fReadCalibration combines calibration's two reads. Once platform::programEnding is
 * true after an exchange, the flush, recovery or waits that would follow are skipped.
 */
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
    // An ending program gives the struct's defaults: no value, NoAnswer. Otherwise a value means
    // Answered. No value after some reply means BadReply, and no value with nothing heard means
    // NoAnswer.
    if (platform::programEnding()) return {};
    if (value) return {std::move(value), ViewerRead::Answered};
    return {std::nullopt, answered ? ViewerRead::BadReply : ViewerRead::NoAnswer};
}

// A read that failed leaves the line as a failed exchange does.
template <class Value> std::optional<Value> readOrRecover(ComHandler::Link &link, std::optional<Value> value)
{
    if (platform::programEnding()) return std::nullopt;
    // A parsed reply only has leftover input flushed. A failed parse goes through zRecoverLink
    // instead.
    if (value) zFlushInput(link); else zRecoverLink(link);
    return value;
}

}  // namespace

QStringList fReadMeter(ComHandler::Link &link)
{
    QStringList lines;
    // The lines are returned as they came, short or not. fMeterReading decides whether their count
    // is usable.
    fQuery(link, QStringLiteral("mt"), kMeterLines, lines);
    if (!platform::programEnding()) zFlushInput(link);
    return lines;
}

std::optional<QStringList> fReadPage(ComHandler::Link &link)
{
    QStringList lines;
    fQuery(link, QStringLiteral("cp"), kPageLines, lines);
    // A short page is dropped before any flush, which leaves the input as it is for zPollFailed's
    // recovery.
    if (platform::programEnding() || lines.size() != kPageLines) return std::nullopt;
    zFlushInput(link);
    return lines;
}

ViewerReply<ViewerSettings> fReadViewerSettings(ComHandler::Link &link)
{
    QStringList reply;
    bool answered = false;
    // Flushing first keeps bytes from an earlier exchange from being read as this reply.
    zFlushInput(link);
    fQuery(link, QStringLiteral("5"), kPhaseLines, reply, &answered);
    return viewerReply(fViewerSettings(reply), answered);
}

ViewerReply<std::array<QString, 3>> fReadResetStamps(ComHandler::Link &link)
{
    QStringList reply;
    bool answered = false;
    zFlushInput(link);
    fQuery(link, QStringLiteral("S"), kResetLines, reply, &answered);
    return viewerReply(fResetStamps(reply), answered);
}

ViewerReply<ViewerReadings> fReadViewerReadings(ComHandler::Link &link, const QString &phases)
{
    QStringList reply;
    bool answered = false;
    fQuery(link, QStringLiteral("P"), kPointLines, reply, &answered);
    if (platform::programEnding()) return {};
    zFlushInput(link);
    return viewerReply(fViewerReadings(reply, phases), answered);
}

ViewerPoll fPollViewer(ComHandler::Link &link, bool needSettings, bool needStamps, const QString &phases)
{
    ViewerPoll poll;
    // Settings come first, then the stamps, and the lambda stops at the first read that fails and
    // gives that read's status. Whenever the settings are needed, the stamps are read too.
    const auto settingsRead = [&]() -> ViewerRead {
        if (needSettings) {
            auto settings = fReadViewerSettings(link);
            if (!settings.value) return settings.read;
            poll.settings = std::move(settings.value);
        }
        auto stamps = fReadResetStamps(link);
        if (!stamps.value) return stamps.read;
        poll.stamps = std::move(stamps.value);
        return ViewerRead::Answered;
    };
    // With neither part needed, read keeps the struct's Answered default and only the readings
    // follow.
    if (needSettings || needStamps) poll.read = settingsRead();
    // With no unit there, a second time-out would only hold the link longer.
    if (poll.read == ViewerRead::NoAnswer) return poll;
    // Phases read in this same poll are used over the caller's text, so the first poll already
    // applies the delta rule to the C voltage.
    auto readings = fReadViewerReadings(link, poll.settings ? poll.settings->phases : phases);
    poll.readings = std::move(readings.value);
    // An earlier BadReply is kept. Only a clean settings step lets the readings' outcome become
    // the poll's status.
    if (poll.read == ViewerRead::Answered) poll.read = readings.read;
    return poll;
}

std::optional<std::array<QString, 3>> fReadPhaseVoltages(ComHandler::Link &link)
{
    QStringList page;
    fQuery(link, QStringLiteral("cp"), kVoltagePageLines, page);
    return readOrRecover(link, fPhaseVoltages(page));
}

std::optional<std::array<double, 3>> fReadFactors(ComHandler::Link &link)
{
    QStringList reply;
    fQuery(link, QStringLiteral("cl"), kFactorLines, reply);
    return readOrRecover(link, fFactors(reply));
}

CalibrationReading fReadCalibration(ComHandler::Link &link)
{
    CalibrationReading reading;
    reading.voltages = fReadPhaseVoltages(link);
    reading.factors = fReadFactors(link);
    return reading;
}

std::optional<std::array<double, 3>> fStoreFactor(ComHandler::Link &link, int phase, double factor)
{
    // The order is send, wait for the store, flush what the unit said, settle, read back, then
    // settle again before the link goes to the next exchange.
    fSendCommand(link, fFactorCommand(phase, factor));
    if (platform::programEnding()) return std::nullopt;
    zWait(kStoreMs);
    zFlushInput(link);
    zWait(kSettleMs);
    const auto factors = fReadFactors(link);
    zWait(kSettleMs);
    return factors;
}

}  // namespace live
