#include "calibration.h"

#include "replynumber.h"

#include "numbertext.h"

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
    if (page.size() != kVoltagePageLines) return std::nullopt;
    std::array<QString, 3> voltages;
    for (int i = 0; i < 3; ++i) {
        const auto volts = fReplyNumber(page[kLinesPerPhase * i + kVoltageLine].mid(kVoltageColumn));
        if (!volts) return std::nullopt;
        voltages[i] = conv::formatNumber(*volts, u"##0.0");
    }
    return voltages;
}

std::optional<std::array<double, 3>> fFactors(const QStringList &reply)
{
    if (reply.size() != kFactorLines) return std::nullopt;
    std::array<double, 3> factors{};
    for (int i = 0; i < kFactorLines; ++i) {
        const auto factor = fReplyNumber(reply[i].mid(kFactorColumn));
        if (!factor) return std::nullopt;
        factors[i] = *factor;
    }
    return factors;
}

QString fFactorText(double factor)
{
    return conv::formatNumber(factor, u"0.000");
}

CalDecision fCalFactor(const CalRequest &request)
{
    const double measured = conv::numericValue(request.voltage);
    if (request.edited)
        return {std::clamp(conv::numericValue(request.editedText), kLowestFactor, kHighestFactor), std::nullopt};
    if (!(measured > 0.0) || !request.factor) return {std::nullopt, CalRefusal::NothingToCalibrate};
    const double reference = conv::numericValue(request.reference);
    if (!(reference > 0.0)) return {std::nullopt, CalRefusal::NoReference};
    return {std::clamp(reference * *request.factor / measured, kLowestFactor, kHighestFactor), std::nullopt};
}

QString fFactorCommand(int phase, double factor)
{
    return QStringLiteral("cl ") + QLatin1Char(char('a' + phase)) + QLatin1Char(' ') + conv::plainNumber(factor * 1000.0);
}

}  // namespace live
