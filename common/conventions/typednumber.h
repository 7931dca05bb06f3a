#pragma once

// The numbers a user types in a window's boxes for the unit: one check for
// every such box, so that what goes to the unit is what was typed. A text
// that is not one number ("2,000", "abc", "120 V", nothing), or a number
// outside the box's range, is refused with a message that names the box;
// nothing is then sent.

#include <QString>
#include <optional>

namespace conv {

struct NumberRange {
    double lowest = 0.0;
    double highest = 0.0;
};

struct TypedNumber {
    std::optional<double> value;  // the box's number when it passed
    QString problem;              // what the user is told when it did not
};

// `box` is the box's caption as the user reads it, "CT Ratio".
TypedNumber fTypedNumber(const QString &box, const QString &text, std::optional<NumberRange> range = std::nullopt);

}  // namespace conv
