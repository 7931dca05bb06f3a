#include "ComHandler.h"

#include "numbertext.h"

namespace ComHandler {

QString fFormatStamp(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QStringView date = QStringView(text).left(comma < 0 ? text.size() : comma);
    const QStringView time = comma < 0 ? QStringView() : QStringView(text).mid(comma + 1);
    // Each number as at least four digits, then its first two and last two
    // around the separator; ranges are not checked.
    const auto split = [](QStringView number, QChar separator) {
        const QString digits = conv::plainNumber(conv::numericValue(number)).rightJustified(4, QLatin1Char('0'));
        return digits.left(2) + separator + digits.right(2);
    };
    return split(date, QLatin1Char('/')) + QStringLiteral("  ") + split(time, QLatin1Char(':'));
}

}  // namespace ComHandler
