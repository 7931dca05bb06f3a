#include "copyrows.h"

#include <QtEndian>
#include <bit>
#include <cstdint>
#include <utility>

namespace collect {

namespace {

// The server counts timestamps in microseconds from 2000-01-01 00:00 UTC.
constexpr qint64 kServerEpochMSecs = 946684800000;

}  // namespace

CopyRows::CopyRows()
{
    m_bytes.append("PGCOPY\n\377\r\n\0", 11);
    put<std::int32_t>(0);  // flags
    put<std::int32_t>(0);  // header extension length
}

template <typename T> void CopyRows::put(T value)
{
    const T big = qToBigEndian(value);
    m_bytes.append(reinterpret_cast<const char *>(&big), sizeof big);
}

void CopyRows::beginRow(int fields) { put<std::int16_t>(static_cast<std::int16_t>(fields)); }

void CopyRows::addFloat8(double value)
{
    put<std::int32_t>(8);
    put<std::uint64_t>(std::bit_cast<std::uint64_t>(value));
}

void CopyRows::addTimestamp(std::optional<qint64> msecsSinceEpoch)
{
    if (!msecsSinceEpoch) {
        put<std::int32_t>(-1);
        return;
    }
    put<std::int32_t>(8);
    put<std::int64_t>((*msecsSinceEpoch - kServerEpochMSecs) * 1000);
}

void CopyRows::addText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    put<std::int32_t>(static_cast<std::int32_t>(utf8.size()));
    m_bytes.append(utf8);
}

void CopyRows::finish() { put<std::int16_t>(-1); }

QByteArray CopyRows::take() { return std::exchange(m_bytes, {}); }

}  // namespace collect
