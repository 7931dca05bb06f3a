/*
 * Turns a harmonics capture or a transient file into a ComtradeRecord: six channels of integer
 * samples, each with a scale factor. captureRecord scales the capture's raw fields by the voltage
 * or current scale. transientRecord stores each cycle's rms in tenths, one sample per cycle.
 * comtradeTexts builds the COMTRADE configuration and ASCII data lines from the record alone, and
 * writeComtrade writes the .cfg and then the .dat under one base path.
 */
#include "transients/comtrade.h"

#include "harmonics/harmonicanalysis.h"
#include "dayserial.h"
#include "textfile.h"

#include <QLocale>
#include <algorithm>

#include <cmath>

namespace transients {

namespace {

// A field of the configuration file: the commas separate fields, so a comma
// in a name becomes a blank.
QString field(QString text)
{
    // Carriage returns and line feeds also become blanks, so each configuration record stays on
    // its own line.
    return text.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString number(double value)
{
    // The shortest text that reads back as the same double, so 0.1 is written as "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// dd/mm/yyyy,hh:mm:ss.ssssss
QString stamp(const QDateTime &when)
{
    // Milliseconds are written as six-digit microseconds: 250 ms gives ".250000".
    return when.toString(QStringLiteral("dd/MM/yyyy,HH:mm:ss")) +
           QStringLiteral(".%1").arg(qint64(when.time().msec()) * 1000, 6, 10, QLatin1Char('0'));
}

ComtradeChannel channel(int index, const QString &units, double a)
{
    static const char *const names[kChannels] = {"Voltage A", "Current A", "Voltage B",
                                                 "Current B", "Voltage C", "Current C"};
    ComtradeChannel c;
    c.id = QString::fromLatin1(names[index]);
    // The phase letter is 'A' offset by phaseOfChannel's index for the channel.
    c.phase = QString(QChar(u'A' + phaseOfChannel(index)));
    c.units = units;
    c.a = a;
    return c;
}

}  // namespace

ComtradeRecord captureRecord(const harmonics::CaptureFile &capture, const QString &unit)
{
    using namespace harmonics;
    ComtradeRecord record;
    record.station = capture.header.location;
    record.device = unit;
    record.lineFrequency = kLineFrequency;
    record.sampleRate = kLineFrequency * kCaptureSamples;
    // The header's date is month, day and two-digit year. Only the year's last two digits go to
    // conv::fullYear.
    const QDate date = QDate::fromString(capture.header.date, QStringLiteral("MM-dd-yy"));
    record.start = QDateTime(QDate(conv::fullYear(date.year() % 100), date.month(), date.day()),
                             QTime::fromString(capture.header.time, QStringLiteral("HH:mm:ss")));
    // The analysis' rms basis is the root of the sum of the 128 squares, so a
    // sample itself is worth the scale times the root of 128.
    const double root = std::sqrt(double(kCaptureSamples));
    // A ctRatio of zero is taken as 1, so the current scale never becomes zero.
    const int ct = capture.header.ctRatio == 0 ? 1 : capture.header.ctRatio;
    for (int c = 0; c < kChannels; ++c) {
        const QChar phase(u'A' + phaseOfChannel(c));
        // A voltage channel uses the service's scale for its phase times root 128, about 11.31. A
        // current channel uses root 128 times ten times the CT ratio, over the range's divisor.
        const double a = isVoltageChannel(c) ? voltageScale(capture.header.serviceType, phase) * root
                                             : root * 10.0 * ct / currentRangeDivisor(capture.header.currentRange);
        ComtradeChannel ch = channel(c, isVoltageChannel(c) ? QStringLiteral("V") : QStringLiteral("A"), a);
        // Each channel's field starts three characters after the previous one: 1, 4, 7, 10, 13 and
        // 16.
        const int position = 1 + 3 * c;
        // A field that does not decode is written as 0, so every channel keeps one sample per
        // capture line.
        for (const QString &line : capture.samples) ch.samples.push_back(fDecodeField(line, position).value_or(0));
        record.channels.push_back(ch);
    }
    return record;
}

ComtradeRecord transientRecord(const TransientFile &capture, const QString &unit)
{
    ComtradeRecord record;
    record.station = capture.location;
    record.device = unit;
    record.lineFrequency = kLineFrequency;
    // There is one rms value per cycle, so the sample rate equals the line frequency.
    record.sampleRate = kLineFrequency;
    record.start = capture.start;
    for (int c = 0; c < kChannels; ++c) {
        ComtradeChannel ch = channel(c, isVoltageChannel(c) ? QStringLiteral("V") : QStringLiteral("A"), 0.1);
        // The rms is stored in tenths: 120.46 becomes 1205, and the channel's factor of 0.1 scales
        // it back.
        for (const TransientCycle &cycle : capture.cycles) ch.samples.push_back(int(std::lround(cycle.rms[c] * 10)));
        record.channels.push_back(ch);
    }
    return record;
}

ComtradeTexts comtradeTexts(const ComtradeRecord &record)
{
    ComtradeTexts texts;
    // The first channel's sample count sets the count for the configuration and for the data rows.
    // A record without channels gives no rows.
    const qsizetype count = record.channels.isEmpty() ? 0 : record.channels.first().samples.size();
    texts.cfg << QStringLiteral("%1,%2,1999").arg(field(record.station), field(record.device));
    // Total, analog and digital channel counts: six channels give "6,6A,0D".
    texts.cfg << QStringLiteral("%1,%1A,0D").arg(record.channels.size());
    for (qsizetype i = 0; i < record.channels.size(); ++i) {
        const ComtradeChannel &c = record.channels[i];
        int low = 0, high = 0;
        // An empty channel gives 0 for both its lowest and highest sample.
        if (!c.samples.isEmpty()) {
            low = *std::min_element(c.samples.begin(), c.samples.end());
            high = *std::max_element(c.samples.begin(), c.samples.end());
        }
        texts.cfg << QStringLiteral("%1,%2,%3,,%4,%5,%6,0,%7,%8,%9,%10,P")
                         .arg(i + 1)
                         .arg(field(c.id), field(c.phase), field(c.units), number(c.a), number(c.b))
                         .arg(low)
                         .arg(high)
                         .arg(number(c.primary), number(c.secondary));
    }
    texts.cfg << number(record.lineFrequency);
    // One sample rate follows, then the rate with the last sample number. After that come the
    // start and trigger times, both the record's start, then the ASCII file type and a time
    // multiplier of 1.
    texts.cfg << QStringLiteral("1");
    texts.cfg << QStringLiteral("%1,%2").arg(number(record.sampleRate)).arg(count);
    texts.cfg << stamp(record.start);
    texts.cfg << stamp(record.start);
    texts.cfg << QStringLiteral("ASCII");
    texts.cfg << QStringLiteral("1");

    for (qsizetype n = 0; n < count; ++n) {
        // A row holds the sample number from 1, then the time in microseconds, n times a million
        // over the rate. At a rate of 7680, n = 1 gives 130.
        QString line = QStringLiteral("%1,%2").arg(n + 1).arg(std::llround(double(n) * 1e6 / record.sampleRate));
        for (const ComtradeChannel &c : record.channels) line += QLatin1Char(',') + QString::number(c.samples[n]);
        texts.dat << line;
    }
    return texts;
}

bool writeComtrade(const QString &basePath, const ComtradeRecord &record, QString *error)
{
    const ComtradeTexts texts = comtradeTexts(record);
    // If the .cfg write fails, && skips the .dat write, and error holds what the .cfg write set.
    return conv::writeTextFile(basePath + QStringLiteral(".cfg"), texts.cfg, error) &&
           conv::writeTextFile(basePath + QStringLiteral(".dat"), texts.dat, error);
}

}  // namespace transients
