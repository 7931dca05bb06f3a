#pragma once

// The whole min/max reply of a unit (5 groups of 3 channels, a maximum and a
// minimum line each), written over the one-line table of downloadfixture so
// that an export finds every value: group g, phase p has the maximum 130.0 +
// g + p / 10 V at 03/07/10 g:p:00 and the minimum 110.0 + g + p / 10 V a
// second later.

#include "downloadfixture.h"
#include "recordfiles.h"
#include "textfile.h"

#include <QStringList>

namespace fullminmax {

inline QStringList replyLines()
{
    QStringList lines;
    for (int g = 0; g < 5; ++g)
        for (int p = 0; p < 3; ++p)
            for (const int base : {1300, 1100})
                lines << QStringLiteral("%1,10,3,7,%2,%3,%4").arg(base + 10 * g + p).arg(g).arg(p).arg(base == 1300 ? 0 : 1);
    return lines;
}

inline bool write(const downloadfixture::Download &d)
{
    const QString path = d.svdata + d.unitId + QLatin1Char('/') + records::minMaxFileName(d.downloadDate());
    return conv::writeTextFile(path, QStringList{d.location, QStringLiteral(" %1 ").arg(d.configCode),
                                                 records::fDate(d.downloadDate(), false)} + replyLines());
}

}  // namespace fullminmax
