/*
 * Reads one of the unit's numeric tables through ComHandler::fQuery and judges the reply. readOnce
 * classifies a single reading, and fDamagedTableLine checks each line against a TableShape.
 * fReadTable asks a second time and compares the two readings line by line.
 */
#include "replytables.h"

#include "link/ComHandler.h"

#include "dayserial.h"
#include "eventwait.h"
#include "numbertext.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <array>
#include <cmath>

namespace download {

namespace {

// The number a field holds, when it holds a number and nothing else.
std::optional<double> numberIn(QStringView item)
{
    const QByteArray text = item.trimmed().toLatin1();
    const conv::NumberPrefix n = conv::numberPrefix(std::string_view(text.constData(), text.size()));
    // The whole trimmed field must be the number: "12" passes, but "12x" fails because the number
    // it starts with stops before the x.
    if (!n.found || n.consumed != static_cast<std::size_t>(text.size())) return std::nullopt;
    return n.value;
}

// Year (two digits), month, day, hour, minute, second: whole numbers, none above 99.
bool isStamp(const QList<QStringView> &fields)
{
    std::array<int, 6> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto number = numberIn(fields[static_cast<qsizetype>(i)]);
        // Each of the six must be a whole number no more than 99 in size. An hour of 44 passes
        // here and is refused by QTime::isValid below.
        if (!number || *number != std::trunc(*number) || std::fabs(*number) > 99) return false;
        v[i] = static_cast<int>(*number);
    }
    // A negative year is refused; fullYear widens the two-digit year before the date is checked.
    return v[0] >= 0 && QDate::isValid(conv::fullYear(v[0]), v[1], v[2]) &&
           QTime::isValid(v[3], v[4], v[5]);
}

bool fitsShape(const QString &line, const TableShape &shape)
{
    const QList<QStringView> items = QStringView(line).split(QLatin1Char(','));
    // The field count is checked first, so mid always yields six fields: 1 + 6 = 7 for min/max and
    // 7 + 6 = 13 for interruptions.
    return items.size() == shape.fields &&
           std::all_of(items.begin(), items.end(), [](QStringView item) { return numberIn(item).has_value(); }) &&
           isStamp(items.mid(shape.stampField, 6));
}

// One reading; Whole when it came whole and fits the shape.
TableReading readOnce(ComHandler::Link &link, const QString &command, const TableShape &shape)
{
    TableReading r;
    bool answered = false;
    bool ended = false;
    r.count = ComHandler::fQuery(link, command, shape.lines, r.lines, &answered, &ended);
    // The checks go in order: no answer, then cut off, then a line that misfits. Only a reading
    // that passes all three is Whole.
    if (!answered)
        r.outcome = TableReading::Outcome::Unanswered;
    else if (!ended)
        r.outcome = TableReading::Outcome::CutOff;
    else if (const auto line = fDamagedTableLine(r.lines, r.count, shape)) {
        r.outcome = TableReading::Outcome::Damaged;
        r.line = *line;
    } else
        r.outcome = TableReading::Outcome::Whole;
    return r;
}

}  // namespace

std::optional<int> fDamagedTableLine(const QStringList &lines, int count, const TableShape &shape)
{
    for (int i = 0; i < count && i < lines.size(); ++i)
        if (!fitsShape(lines[i], shape)) return i + 1;
    return std::nullopt;
}

TableReading fReadTable(ComHandler::Link &link, const QString &command, const TableShape &shape)
{
    TableReading first = readOnce(link, command, shape);
    // Any outcome other than Whole is returned as it is, without a second reading.
    if (first.outcome != TableReading::Outcome::Whole || platform::programEnding()) return first;
    TableReading second = readOnce(link, command, shape);
    if (second.outcome != TableReading::Outcome::Whole) return second;
    const QStringList a = first.lines.mid(0, first.count);
    const QStringList b = second.lines.mid(0, second.count);
    // Only the first `count` lines of each reading are compared.
    if (a == b) return first;
    const auto parted = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    first.outcome = TableReading::Outcome::Differed;
    first.line = static_cast<int>(std::distance(a.begin(), parted.first)) + 1;
    return first;
}

}  // namespace download
