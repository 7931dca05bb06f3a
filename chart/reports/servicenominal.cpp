#include "servicenominal.h"

#include "trend/interruptions.h"
#include "trend/servicephases.h"

#include <cmath>

namespace reports {

namespace {

double leadingNumber(const QString &caption)
{
    qsizetype end = 0;
    while (end < caption.size() && caption[end].isDigit()) ++end;
    return caption.left(end).toDouble();
}

}  // namespace

std::optional<int> fConfigCodeOf(const QString &blinkCaption)
{
    for (int code = 0; code <= 8; ++code)
        if (modSVChart::fBlinkCaption(code) == blinkCaption) return code;
    return std::nullopt;
}

std::array<double, 3> fNominalVolts(int configCode)
{
    const QString caption = modSVChart::fBlinkCaption(configCode);
    const double named = leadingNumber(caption);
    const int phases = modSVChart::fServicePhases(configCode).phases;
    // A split phase and a four-wire delta have their neutral at the middle
    // of a winding: half the named voltage to it, and on a four-wire delta
    // the high leg C at the winding's height, sqrt(3) / 2 of it.
    std::array<double, 3> volts{named, named, named};
    if (caption.contains(QLatin1String("Split")))
        volts = {named / 2, named / 2, named / 2};
    else if (caption.contains(QLatin1String("4 Wire Delta")))
        volts = {named / 2, named / 2, named * std::sqrt(3.0) / 2};
    for (int p = phases; p < 3; ++p) volts[static_cast<std::size_t>(p)] = 0.0;
    return volts;
}

VoltageRange fRangeA(double nominal) { return {114 * nominal / 120, 126 * nominal / 120}; }

VoltageRange fRangeB(double nominal) { return {110 * nominal / 120, 127 * nominal / 120}; }

}  // namespace reports
