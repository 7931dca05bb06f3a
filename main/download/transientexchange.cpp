#include "download/transientexchange.h"

#include "link/ComHandler.h"

#include "clock.h"
#include "numbertext.h"

namespace download {

namespace {

constexpr int kMeterLines = 12;
constexpr int kConfigLines = 12;
constexpr int kOlderConfigLines = 11;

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
    ComHandler::fQuery(link, QStringLiteral("mt"), kMeterLines, meter);
    const auto reference = fReferenceVoltages(meter);
    if (!reference) return refused(link, Refusal::Unanswered);
    QStringList config;
    const int configLines = ComHandler::fQuery(link, QStringLiteral("rc"), kConfigLines, config);
    if (configLines == kOlderConfigLines) return refused(link, Refusal::OlderVersion);
    if (configLines != kConfigLines) return refused(link, Refusal::Unanswered);
    if (conv::numericValue(config[11]) != 0) return refused(link, Refusal::RecordMode);

    TransientOutcome outcome;
    outcome.setup = fTransientSetup(config, *reference);
    if (!ComHandler::fSendCommand(link, QStringLiteral("os"))) return refused(link, Refusal::Unanswered);
    outcome.start = QDateTime(platform::today(), QTime::fromMSecsSinceStartOfDay(int(platform::secondsOfDay() * 1000)));
    capturing();
    ComHandler::zCaptureUntilStop(link, outcome.captured);
    return outcome;
}

}  // namespace download
