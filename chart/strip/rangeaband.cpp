/*
 * Finds the voltage band a strip may shade. It reads the service's per-phase nominal volts for the
 * configuration code and passes the chosen nominal to reports::fRangeA.
 */
#include "rangeaband.h"

#include <algorithm>

namespace modSVChart {

std::optional<reports::VoltageRange> fRangeABand(const ParmKey &key, int configCode)
{
    if (key.quantity != ParmKey::Quantity::Voltage) return std::nullopt;
    const std::array<double, 3> volts = reports::fNominalVolts(configCode);
    double nominal = 0;
    if (key.phase >= 0 && key.phase < 3) {
        nominal = volts[static_cast<std::size_t>(key.phase)];
    } else if (key.phase == 3) {
        const int phases = std::clamp(key.servicePhases, 0, 3);
        for (int p = 0; p < phases; ++p) nominal += volts[static_cast<std::size_t>(p)];
        if (phases > 0) nominal /= phases;
    }
    // A zero or negative nominal yields no band. This covers a phase the service lacks, a service
    // phase count of zero, and any other phase code.
    if (nominal <= 0) return std::nullopt;
    return reports::fRangeA(nominal);
}

}  // namespace modSVChart
