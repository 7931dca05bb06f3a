/*
 * Formats the fixed-width pieces of the text reports: numbers padded or cut to a width, the
 * tabular report's 12-character columns and their captions, text placed at a column, and the
 * heading lines.
 */
#include "reporttext.h"

#include "numbertext.h"

#include <algorithm>

namespace reports {

QString ljd(double value, int width, int places)
{
    const QString pattern = QStringLiteral("0.") + QString(places, QLatin1Char('0'));
    const QString text = conv::formatNumber(value, pattern);
    // 12.34 at width 6 with one place gives "  12.3". A text wider than the width loses its right
    // end.
    return text.size() > width ? text.left(width) : conv::padLeft(text, width);
}

QString zFormatColHeader(const QString &text)
{
    constexpr int kWidth = 12;
    // Either way the result is 12 characters beginning with a blank, which keeps adjacent columns
    // apart.
    if (text.size() > kWidth - 1) return QLatin1Char(' ') + text.left(kWidth - 1);
    return conv::padLeft(text, kWidth);
}

namespace {

constexpr int kCaptionWidth = 11;  // a column's 12 characters less the blank before it

struct ShortName {
    QLatin1String parameter;  // in lower case, as parameters are compared
    QLatin1String shortName;
};

// The parameters whose caption can be longer than a column.
constexpr ShortName kShortNames[] = {
    {QLatin1String("power factor"), QLatin1String("PF")},
    {QLatin1String("max ph-ph"), QLatin1String("MaxPhPh")},
    {QLatin1String("min ph-ph"), QLatin1String("MinPhPh")},
    {QLatin1String("phase angle +"), QLatin1String("Angle +")},
    {QLatin1String("phase angle -"), QLatin1String("Angle -")},
};

}  // namespace

QString fColumnCaption(const QString &header, QStringView parameter, QStringView phase)
{
    if (header.size() <= kCaptionWidth) return header;
    const QString phaseText = phase == u"3" ? QStringLiteral("3Ph") : phase.toString();
    // The parameter is trimmed, so blanks around it do not stop a short-name match, which also
    // ignores case.
    QString name = parameter.trimmed().toString();
    for (const ShortName &entry : kShortNames)
        if (name.compare(entry.parameter, Qt::CaseInsensitive) == 0) name = entry.shortName;
    if (phaseText.isEmpty()) return name.left(kCaptionWidth);
    // The phase takes its own text plus one blank. With "AB" the name keeps 8 characters, and
    // trimming drops a blank left at the cut.
    const qsizetype room = std::max<qsizetype>(0, kCaptionWidth - 1 - phaseText.size());
    return name.left(room).trimmed() + QLatin1Char(' ') + phaseText;
}

QString zFormatCol(double value)
{
    return conv::padLeft(conv::formatNumber(value, u"########0.0"), 12);
}

void zTab(QString &line, int column, QStringView text)
{
    // Column 13 on "Date" adds eight blanks, so the text starts at the 13th character. A line
    // already past the column gets the text right after its end.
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
