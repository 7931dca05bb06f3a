/*
 * Runs the transient capture's exchange with the unit. It sends "mt" and gets the reference
 * voltages from the meter lines. It sends "rc" and checks the reply's line count and its
 * record-mode flag. Then it sends "os", stamps the start time, and hands the link to the capture
 * loop, which runs until the stop request. Every early exit goes through refused, which recovers
 * the link and returns an outcome that holds only the refusal.
 */
#include "download/transientexchange.h"

#include "config/configreading.h"
#include "link/ComHandler.h"
#include "live/livereadings.h"

#include "clock.h"
#include "numbertext.h"

namespace download {

namespace {

// The configuration window's lines, then the record-mode flag, which older
// firmware does not send.
constexpr int kConfigLines = config::kConfigLines + 1;
constexpr int kOlderConfigLines = config::kConfigLines;

TransientOutcome refused(ComHandler::Link &link, TransientOutcome::Refusal refusal)
{
    ComHandler::zRecoverLink(link);
    TransientOutcome outcome;
    outcome.refusal = refusal;
    return outcome;
}

}  // namespace

TransientOutcome fCaptureTransient(ComHandler::Link &link, const std::function<void()> &capturing)
{
    using Refusal = TransientOutcome::Refusal;
    QStringList meter;
    ComHandler::fQuery(link, QStringLiteral("mt"), live::kMeterLines, meter);
    const auto reference = fReferenceVoltages(meter);
    if (!reference) return refused(link, Refusal::Unanswered);
    QStringList config;
    const int configLines = ComHandler::fQuery(link, QStringLiteral("rc"), kConfigLines, config);
    // A reply of exactly config::kConfigLines lines (without the record-mode flag) is tested
    // before the general count, so older firmware gets its own refusal rather than Unanswered.
    if (configLines == kOlderConfigLines) return refused(link, Refusal::OlderVersion);
    if (configLines != kConfigLines) return refused(link, Refusal::Unanswered);
    // config[11] is the line after the window's own lines, the record-mode flag; any non-zero
    // value refuses.
    if (conv::numericValue(config[11]) != 0) return refused(link, Refusal::RecordMode);

    TransientOutcome outcome;
    outcome.setup = fTransientSetup(config, *reference);
    if (!ComHandler::fSendCommand(link, QStringLiteral("os"))) return refused(link, Refusal::Unanswered);
    // The start time is taken only after "os" has been echoed: today's date with the seconds of
    // the day turned into milliseconds.
    outcome.start = QDateTime(platform::today(), QTime::fromMSecsSinceStartOfDay(int(platform::secondsOfDay() * 1000)));
    ComHandler::zCaptureUntilStop(link, outcome.captured, capturing);
    return outcome;
}

}  // namespace download
