/*
 * Reads a transient capture's CSV text: six "key, value" header lines, a fixed column line, one
 * line per cycle with its number and six RMS values, and a last line holding only the next cycle
 * number. Every header value is checked, including against the unit's services and current ranges,
 * before any field is filled, so a refused text yields only a reason. readTransientFile adds the
 * open and size checks.
 */
#include "transients/transientfile.h"

#include "config/currentinputs.h"
#include "dayserial.h"
#include "download/transientcapture.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace transients {

namespace {

// These are the six key lines plus the column line.
constexpr int kHeaderLines = 7;
const QString kColumns = QStringLiteral("Cycle,Voltage A,Current A,Voltage B,Current B,Voltage C,Current C");

std::optional<TransientFile> refuse(QString *problem, const QString &why)
{
    // The reason is optional; callers that pass null get only the empty result.
    if (problem) *problem = why;
    return std::nullopt;
}

// The text after "<key>, " on a header line; nothing when the line has another key.
std::optional<QString> headerValue(const QString &line, const QString &key)
{
    const QString lead = key + QStringLiteral(", ");
    if (!line.startsWith(lead)) return std::nullopt;
    return line.mid(lead.size());
}

bool isServiceName(const QString &name)
{
    // Service names are those that download::fConfigName gives for codes 0 to 8.
    for (int code = 0; code <= 8; ++code)
        if (download::fConfigName(code) == name) return true;
    return false;
}

std::optional<int> currentRange(const QString &value)
{
    // The regex allows up to four digits, and fIsRangeAsSet must then accept the number, so "0-200
    // Amps" passes only when fIsRangeAsSet(200) holds.
    static const QRegularExpression form(QStringLiteral("^0-(\\d{1,4}) Amps$"));
    const auto m = form.match(value);
    if (!m.hasMatch()) return std::nullopt;
    const int amps = m.captured(1).toInt();
    if (!config::fIsRangeAsSet(amps)) return std::nullopt;
    return amps;
}

std::optional<QDateTime> startOf(const QString &date, const QString &time)
{
    static const QRegularExpression dateForm(QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d\\d)$"));
    static const QRegularExpression timeForm(QStringLiteral("^(\\d\\d):(\\d\\d):(\\d\\d)$"));
    const auto d = dateForm.match(date);
    const auto t = timeForm.match(time);
    if (!d.hasMatch() || !t.hasMatch()) return std::nullopt;
    // Dates are MM-dd-yy, with the year widened by conv::fullYear; a day such as 02-30 fails
    // isValid and refuses the text.
    const QDate day(conv::fullYear(d.captured(3).toInt()), d.captured(1).toInt(), d.captured(2).toInt());
    const QTime clock(t.captured(1).toInt(), t.captured(2).toInt(), t.captured(3).toInt());
    if (!day.isValid() || !clock.isValid()) return std::nullopt;
    return QDateTime(day, clock);
}

}  // namespace

std::optional<TransientFile> parseTransientText(const QString &text, QString *problem)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n"));
    // Splitting on CRLF or LF accepts text with either line ending.
    const QStringList lines = text.split(lineEnd);
    if (lines.size() < kHeaderLines) return refuse(problem, QStringLiteral("it has fewer than 7 header lines"));

    TransientFile file;
    const auto location = headerValue(lines[0], QStringLiteral("Location"));
    const auto service = headerValue(lines[1], QStringLiteral("Config"));
    const auto current = headerValue(lines[2], QStringLiteral("Current"));
    const auto ratio = headerValue(lines[3], QStringLiteral("CT Ratio"));
    const auto date = headerValue(lines[4], QStringLiteral("Date"));
    const auto time = headerValue(lines[5], QStringLiteral("Time"));
    if (!location || !service || !current || !ratio || !date || !time || lines[6] != kColumns)
        return refuse(problem, QStringLiteral("its header lines are not those of a transient capture"));
    if (!isServiceName(*service)) return refuse(problem, QStringLiteral("the service \"%1\" is not one the unit has").arg(*service));
    const auto range = currentRange(*current);
    if (!range) return refuse(problem, QStringLiteral("the current range \"%1\" is not one the unit has").arg(*current));
    static const QRegularExpression ratioForm(QStringLiteral("^(-?\\d{1,10}):1$"));
    const auto ratioMatch = ratioForm.match(*ratio);
    if (!ratioMatch.hasMatch()) return refuse(problem, QStringLiteral("the CT ratio \"%1\" is not a ratio").arg(*ratio));
    const auto start = startOf(*date, *time);
    if (!start) return refuse(problem, QStringLiteral("its date and time are not a date and a time"));
    file.location = *location;
    file.service = *service;
    file.currentRange = *range;
    file.ctRatio = ratioMatch.captured(1).toInt();
    file.start = *start;

    static const QRegularExpression cycleForm(QStringLiteral(
        "^ (\\d{1,9}) ,(\\d{1,5}\\.\\d),(\\d{1,5}\\.\\d),(\\d{1,5}\\.\\d),(\\d{1,5}\\.\\d),(\\d{1,5}\\.\\d),(\\d{1,5}\\.\\d)$"));
    static const QRegularExpression nextForm(QStringLiteral("^ (\\d{1,9}) $"));
    // For three cycles, the lines after the header are " 0 ,…", " 1 ,…", " 2 ,…" and then " 3 ".
    // Each number must equal its position, so a gap, a repeat or a trailing blank line after " 3 "
    // refuses the text.
    const qsizetype cycleLines = lines.size() - kHeaderLines;
    for (qsizetype i = 0; i < cycleLines; ++i) {
        const QString &line = lines[kHeaderLines + i];
        const bool last = i == cycleLines - 1;
        // Exactly one empty line after the header (a final newline) means no cycles; seven lines
        // alone also give none, since the loop does not run.
        if (last && line.isEmpty() && i == 0) break;  // a capture without frames
        const auto m = (last ? nextForm : cycleForm).match(line);
        // The reported line number counts from 1.
        if (!m.hasMatch() || m.captured(1).toLongLong() != i)
            return refuse(problem, QStringLiteral("line %1 is not cycle %2").arg(kHeaderLines + i + 1).arg(i));
        if (last) break;
        TransientCycle cycle;
        for (int c = 0; c < kChannels; ++c) cycle.rms[c] = m.captured(2 + c).toDouble();
        file.cycles.push_back(cycle);
    }
    return file;
}

std::optional<TransientFile> readTransientFile(const QString &path, QString *problem)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return refuse(problem, QStringLiteral("it cannot be opened"));
    // The size is checked before readAll, so an oversized file is never loaded whole.
    if (in.size() > kMaxTransientFileBytes) return refuse(problem, QStringLiteral("it is larger than any capture"));
    // Latin-1 maps every byte to a character, so decoding cannot fail and the parser alone judges
    // the text.
    return parseTransientText(QString::fromLatin1(in.readAll()), problem);
}

}  // namespace transients
