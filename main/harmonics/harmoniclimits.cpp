/*
 * Compares a spectrum's harmonics, held as fractions of the fundamental and turned into percent,
 * with the IEEE 519 limits and the EN 50160 table, and builds the lines of the comparison text.
 * limitComparison calls harmonicsOverLimits for its summary line and fLimitCell for each limit
 * cell of the table.
 */
#include "harmoniclimits.h"

namespace harmonics {

namespace {

QString fLimitCell(std::optional<double> limit, double percent)
{
    if (!limit) return QStringLiteral("      -     ");
    // Only a value strictly above the limit is marked, so 6.0 % at the 5th harmonic stays
    // unmarked.
    return fmat(*limit, u"#0.0", 6) + (percent > *limit ? QStringLiteral("% over") : QStringLiteral("%     "));
}

}  // namespace

std::optional<double> en50160Limit(int harmonic)
{
    switch (harmonic) {
    case 2: return 2.0;
    case 3: return 5.0;
    case 4: return 1.0;
    case 5: return 6.0;
    case 7: return 5.0;
    case 9: return 1.5;
    case 11: return 3.5;
    case 13: return 3.0;
    case 15: case 21: return 0.5;
    case 17: return 2.0;
    case 19: case 23: case 25: return 1.5;
    default: break;
    }
    // Every odd order up to 25 is listed above, so after this rule only the fundamental, orders
    // above 25 and anything below 1 get no limit.
    if (harmonic >= 6 && harmonic <= 24 && harmonic % 2 == 0) return 0.5;
    return std::nullopt;
}

QList<int> harmonicsOverLimits(const HarmonicSpectrum &spectrum)
{
    QList<int> over;
    if (spectrum.noSignal) return over;
    for (int h = 2; h <= kHarmonics; ++h) {
        const double percent = 100.0 * spectrum.m[h];
        const auto en = en50160Limit(h);
        // Either limit is enough: 3 % at the 2nd harmonic is under IEEE 519's 5 % but over EN
        // 50160's 2 %.
        if (percent > kIeee519Individual || (en && percent > *en)) over << h;
    }
    return over;
}

QStringList limitComparison(const HarmonicSpectrum &spectrum)
{
    if (spectrum.noSignal)
        return {QStringLiteral("no signal: the channel is left out"), QStringLiteral("of the limits comparison.")};
    QStringList lines{QStringLiteral("Voltage limits, indicative only:"),
                      QStringLiteral("one cycle up to the 37th harmonic;"),
                      QStringLiteral("the standards assess 10-cycle"),
                      QStringLiteral("windows observed over a week."),
                      QString()};
    const double thd = 100.0 * spectrum.thd;
    // Only kIeee519Thd is compared here; the "(both standards)" line still holds because
    // kEn50160Thd has the same 8 %.
    lines << QStringLiteral("THD ") + fmat(thd, u"##0.000", 8) + QStringLiteral("%  limit ") +
                 fmat(kIeee519Thd, u"#0.0", 4) + (thd > kIeee519Thd ? QStringLiteral("% over") : QStringLiteral("%"));
    lines << QStringLiteral("(both standards)");
    const QList<int> over = harmonicsOverLimits(spectrum);
    QStringList orders;
    for (int h : over) orders << QString::number(h);
    lines << (over.isEmpty() ? QStringLiteral("No harmonic above a limit.")
                             : QStringLiteral("Above a limit: ") + orders.join(QStringLiteral(", ")));
    lines << QString() << QStringLiteral(" h   Content  EN 50160    IEEE 519");
    for (int h = 2; h <= kHarmonics; ++h) {
        const double percent = 100.0 * spectrum.m[h];
        lines << fmat(h, u"##", 2) + fmat(percent, u"##0.000", 9) + QLatin1Char('%') +
                     fLimitCell(en50160Limit(h), percent) + fLimitCell(kIeee519Individual, percent);
    }
    return lines;
}

}  // namespace harmonics
