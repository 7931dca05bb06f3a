#pragma once

// Whole downloads for the chart program's tests and benchmark, written by the
// main program's record writer from records as the unit sends them: a
// summary, a trend file per day, the min/max and the interruption file.
// Voltages swing around 120 V once a day, currents around 20 A, the load
// lags by 20 degrees.

#include "download/recordwriter.h"
#include "recordfiles.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>
#include <cmath>
#include <numbers>

namespace downloadfixture {

struct Download {
    QString svdata;  // ends in "/"
    QString unitId = QStringLiteral("20417");
    QString location = QStringLiteral("Plant 2");
    QDate firstDay{2010, 3, 5};
    int days = 2;
    int intervalMinutes = 15;
    int configCode = 2;
    // Phases the unit measures: 3; 2, A and B with the pair AB; 1, A alone.
    // What it does not measure its records hold as 0.
    int phases = 3;
    // Records per day; below a full day the last day is cut short there.
    int lastDayRecords = -1;
    // Interruption records as the unit sends them (13 numbers each).
    QStringList blinks;
    // False: the unit did not answer "mm" (or "bk"), so no such file is
    // written and the summary lists none.
    bool withMinMaxFile = true;
    bool withBlinkFile = true;
    QDate downloadDate() const { return firstDay.addDays(days); }
};

// The benchmarks' load: one-minute records from 1 March 2010, with an
// interruption and a power outage among them.
inline Download benchmarkDownload(const QString &svdata, int days)
{
    Download download;
    download.svdata = svdata;
    download.firstDay = QDate(2010, 3, 1);
    download.days = days;
    download.intervalMinutes = 1;
    download.blinks = {QStringLiteral("60,61,62,70,71,72,30,10,3,2,6,7,30"),
                       QStringLiteral("50,51,52,70,71,72,1005,10,3,6,18,0,5")};
    return download;
}

// One record of 25 words as the unit sends it (firmware from 3.1 on): three
// phase-to-phase voltages, three voltages, real and reactive power per phase,
// neutral current, minima and maxima; tenths of units. Phase A is 120 V and
// 20 A at midnight, each further phase 1 V and 2 A more.
inline QString unitRecord(double dayFraction, int phases = 3)
{
    const double swing = std::sin(2 * std::numbers::pi * dayFraction);
    int words[records::kTrendValues] = {};
    const int pairs = phases == 3 ? 3 : phases - 1;
    for (int p = 0; p < 3; ++p) {
        const double volts = 120 + 3 * swing + p;
        if (p < pairs) {
            words[p] = static_cast<int>(std::lround(volts * std::sqrt(3.0) * 10));
            words[19 + 2 * p] = words[p] + 30;
            words[20 + 2 * p] = words[p] - 30;
        }
        if (p >= phases) continue;
        const double amps = 20 + 8 * swing + 2 * p;
        // The apparent power the record writer turns back into these amps.
        const double s = amps * volts / 1000.0;
        words[3 + p] = static_cast<int>(std::lround(volts * 10));
        words[6 + 2 * p] = static_cast<int>(std::lround(s * std::cos(20 * std::numbers::pi / 180) * 10));
        words[7 + 2 * p] = static_cast<int>(std::lround(s * std::sin(20 * std::numbers::pi / 180) * 10));
        words[13 + 2 * p] = words[3 + p] + 20;
        words[14 + 2 * p] = words[3 + p] - 20;
    }
    words[12] = 25;
    QString line;
    for (int w : words) line += QStringLiteral("%1").arg(w & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
    return line;
}

// Writes the download; the unit folder is created when missing.
inline bool write(const Download &d)
{
    const QString unitFolder = d.svdata + d.unitId;
    QDir().mkpath(unitFolder);
    download::RecordWriter writer(d.svdata, unitFolder, d.unitId, d.location,
                                  download::DownloadValues{d.configCode, 50, d.intervalMinutes, 3.1f},
                                  d.downloadDate());
    writer.beginSummary();
    const int perDay = 1440 / d.intervalMinutes;
    for (int day = 0; day < d.days; ++day) {
        const int records = day == d.days - 1 && d.lastDayRecords >= 0 ? d.lastDayRecords : perDay;
        QStringList block{QLatin1Char('@') + records::fDate(d.firstDay.addDays(day), true)};
        for (int k = 0; k < records; ++k) block << unitRecord(static_cast<double>(k) / perDay, d.phases);
        writer.zStuffHist(block, static_cast<int>(block.size()));
    }
    if (d.withMinMaxFile) writer.zStuffMinMax({QStringLiteral("1234,10,3,5,14,22,9")}, 1);
    if (d.withBlinkFile) writer.zStuffBlinks(d.blinks, static_cast<int>(d.blinks.size()));
    return writer.finishSummary();
}

}  // namespace downloadfixture
