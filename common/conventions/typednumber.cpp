/*
 * Checks one typed box text. Once trimmed, it must be nothing but a number, and that number must
 * lie within the range when one is given. Either failure gives a message naming the box, and no
 * value.
 */
#include "typednumber.h"

#include "numbertext.h"

namespace conv {

TypedNumber fTypedNumber(const QString &box, const QString &text, std::optional<NumberRange> range)
{
    const QString typed = text.trimmed();
    const std::optional<double> value = numberOnly(typed);
    if (!value)
        return {std::nullopt, QStringLiteral("%1: \"%2\" is not a number.  Type digits, with a point for decimals.  "
                                             "Nothing was sent.")
                                  .arg(box, typed)};
    // Written as a negated "within" test so that a NaN, which compares false with both ends, is
    // refused as well.
    if (range && !(*value >= range->lowest && *value <= range->highest))
        return {std::nullopt, QStringLiteral("%1: %2 is outside %3 to %4.  Nothing was sent.")
                                  .arg(box, typed, plainNumber(range->lowest), plainNumber(range->highest))};
    return {value, QString()};
}

}  // namespace conv
