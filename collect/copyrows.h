#pragma once

// Rows in PostgreSQL's binary COPY format, which the server stores without
// parsing a number text: a header, per row a field count and each field's
// length and bytes (big-endian), and a trailer.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <string>
#include <string_view>

namespace collect {

class CopyRows {
public:
    // `rowStart` holds fields that begin every row (the unit, location and
    // configuration of one export), each encoded once by a copy... function.
    explicit CopyRows(const QList<QByteArray> &rowStart = {});

    // A row of the row start's fields and `fields` more.
    void beginRow(int fields);
    void addFloat8(double value);
    // Milliseconds since 1970-01-01 00:00 UTC; nothing is NULL.
    void addTimestamp(std::optional<qint64> msecsSinceEpoch);
    void addText(const QString &text);
    void finish();  // the trailer, after the last row

    // The bytes added since the last clear(); clear() keeps the room they
    // took for the rows that follow.
    std::string_view bytes() const { return m_bytes; }
    void clear() { m_bytes.clear(); }

private:
    std::string m_bytes;
    std::string m_rowStart;
    int m_rowStartFields = 0;
};

// One field, encoded: texts in UTF-8 (the session's encoding).
QByteArray copyText(const QString &text);
QByteArray copyInt16(qint16 value);
QByteArray copyDate(const QDate &date);

}  // namespace collect
