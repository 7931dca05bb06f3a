/*
 * Formats the unit's replies as lists of text lines from its settings, clock times and measured
 * values. Times go through calendar() into two-digit years and unpadded fields. Numbers go through
 * the shared conversion helpers, with pattern strings for fixed decimals and left padding for
 * column positions. kVA and power factor are derived here from each phase's volts, amps, kW and
 * kVAr.
 */
#include "replies.h"

#include "numbertext.h"
#include "rounding.h"
#include "trendrecord.h"

#include <cmath>

namespace sim {

namespace {

QString integer(double value)
{
    // When conv::toInt32 gives no value, 0 is printed.
    return QString::number(conv::toInt32(value).value_or(0));
}

QString stampFields(UnitTime time)
{
    const conv::DateTimeParts p = calendar(time);
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(p.year % 100)
        .arg(p.month)
        .arg(p.day)
        .arg(p.hour)
        .arg(p.minute)
        .arg(p.second);
}

QString labelled(const char *label, const QString &value)
{
    // The label is padded to 11 characters and followed by the colon, and the value is
    // right-aligned in 8, so the value field starts at character 13.
    return QString::fromLatin1(label).leftJustified(11) + QLatin1Char(':') + conv::padLeft(value, 8);
}

double sum(const Triple &t) { return t[0] + t[1] + t[2]; }

// Power factor in percent of the phases together, negative when leading.
double powerFactor(const Triple &kW, const Triple &kVAr, const Triple &volts, const Triple &amps)
{
    double va = 0.0;
    for (int p = 0; p < 3; ++p) va += volts[p] * amps[p] / 1000.0;
    // With no volt-amps at all the factor reads 100. For example, 4 kW over 5 kVA gives 80, or -80
    // when the summed kVAr is negative.
    if (va == 0) return 100.0;
    const double pf = std::fabs(sum(kW)) / va * 100.0;
    return sum(kVAr) < 0 ? -pf : pf;
}

}  // namespace

QStringList configurationReply(const UnitSettings &s)
{
    const RecordingSetup &r = s.setup;
    QStringList lines = {
        QString::number(r.type),         QString::number(recordBytes(r)), QString::number(r.intervalMinutes),
        QString::number(r.minMaxFlag),   QString::number(r.harmonics),    QString::number(r.serviceType),
        QString::number(r.ctRatio),      QString::number(r.range),        QString::number(r.frequency),
        conv::plainNumber(r.phaseOffset), s.firmware,
    };
    // The record-mode flag is added only when configurationLines reports 12 lines for this
    // firmware.
    if (configurationLines(s.firmware) == 12) lines << QString::number(r.recordMode ? 1 : 0);
    return lines;
}

QStringList clockReply(UnitTime now)
{
    const conv::DateTimeParts p = calendar(now);
    return {QStringLiteral("%1/%2/%3").arg(p.month).arg(p.day).arg(p.year % 100),
            QStringLiteral("%1:%2:%3").arg(p.hour).arg(p.minute).arg(p.second)};
}

qint16 dateWord(UnitTime day)
{
    const conv::DateTimeParts p = calendar(day);
    // For 15 March 2024: 24 x 512 + 3 x 32 + 15 = 12399. The cast through quint16 keeps the 16-bit
    // pattern, so two-digit years from 64 on come out negative.
    return static_cast<qint16>(static_cast<quint16>((p.year % 100) * 512 + p.month * 32 + p.day));
}

QString listingDateLine(int dayNumber, qint16 word)
{
    return QStringLiteral("%1,%2").arg(dayNumber).arg(word);
}

QStringList minMaxReply(const MinMaxTable &table)
{
    QStringList lines;
    // Groups, then channels, with the maximum line before the minimum line: 5 x 3 x 2 = 30 lines.
    for (int g = 0; g < 5; ++g) {
        for (int c = 0; c < 3; ++c) {
            for (const Extreme &e : {table.max[g][c], table.min[g][c]})
                lines << integer(e.value * 10.0) + QLatin1Char(',') + stampFields(e.at);
        }
    }
    return lines;
}

double interruptionScale(int serviceType)
{
    static const double scale[] = {1.789, 1.789, 1.789, 2.066, 3.578, 3.098, 4.13, 7.155, 6.197};
    // Codes outside 0 to 8 get the same scale as code 8.
    return serviceType >= 0 && serviceType < 9 ? scale[serviceType] : 6.197;
}

QStringList interruptionReply(const std::vector<Interruption> &list, int serviceType)
{
    const double scale = interruptionScale(serviceType);
    QStringList lines;
    for (const Interruption &i : list) {
        QStringList fields;
        // Dividing by the scale turns volts back into the unit's raw steps before they are printed
        // as integers.
        for (double v : i.minVolts) fields << integer(v / scale);
        for (double v : i.avgVolts) fields << integer(v / scale);
        fields << QString::number(i.duration);
        // The duration comes after the six voltages and before the time stamp.
        lines << fields.join(QLatin1Char(',')) + QLatin1Char(',') + stampFields(i.start);
    }
    return lines;
}

QStringList meterReply(const MeterReading &r, bool threePhase)
{
    const Instant &n = r.now;
    double kva = 0.0;
    // Total kVA is the sum of each phase's volt-amps, not a figure derived from the summed kW and
    // kVAr.
    for (int p = 0; p < 3; ++p) kva += n.volts[p] * n.amps[p] / 1000.0;
    const QString one = QStringLiteral("##0.0"), two = QStringLiteral("##0.00");
    QStringList lines = {
        conv::formatNumber(n.volts[0], one), conv::formatNumber(n.volts[1], one),
        conv::formatNumber(n.amps[0], one),  conv::formatNumber(n.amps[1], one),
        conv::formatNumber(sum(n.kW), two),  conv::formatNumber(r.demandKW, two),
        conv::formatNumber(r.energyKWh, one), conv::formatNumber(sum(n.kVAr), two),
        conv::formatNumber(kva, two),        conv::formatNumber(powerFactor(n.kW, n.kVAr, n.volts, n.amps), one),
    };
    if (threePhase) lines << conv::formatNumber(n.volts[2], one) << conv::formatNumber(n.amps[2], one);
    return lines;
}

QStringList parameterPage(const Instant &n)
{
    static const char *const lineLabels[] = {"Volts AB", "Volts BC", "Volts CA"};
    const QString one = QStringLiteral("##0.0"), two = QStringLiteral("##0.00");
    QStringList lines;
    for (int p = 0; p < 3; ++p) {
        const double kva = n.volts[p] * n.amps[p] / 1000.0;
        // Triples that are zero except for phase p make powerFactor give that one phase's factor.
        Triple kW{}, kVAr{}, volts{}, amps{};
        kW[p] = n.kW[p];
        kVAr[p] = n.kVAr[p];
        volts[p] = n.volts[p];
        amps[p] = n.amps[p];
        // Nine lines per phase make 27, and the Totals heading plus seven values bring the page to
        // 35 lines.
        lines << QStringLiteral("Phase %1").arg(QLatin1Char('A' + p))
              << labelled(lineLabels[p], conv::formatNumber(n.voltsPP[p], one))
              << labelled("Volts", conv::formatNumber(n.volts[p], one))
              << labelled("Amps", conv::formatNumber(n.amps[p], one))
              << labelled("kW", conv::formatNumber(n.kW[p], two))
              << labelled("kVAr", conv::formatNumber(n.kVAr[p], two))
              << labelled("kVA", conv::formatNumber(kva, two))
              << labelled("PF %", conv::formatNumber(powerFactor(kW, kVAr, volts, amps), one))
              << labelled("Angle", conv::formatNumber(n.angle[p], one));
    }
    double kva = 0.0;
    for (int p = 0; p < 3; ++p) kva += n.volts[p] * n.amps[p] / 1000.0;
    lines << QStringLiteral("Totals") << labelled("kW", conv::formatNumber(sum(n.kW), two))
          << labelled("kVAr", conv::formatNumber(sum(n.kVAr), two)) << labelled("kVA", conv::formatNumber(kva, two))
          << labelled("PF %", conv::formatNumber(powerFactor(n.kW, n.kVAr, n.volts, n.amps), one))
          << labelled("Amps N", conv::formatNumber(n.ampsN, one))
          << labelled("Frequency", conv::formatNumber(n.frequency, two))
          << labelled("Temp C", conv::formatNumber(n.temperature, one));
    return lines;
}

QStringList factorReply(const std::array<int, 3> &thousandths)
{
    QStringList lines;
    for (int p = 0; p < 3; ++p)
        lines << QStringLiteral("Phase %1: ").arg(QLatin1Char('A' + p)) +
                     conv::formatNumber(thousandths[p] / 1000.0, QStringLiteral("0.000"));
    return lines;
}

QStringList phaseReply(int phaseCount, int intervalMinutes)
{
    return {QStringLiteral("Phs Period"),
            conv::padLeft(QString::number(phaseCount), 3) + conv::padLeft(QString::number(intervalMinutes), 6)};
}

QStringList resetReply(UnitTime history, UnitTime minMax, UnitTime blinks)
{
    QStringList lines;
    for (UnitTime t : {history, minMax, blinks}) {
        const conv::DateTimeParts p = calendar(t);
        // 15 March at 14:05 becomes "315,1405".
        lines << QStringLiteral("%1,%2").arg(p.month * 100 + p.day).arg(p.hour * 100 + p.minute);
    }
    return lines;
}

QStringList pointReply(const Instant &n, int phaseCount, int interruptions)
{
    // A three-wire delta (phase count 4) has no C phase voltage, so C is derived from the CA line
    // voltage: 240 V over root 3 is about 138.6 V, sent as 1386 tenths.
    const double c = phaseCount == 4 ? n.voltsPP[2] / std::sqrt(3.0) : n.volts[2];
    return {integer(n.volts[0] * 10.0), integer(n.volts[1] * 10.0), integer(c * 10.0),
            integer(n.temperature), QString::number(interruptions)};
}

}  // namespace sim
