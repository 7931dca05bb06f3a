/*
 * Builds PostgreSQL binary COPY data in a byte string. The constructor writes the header and
 * encodes the fields shared by every row once; beginRow writes a row's field count and those
 * shared fields, each add function appends one field, and finish writes the trailer. Integers go
 * out big-endian through put, and each field is a 32-bit length followed by its bytes.
 */
#include "copyrows.h"

#include <QtEndian>
#include <bit>
#include <cstdint>

namespace collect {

namespace {

// The server counts from 2000-01-01 00:00 UTC: timestamps in microseconds,
// dates in days.
constexpr qint64 kServerEpochMSecs = 946684800000;
const QDate kServerEpochDate(2000, 1, 1);

// Writes the value's bytes in network order, with no length before them.
template <typename Bytes, typename T> void put(Bytes &bytes, T value)
{
    const T big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char *>(&big), sizeof big);
}

// A field of fixed size: its length, then its value.
template <typename T, typename Bytes> void putField(Bytes &bytes, T value)
{
    put(bytes, static_cast<std::int32_t>(sizeof value));
    put(bytes, value);
}

}  // namespace

CopyRows::CopyRows(const QList<QByteArray> &rowStart) : m_rowStartFields(static_cast<int>(rowStart.size()))
{
    // The fixed signature that binary COPY data begins with; the explicit count of 11 includes its
    // final zero byte.
    m_bytes.append("PGCOPY\n\377\r\n\0", 11);
    put(m_bytes, std::int32_t{0});  // flags
    put(m_bytes, std::int32_t{0});  // header extension length
    // The shared fields are already encoded, so their bytes are copied as they are.
    for (const QByteArray &field : rowStart) m_rowStart.append(field.constData(), std::size_t(field.size()));
}

void CopyRows::beginRow(int fields)
{
    // With three shared fields, beginRow(4) writes 7, and the caller must then add exactly four
    // fields.
    put(m_bytes, static_cast<std::int16_t>(m_rowStartFields + fields));
    m_bytes += m_rowStart;
}

// The double's bits go out as a 64-bit integer, so they are byte-swapped without any conversion;
// the field is 8 bytes.
void CopyRows::addFloat8(double value) { putField<std::uint64_t>(m_bytes, std::bit_cast<std::uint64_t>(value)); }

void CopyRows::addTimestamp(std::optional<qint64> msecsSinceEpoch)
{
    // A length of -1 with no bytes is COPY's NULL. Otherwise 946684801000 ms, one second after the
    // server's epoch, becomes 1000000 microseconds.
    if (!msecsSinceEpoch)
        put(m_bytes, std::int32_t{-1});
    else
        putField<std::int64_t>(m_bytes, (*msecsSinceEpoch - kServerEpochMSecs) * 1000);
}

void CopyRows::addText(const QString &text)
{
    const QByteArray field = copyText(text);
    m_bytes.append(field.constData(), std::size_t(field.size()));
}

void CopyRows::finish() { put(m_bytes, std::int16_t{-1}); }

QByteArray copyText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray field;
    put(field, static_cast<std::int32_t>(utf8.size()));
    return field + utf8;
}

QByteArray copyInt16(qint16 value)
{
    QByteArray field;
    putField<std::int16_t>(field, value);
    return field;
}

QByteArray copyDate(const QDate &date)
{
    QByteArray field;
    // 2000-01-31 becomes 30, and dates before 2000 give negative counts.
    putField<std::int32_t>(field, static_cast<std::int32_t>(kServerEpochDate.daysTo(date)));
    return field;
}

}  // namespace collect
