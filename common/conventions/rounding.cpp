/*
 * Rounds a double to a fixed-width integer with ties going to the even neighbour. It gives nothing
 * for NaN, for infinities and for values outside the type's range after rounding.
 */
#include "rounding.h"

#include <cmath>
#include <limits>

namespace conv {

namespace {

template <typename Int>
std::optional<Int> roundTo(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    // Half-way cases go to the even neighbour, whatever rounding mode is set.
    double floorValue = std::floor(value);
    double fraction = value - floorValue;
    double rounded = floorValue;
    // -2.5 has floor -3 and fraction 0.5; since -3 is odd, it rounds to -2. 32767.5 rounds to
    // 32768, so toInt16 gives nothing.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floorValue, 2.0) != 0.0)) rounded += 1.0;
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

}  // namespace

std::optional<std::int16_t> toInt16(double value) { return roundTo<std::int16_t>(value); }
std::optional<std::int32_t> toInt32(double value) { return roundTo<std::int32_t>(value); }

}  // namespace conv
