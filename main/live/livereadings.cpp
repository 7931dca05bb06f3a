/*
 * Parses the unit's reply lines for the meter and the viewer into display texts, and no field is
 * kept unless conv::numberOnly accepts it. fMeterReading judges each display on its own. The
 * viewer parsers give nothing at all when any checked field fails. fViewerStatus and
 * fMeterStaleNote turn a read's outcome and the last good time into status texts.
 */
#include "livereadings.h"

#include "link/ComHandler.h"

#include "numbertext.h"

#include <cmath>

namespace live {

namespace {

const QString kDeltaPhases = QStringLiteral("3-WL");
const QString kVoltagePattern = QStringLiteral("##0.0");

bool isNumber(const QString &text)
{
    return conv::numberOnly(text).has_value();
}

// "312,945": two numbers separated by a comma.
bool isStamp(const QString &text)
{
    // The comma must come after at least one character and both sides must be numbers. "312,945"
    // passes, while ",945" and "312" fail.
    const int comma = int(text.indexOf(QLatin1Char(',')));
    return comma > 0 && isNumber(text.left(comma)) && isNumber(text.mid(comma + 1));
}

}  // namespace

std::optional<MeterReading> fMeterReading(const QStringList &lines)
{
    // Ten lines is the single-phase form and kMeterLines (12) the three-phase one. Any other count
    // gives nothing.
    if (lines.size() != 10 && lines.size() != kMeterLines) return std::nullopt;
    MeterReading reading;
    reading.threePhase = lines.size() == kMeterLines;
    for (int i = 0; i < lines.size(); ++i) {
        QString text = lines[i].trimmed();
        const bool negative = text.startsWith(QLatin1Char('-'));
        if (negative) text.remove(0, 1);
        // A line that is not a number leaves its display empty while the rest of the reading
        // stands. For the power factor's display it also leaves leading unset.
        if (!isNumber(text)) continue;
        if (i == kPowerFactorDisplay) reading.leading = negative;
        reading.texts[i] = text;
    }
    return reading;
}

QString fMeterStaleNote(const std::optional<QTime> &lastGoodReading)
{
    if (!lastGoodReading) return QStringLiteral("No reading from the unit yet");
    return QStringLiteral("Last good reading at ") + lastGoodReading->toString(QStringLiteral("HH:mm:ss"));
}

std::optional<ViewerSettings> fViewerSettings(const QStringList &reply)
{
    if (reply.size() != kPhaseLines) return std::nullopt;
    // Only the second line is parsed. The first is checked only through the line count.
    const QString &line = reply[1];
    const QString phases = line.left(3).trimmed();
    const QString period = line.mid(3, 6).trimmed();
    if (!isNumber(phases) || !isNumber(period)) return std::nullopt;
    ViewerSettings settings;
    settings.phases = conv::plainNumber(conv::numericValue(phases));
    settings.period = conv::plainNumber(conv::numericValue(period));
    // A phase count that comes out as "4" is shown as "3-WL", the text fViewerReadings tests for.
    if (settings.phases == QLatin1String("4")) settings.phases = kDeltaPhases;
    return settings;
}

std::optional<std::array<QString, 3>> fResetStamps(const QStringList &reply)
{
    if (reply.size() != kResetLines) return std::nullopt;
    std::array<QString, 3> stamps;
    for (int i = 0; i < kResetLines; ++i) {
        const QString text = reply[i].trimmed();
        if (!isStamp(text)) return std::nullopt;
        stamps[i] = ComHandler::fFormatStamp(text);
    }
    return stamps;
}

std::optional<ViewerReadings> fViewerReadings(const QStringList &reply, const QString &phases)
{
    if (reply.size() != kPointLines) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (!isNumber(reply[i].trimmed())) return std::nullopt;
    // Tenths to volts: a raw 1205 gives 120.5. Only the first three fields are checked, and the
    // temperature and blinks pass through untrimmed.
    const auto volts = [&](int i) { return conv::numericValue(reply[i]) / 10.0; };
    // For "3-WL" the C reading is multiplied by root 3, so 69.3 shows as about 120.0.
    const double c = phases == kDeltaPhases ? volts(2) * std::sqrt(3.0) : volts(2);
    return ViewerReadings{conv::formatNumber(volts(0), kVoltagePattern), conv::formatNumber(volts(1), kVoltagePattern),
                          conv::formatNumber(c, kVoltagePattern), reply[3], reply[4]};
}

QString fViewerStatus(ViewerRead read, const QString &port)
{
    switch (read) {
    case ViewerRead::Answered:
        return {};
    case ViewerRead::NoAnswer:
        return QStringLiteral("No unit answered on %1; trying again\u2026").arg(port);
    case ViewerRead::BadReply:
        return QStringLiteral("The unit on %1 sent an incomplete reply; trying again\u2026").arg(port);
    }
    // Reached only for a value outside the three named ones.
    return {};
}

}  // namespace live
