#pragma once

// Small trend files for the loader's tests, written with the record layouts
// the download writes.

#include "recordfiles.h"
#include "textfile.h"

#include <QDate>
#include <QDir>
#include <QStringList>
#include <functional>

namespace trendfixture {

// The values of record k of a day, as the unit gives them (ten times the
// value the file holds).
using Values = std::function<records::TrendValues(int k)>;

// Phase voltages 120.0 + k/10, 121.0 + k/10, 122.0 + k/10; currents 10; the rest 0.
inline records::TrendValues level(int k)
{
    records::TrendValues v{};
    for (int p = 0; p < 3; ++p) {
        v[3 + p] = 1200 + 10 * p + k;
        v[6 + 2 * p] = 100;
    }
    return v;
}

// Writes "H" + YYMMDD + ".dat" with `records` record lines.
inline void writeDay(const QString &folder, const QDate &day, int intervalMinutes, int records,
                     const Values &values = level, int configCode = 2, const QString &location = QStringLiteral("Plant 2"))
{
    QStringList lines{location, records::headerTripleLine(configCode, intervalMinutes), QString()};
    for (int k = 0; k < records; ++k) lines << records::trendRecordLine(values(k));
    conv::writeTextFile(QDir(folder).filePath(records::trendFileName(day)), lines);
}

}  // namespace trendfixture
