#include "reporttext.h"

#include "numbertext.h"

namespace reports {

QString ljd(double value, int width, int places)
{
    const QString pattern = QStringLiteral("0.") + QString(places, QLatin1Char('0'));
    const QString text = conv::formatNumber(value, pattern);
    return text.size() > width ? text.left(width) : conv::padLeft(text, width);
}

QString zFormatColHeader(const QString &text)
{
    constexpr int kWidth = 12;
    if (text.size() > kWidth - 1) return QLatin1Char(' ') + text.left(kWidth - 1);
    return conv::padLeft(text, kWidth);
}

QString zFormatCol(double value)
{
    return conv::padLeft(conv::formatNumber(value, u"########0.0"), 12);
}

void zTab(QString &line, int column, QStringView text)
{
    if (line.size() < column - 1) line += QString(column - 1 - line.size(), QLatin1Char(' '));
    line += text;
}

QStringList fReportHeading(const QString &title, const ReportHeader &header)
{
    return {header.utilityName,
            title,
            QString(),
            QStringLiteral("Download Date: ") + header.downloadDate,
            QStringLiteral("Location:      ") + header.location,
            QStringLiteral("Configuration: ") + header.configuration};
}

}  // namespace reports
