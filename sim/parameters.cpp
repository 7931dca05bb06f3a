/*
 * Splits a comma-separated parameter text into exactly the expected number of numeric fields, and
 * checks that a value is a whole number within a range.
 */
#include "parameters.h"

#include "numbertext.h"

#include <QStringList>
#include <cmath>

namespace sim {

std::optional<QList<double>> numberFields(const QString &params, int count)
{
    const QStringList fields = params.split(QLatin1Char(','));
    if (fields.size() != count) return std::nullopt;
    QList<double> values;
    for (const QString &field : fields) {
        const QByteArray text = field.trimmed().toLatin1();
        const conv::NumberPrefix number = conv::numberPrefix(std::string_view(text.constData(), text.size()));
        // A field counts only when the parser found a number and consumed every character of the
        // trimmed text, so an empty field or one with trailing text voids the whole list.
        if (!number.found || number.consumed != static_cast<std::size_t>(text.size())) return std::nullopt;
        values << number.value;
    }
    return values;
}

bool wholeIn(double value, int low, int high)
{
    return value == std::floor(value) && value >= low && value <= high;
}

}  // namespace sim
