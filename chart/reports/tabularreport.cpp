/*
 * Builds the tabular trend report as text lines: a heading, the first and last sample dates, a
 * column header and rule per strip, one row per sample, then consumption, maximum and minimum
 * rows. Each strip's parameter key is worked out once before the rows and reused for every sample,
 * and each column's totals are gathered while its rows are printed, so the closing rows need no
 * second pass over the samples.
 */
#include "tabularreport.h"

#include "dayserial.h"
#include "rounding.h"
#include "trend/parmvalue.h"

#include <algorithm>
#include <vector>

namespace reports {

namespace {

using modSVChart::ParmKey;

// Only kW, kVAr and kVA columns get a consumption figure; every other column shows blanks on that
// row.
bool isEnergy(const ParmKey &key)
{
    return key.quantity == ParmKey::Quantity::KW || key.quantity == ParmKey::Quantity::KVAr ||
           key.quantity == ParmKey::Quantity::KVA;
}

// One column's running figures: the sum over every row, and the extremes over rows with voltage
// only, with anyValid marking that the extremes have started.
struct ColumnTotals {
    double sum = 0;
    double maximum = 0;
    double minimum = 0;
    bool anyValid = false;
};

QString blankColumn() { return QString(12, QLatin1Char(' ')); }

}  // namespace

int fReportRows(int samplesPerDay, int loadedDays)
{
    // A product the conversion rejects gives 0 rows; e.g. 96 samples a day over 3 days gives 288,
    // then kTrendSampleCount is the upper limit.
    const auto rows = conv::toInt32(static_cast<double>(samplesPerDay) * loadedDays).value_or(0);
    return std::clamp(rows, 0, modSVChart::kTrendSampleCount);
}

QStringList fTabularReport(const TabularInput &input)
{
    const auto &samples = input.samples;
    // A strip without a header, or a header without a strip, is left out, so keys and totals stay
    // one per printed column.
    const std::size_t strips = std::min(input.strips.size(), input.headers.size());
    QStringList lines = fReportHeading(QStringLiteral("Tabular Trend Report"), input.header);
    const double firstDay = samples.empty() ? 0.0 : samples.front().day;
    const double lastDay = samples.empty() ? 0.0 : samples.back().day;
    lines << QStringLiteral("From:          ") + conv::formatDateTime(firstDay, u"mm/dd/yy")
          << QStringLiteral("Through:       ") + conv::formatDateTime(lastDay, u"mm/dd/yy") << QString();

    QString heading = QStringLiteral("Date      Time   ");
    QString rule = QStringLiteral("--------  -----  ");
    std::vector<ParmKey> keys;
    for (std::size_t g = 0; g < strips; ++g) {
        heading += zFormatColHeader(fColumnCaption(input.headers[g], input.strips[g].parameter, input.strips[g].phase));
        rule += QStringLiteral("----------- ");
        keys.push_back(modSVChart::fParmKey(input.strips[g].parameter, input.strips[g].phase, input.configCode));
    }
    lines << heading << rule;

    std::vector<ColumnTotals> totals(strips);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const modSVChart::TrendSample &s = samples[k];
        const bool recorded = k < input.recorded.size() && input.recorded[k];
        QString row = conv::formatDateTime(s.day, u"mm/dd/yy") + QStringLiteral("  ") +
                      conv::formatDateTime(s.timeOfDay, u"hh:mm") + QStringLiteral("  ");
        const bool valid = s.volts[0] != 0 || s.volts[1] != 0 || s.volts[2] != 0;
        for (std::size_t g = 0; g < strips; ++g) {
            const double v = modSVChart::fParmValue(keys[g], s);
            // Only the printed cell depends on the recorded flag; the value still goes into the
            // sum and, with voltage, into the extremes.
            row += recorded ? zFormatCol(v) : blankColumn();
            ColumnTotals &t = totals[g];
            t.sum += v;
            if (!valid) continue;
            // The first valid row sets both extremes instead of comparing with the zero start
            // values, so an all-negative column keeps its true maximum.
            t.maximum = t.anyValid ? std::max(t.maximum, v) : v;
            t.minimum = t.anyValid ? std::min(t.minimum, v) : v;
            t.anyValid = true;
        }
        lines << row;
    }

    QString consumption = QStringLiteral("Consumption      ");
    QString maximum = QStringLiteral("Maximum          ");
    QString minimum = QStringLiteral("Minimum          ");
    for (std::size_t g = 0; g < strips; ++g) {
        const ColumnTotals &t = totals[g];
        // Each sample stands for 24 / samplesPerDay hours.
        consumption += isEnergy(keys[g]) && input.samplesPerDay > 0 ? zFormatCol(t.sum * 24 / input.samplesPerDay)
                                                                    : blankColumn();
        maximum += t.anyValid ? zFormatCol(t.maximum) : blankColumn();
        minimum += t.anyValid ? zFormatCol(t.minimum) : blankColumn();
    }
    lines << QString() << consumption << maximum << minimum;
    return lines;
}

}  // namespace reports
