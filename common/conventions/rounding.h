#pragma once

// Conversion of non-integral numbers to the integers the unit and the files
// use: to the nearest integer, ties to the even one (8.5 gives 8, 9.5 gives 10).
// A value that does not fit, or is not a number, gives no result instead of a
// wrapped one.

#include <cstdint>
#include <optional>

namespace conv {

std::optional<std::int16_t> toInt16(double value);
std::optional<std::int32_t> toInt32(double value);

}  // namespace conv
