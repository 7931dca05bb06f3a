/*
 * Writes the loaded samples as CSV lines with one column per strip. Each strip's parameter key is
 * worked out once from its parameter, phase and service configuration, then read from every
 * sample. Rows with no recorded data keep their commas but leave the values empty.
 */
#include "csvexport.h"

#include "dayserial.h"
#include "numbertext.h"
#include "trend/parmvalue.h"

#include <algorithm>
#include <vector>

namespace reports {

namespace {

QString csvField(const QString &text)
{
    // Only fields holding a comma, a quote or a line end are quoted: He said "hi", ok becomes "He
    // said ""hi"", ok".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QStringList fCsvTable(const TabularInput &input)
{
    // Only strips that also have a header get a column, so every column is named.
    const std::size_t strips = std::min(input.strips.size(), input.headers.size());
    QString heading = QStringLiteral("Date Time");
    std::vector<modSVChart::ParmKey> keys;
    for (std::size_t g = 0; g < strips; ++g) {
        heading += QLatin1Char(',') + csvField(input.headers[g]);
        keys.push_back(modSVChart::fParmKey(input.strips[g].parameter, input.strips[g].phase, input.configCode));
    }
    QStringList lines{heading};
    for (std::size_t k = 0; k < input.samples.size(); ++k) {
        const modSVChart::TrendSample &s = input.samples[k];
        // A sample past the end of the recorded flags counts as not recorded; its row keeps the
        // commas so later columns stay aligned.
        const bool recorded = k < input.recorded.size() && input.recorded[k];
        QString row = conv::formatDateTime(s.time, u"YYYY-MM-DD HH:MM");
        for (std::size_t g = 0; g < strips; ++g) {
            row += QLatin1Char(',');
            if (recorded) row += conv::formatNumber(modSVChart::fParmValue(keys[g], s), u"0.0");
        }
        lines << row;
    }
    return lines;
}

}  // namespace reports
