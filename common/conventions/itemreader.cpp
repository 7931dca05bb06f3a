/*
 * Walks a Latin-1 byte buffer with one cursor, m_pos, and a line count, m_line, that each
 * successful read moves forward together. fromFile loads a whole file into that buffer first.
 * nextItem cuts the raw item at the cursor and steps over its separator, and readText and
 * readNumber build on it. readNumbers tries the faster readPlainNumber first and falls back to
 * readNumber on the same item. A failing read stores its reason and the current line in m_error
 * through fail. readLine takes whatever remains of the current line, commas and quotes included.
 */
#include "itemreader.h"

#include "numbertext.h"

#include <QFile>
#include <QFileInfo>

namespace conv {

namespace {
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

ItemReader::ItemReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

std::optional<ItemReader> ItemReader::fromFile(const QString &path)
{
    // Only a regular file: a FIFO or device that carries a record file's name
    // would block the read until something writes to it, and a folder holds
    // no items.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return ItemReader(file.readAll());
}

// Looks ahead with a local copy of the cursor, so a file that ends in blank lines or trailing
// spaces counts as ended without any read being spent.
bool ItemReader::atEnd() const
{
    std::size_t pos = m_pos;
    const auto size = static_cast<std::size_t>(m_bytes.size());
    while (pos < size && (m_bytes[pos] == ' ' || m_bytes[pos] == '\t' || isLineEnd(m_bytes[pos]))) ++pos;
    return pos >= size;
}

// Counts one line whichever of CR LF, CR or LF is found, so a CR LF pair is never counted twice.
void ItemReader::skipLineEnd()
{
    const auto size = static_cast<std::size_t>(m_bytes.size());
    if (m_pos < size && m_bytes[m_pos] == '\r') ++m_pos;
    if (m_pos < size && m_bytes[m_pos] == '\n') ++m_pos;
    ++m_line;
}

// Always returns false, so callers can write return fail(...). The message keeps m_line as it is
// at the moment of failure.
bool ItemReader::fail(const QString &why)
{
    m_error = QStringLiteral("line %1: %2").arg(m_line).arg(why);
    return false;
}

// Leaves m_pos just past the item's separator: past a comma, or past the line end with m_line
// counted, so the next call starts on the next item. A quoted item may not cross a line end. For
// "ab"x,5 the item is ab and the x is dropped; for an unquoted item "  12  ," the item is 12.
bool ItemReader::nextItem(std::string_view &item, bool &quoted)
{
    const char *data = m_bytes.constData();
    const auto size = static_cast<std::size_t>(m_bytes.size());
    // Blank lines between items are not items.
    while (m_pos < size && (data[m_pos] == ' ' || data[m_pos] == '\t' || isLineEnd(data[m_pos]))) {
        if (isLineEnd(data[m_pos]))
            skipLineEnd();
        else
            ++m_pos;
    }
    if (m_pos >= size) return fail(QStringLiteral("unexpected end of file"));

    std::size_t start = m_pos;
    quoted = data[m_pos] == '"';
    std::size_t end;
    if (quoted) {
        ++start;
        end = start;
        while (end < size && data[end] != '"' && !isLineEnd(data[end])) ++end;
        // The cursor is not moved on this failure, so it stays on the opening quote.
        if (end >= size || data[end] != '"') return fail(QStringLiteral("unterminated quoted item"));
        m_pos = end + 1;
        while (m_pos < size && data[m_pos] != ',' && !isLineEnd(data[m_pos])) ++m_pos;
    } else {
        end = start;
        while (end < size && data[end] != ',' && !isLineEnd(data[end])) ++end;
        m_pos = end;
        while (end > start && (data[end - 1] == ' ' || data[end - 1] == '\t')) --end;
    }
    item = std::string_view(data + start, end - start);
    // At the very end of the text there is no separator to step over; endedByText detects that
    // case afterwards.
    if (m_pos < size) {
        if (data[m_pos] == ',')
            ++m_pos;
        else
            skipLineEnd();
    }
    return true;
}

std::optional<QString> ItemReader::readText()
{
    std::string_view item;
    bool quoted = false;
    if (!nextItem(item, quoted)) return std::nullopt;
    return QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size()));
}

std::optional<double> ItemReader::readNumber()
{
    std::string_view item;
    bool quoted = false;
    if (!nextItem(item, quoted)) return std::nullopt;
    NumberPrefix number = numberPrefix(item);
    // The item has no leading blanks left, so consumed must equal its whole length. "12x" gives
    // consumed 2 of 3 and is refused, and so is an empty item, which holds no number.
    if (quoted || !number.found || number.consumed != item.size()) {
        fail(QStringLiteral("\"%1\" is not a number").arg(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size()))));
        return std::nullopt;
    }
    // This is checked only after the number is taken. Text ending in "12.5" with no line end may
    // be the first part of 12.57, so the read fails.
    if (endedByText()) {
        fail(QStringLiteral("the last number is cut short"));
        return std::nullopt;
    }
    return number.value;
}

bool ItemReader::endedByText() const
{
    const auto size = static_cast<std::size_t>(m_bytes.size());
    if (m_pos < size || size == 0) return false;
    const char last = m_bytes[size - 1];
    return last != ',' && !isLineEnd(last);
}

// Works on a local cursor and line count and commits them only at the end. A false return
// therefore leaves the reader untouched, and readNumber can read the same item again and give the
// proper error. For "  3.5 ," it takes 3.5 and the comma; for "3.5e2," it stops at the e and
// returns false.
bool ItemReader::readPlainNumber(double &value)
{
    const char *data = m_bytes.constData();
    const auto size = static_cast<std::size_t>(m_bytes.size());
    std::size_t pos = m_pos;
    int lines = 0;
    while (pos < size && (data[pos] == ' ' || data[pos] == '\t' || isLineEnd(data[pos]))) {
        if (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n') ++pos;
        if (isLineEnd(data[pos])) ++lines;
        ++pos;
    }
    const std::size_t length = plainDecimal(std::string_view(data + pos, size - pos), value);
    if (length == 0) return false;
    pos += length;
    while (pos < size && (data[pos] == ' ' || data[pos] == '\t')) ++pos;
    if (pos >= size) return false;  // cut short: readNumber says so
    if (data[pos] == ',') {
        ++pos;
    } else if (isLineEnd(data[pos])) {
        if (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n') ++pos;
        ++pos;
        ++lines;
    } else {
        return false;
    }
    m_pos = pos;
    m_line += lines;
    return true;
}

bool ItemReader::readNumbers(std::span<double> values)
{
    for (double &value : values) {
        if (readPlainNumber(value)) continue;
        const auto number = readNumber();
        if (!number) return false;
        value = *number;
    }
    return true;
}

// Starts at the cursor, not at the start of the line: after an item that ended in a comma it gives
// the rest of that line. At a line end it gives an empty text and moves on to the next line.
std::optional<QString> ItemReader::readLine()
{
    const char *data = m_bytes.constData();
    const auto size = static_cast<std::size_t>(m_bytes.size());
    if (m_pos >= size) {
        fail(QStringLiteral("unexpected end of file"));
        return std::nullopt;
    }
    std::size_t start = m_pos;
    while (m_pos < size && !isLineEnd(data[m_pos])) ++m_pos;
    QString line = QString::fromLatin1(data + start, static_cast<qsizetype>(m_pos - start));
    if (m_pos < size) skipLineEnd();
    return line;
}

}  // namespace conv
