#pragma once

// Loads the trend files of a run of consecutive days into a sample array,
// day after day from index 0, and draws the interruptions that fall between
// two samples into an overlay of event points. The program loads into
// modSVChart's trendSamples and eventPoints.
//
// The run's trend format comes from the first of its day files that exists;
// every later file must have the same one. A day without a file, and the part
// of a day its file does not hold, are samples that are zero in every field
// but their times, so every day keeps its place in the array; the recorded
// flags tell them from the samples a file gave. A folder, FIFO or device
// under a day's name is never opened: its day is empty too, and named apart.

#include "trend/interruptions.h"
#include "trend/trendsample.h"

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace modSVChart {

enum class LoadStop {
    None,            // every day read
    MemoryLimit,     // the chart cannot hold more: the days before are drawn
    FormatConflict,  // a file's format differs from the run's
    ArrayFull,       // beyond the last sample or the last overlay point
    FileFailed,      // a day file that could not be read
};

struct LoadResult {
    LoadStop stop = LoadStop::None;
    int daysToDraw = 0;       // None and MemoryLimit only
    std::vector<double> missingDays;  // day serials of the days without a file
    // Paths of the run's day files that something other than a file carries
    // (a folder, FIFO or device): never opened, their days left empty.
    QStringList notFiles;
    QString fileName;         // FormatConflict: "H100305.dat"
    double failedDay = 0;     // FileFailed: the day serial
    int intervalMinutes = 0;  // of the run's format
};

// What a load writes. The format is the last load's until a file of this
// run gives one: a run without any file keeps its samples per day.
struct TrendTarget {
    std::span<TrendSample, kTrendSampleCount> samples;
    RecordedSamples &recorded;
    TrendFormat &format;
    std::span<EventPoint, kEventPointCount> eventPoints;
    int &eventPointCount;
};

// `unitFolder` ends in a separator; `firstDay` is a day serial (midnight).
// The load stops when more than `pointCapacity` samples would be loaded.
// `interruptions` are those of the download, merged where they fall.
LoadResult fLoadDays(const QString &unitFolder, double firstDay, int days, int pointCapacity,
                     std::span<const InterruptionEntry> interruptions, const TrendTarget &target);

// Days as the date list shows them, in order: "03/06/10, 03/07/10".
QString fDayListText(const std::vector<double> &days);

}  // namespace modSVChart
