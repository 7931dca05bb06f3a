#include "download/transientexchange.h"

#include "link/ComHandler.h"

#include "clock.h"
#include "numbertext.h"

namespace download {

namespace {

constexpr int kMeterLines = 12;
constexpr int kConfigLines = 12;
constexpr int kOlderConfigLines = 11;

TransientOutcome refused(platform::SerialLine &port, TransientOutcome::Refusal refusal)
{
    ComHandler::zRecoverLink(port);
    TransientOutcome outcome;
    outcome.refusal = refusal;
    return outcome;
}

}  // namespace

TransientOutcome fCaptureTransient(platform::SerialLine &port, const std::function<void()> &capturing)
{
    using Refusal = TransientOutcome::Refusal;
    QStringList meter;
    ComHandler::fQuery(port, QStringLiteral("mt"), kMeterLines, meter);
    const auto reference = fReferenceVoltages(meter);
    if (!reference) return refused(port, Refusal::Unanswered);
    QStringList config;
    const int configLines = ComHandler::fQuery(port, QStringLiteral("rc"), kConfigLines, config);
    if (configLines == kOlderConfigLines) return refused(port, Refusal::OlderVersion);
    if (configLines != kConfigLines) return refused(port, Refusal::Unanswered);
    if (conv::numericValue(config[11]) != 0) return refused(port, Refusal::RecordMode);

    TransientOutcome outcome;
    outcome.setup = fTransientSetup(config, *reference);
    if (!ComHandler::fSendCommand(port, QStringLiteral("os"))) return refused(port, Refusal::Unanswered);
    outcome.start = QDateTime(platform::today(), QTime::fromMSecsSinceStartOfDay(int(platform::secondsOfDay() * 1000)));
    capturing();
    ComHandler::zCaptureUntilStop(port, outcome.captured);
    return outcome;
}

}  // namespace download
