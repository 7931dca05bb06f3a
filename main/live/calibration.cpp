/*
 * Parses the unit's calibration replies and works out the factor that Cal sends for one phase. The
 * voltage and factor parsers check the reply's line count first and reject the whole reply if any
 * field is not a number. fCalFactor turns a CalRequest into either a factor or a refusal, and
 * fFactorCommand puts that factor into the text the unit takes.
 */
#include "calibration.h"

#include "numbertext.h"
#include "typednumber.h"

#include <algorithm>

namespace live {

namespace {

// Characters 13 and 10 to the end of the line.
constexpr int kVoltageColumn = 12;
constexpr int kFactorColumn = 9;
constexpr int kLinesPerPhase = 9;
constexpr int kVoltageLine = 2;

}  // namespace

std::optional<std::array<QString, 3>> fPhaseVoltages(const QStringList &page)
{
    // Any count other than 31 lines rejects the page, longer as well as shorter.
    if (page.size() != kVoltagePageLines) return std::nullopt;
    std::array<QString, 3> voltages;
    for (int i = 0; i < 3; ++i) {
        const auto volts = conv::numberOnly(page[kLinesPerPhase * i + kVoltageLine].mid(kVoltageColumn));
        if (!volts) return std::nullopt;
        voltages[i] = conv::formatNumber(*volts, u"##0.0");
    }
    return voltages;
}

std::optional<std::array<double, 3>> fFactors(const QStringList &reply)
{
    // The factor reply must have exactly three lines, one per phase in order.
    if (reply.size() != kFactorLines) return std::nullopt;
    std::array<double, 3> factors{};
    for (int i = 0; i < kFactorLines; ++i) {
        const auto factor = conv::numberOnly(reply[i].mid(kFactorColumn));
        if (!factor) return std::nullopt;
        factors[i] = *factor;
    }
    return factors;
}

QString fFactorText(double factor)
{
    return conv::formatNumber(factor, u"0.000");
}

QString fFactorBoxName(int phase)
{
    return QStringLiteral("Phase ") + QLatin1Char(char('A' + phase)) + QStringLiteral(" Factor");
}

CalDecision fCalFactor(const CalRequest &request)
{
    // A typed factor goes as typed or not at all; only a worked-out one is
    // brought within the limits.
    if (request.edited) {
        const conv::TypedNumber typed = conv::fTypedNumber(fFactorBoxName(request.phase), request.editedText,
                                                           conv::NumberRange{kLowestFactor, kHighestFactor});
        if (!typed.value) return {std::nullopt, CalRefusal::TypedNumber, typed.problem};
        return {typed.value, std::nullopt, QString()};
    }
    // A measured voltage not above zero, or a factor never read, means nothing to calibrate.
    const double measured = conv::numericValue(request.voltage);
    if (!(measured > 0.0) || !request.factor) return {std::nullopt, CalRefusal::NothingToCalibrate, QString()};
    if (request.reference.trimmed().isEmpty()) return {std::nullopt, CalRefusal::NoReference, QString()};
    const conv::TypedNumber reference = conv::fTypedNumber(QStringLiteral("Reference"), request.reference);
    if (!reference.value) return {std::nullopt, CalRefusal::TypedNumber, reference.problem};
    // A reference of zero or below counts as no reference rather than as a bad number.
    if (!(*reference.value > 0.0)) return {std::nullopt, CalRefusal::NoReference, QString()};
    // Reference 121 with factor 1.000 and measured 119.5 gives about 1.0126, within range; a
    // reference of 140 gives about 1.1715, limited to 1.1.
    return {std::clamp(*reference.value * *request.factor / measured, kLowestFactor, kHighestFactor), std::nullopt,
            QString()};
}

QString fFactorCommand(int phase, double factor)
{
    return QStringLiteral("cl ") + QLatin1Char(char('a' + phase)) + QLatin1Char(' ') + conv::plainNumber(factor * 1000.0);
}

}  // namespace live
