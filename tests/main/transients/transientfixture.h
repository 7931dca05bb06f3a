#pragma once

// Transient captures made by the download's own writer from chosen frames.

#include "download/transientcapture.h"

#include <QByteArray>
#include <QDateTime>
#include <array>

namespace transientfixture {

// Words of one frame: voltage and current of A, B, C.
using Frame = std::array<int, 6>;

inline QByteArray frames(std::initializer_list<Frame> list)
{
    QByteArray bytes;
    for (const Frame &f : list)
        for (int word : f) {
            bytes.append(char(word >> 8));
            bytes.append(char(word & 0xFF));
        }
    return bytes;
}

inline download::TransientSetup setup(int configCode = 2)
{
    download::TransientSetup s;
    s.configCode = configCode;  // no reference voltages: the first cycle keeps its scale
    s.ctRatio = 60;
    s.currentRange = 100;
    s.currentScale = 100;
    return s;
}

inline const QDateTime kStart(QDate(2010, 3, 7), QTime(14, 5, 9));

// A first frame that only calibrates, then cycles whose voltage words rise.
inline QString sagCapture(int cycles)
{
    QByteArray bytes = frames({{50000, 100, 50000, 100, 50000, 100}});
    for (int n = 0; n < cycles; ++n) {
        const int v = n % 10 < 5 ? 47000 : 20000;
        bytes += frames({{v, 10000, v + 500, 9000, v - 500, 8000}});
    }
    return download::transientFileText(setup(), QStringLiteral("Plant 2"), kStart, bytes);
}

}  // namespace transientfixture
