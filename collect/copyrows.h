#pragma once

// Rows in PostgreSQL's binary COPY format, which the server stores without
// parsing a number text: a header, per row a field count and each field's
// length and bytes (big-endian), and a trailer.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace collect {

class CopyRows {
public:
    CopyRows();  // begins with the header

    void beginRow(int fields);
    void addFloat8(double value);
    // Milliseconds since 1970-01-01 00:00 UTC; nothing is NULL.
    void addTimestamp(std::optional<qint64> msecsSinceEpoch);
    void addText(const QString &text);  // UTF-8, the session's encoding
    void finish();                      // the trailer, after the last row

    qsizetype size() const { return m_bytes.size(); }
    // The bytes added since the last take.
    QByteArray take();

private:
    template <typename T> void put(T value);

    QByteArray m_bytes;
};

}  // namespace collect
