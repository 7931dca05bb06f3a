#pragma once

// The trend samples of a download's days as rows of the samples table: each
// day is loaded by the chart program's loader, one day at a time (a month of
// one-minute records is more than its sample array holds), and every sample
// its file gave becomes one row: its time, then the 25 record fields.

#include "copyrows.h"
#include "trend/trendsample.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace collect {

class SampleRows {
public:
    explicit SampleRows(const QString &unitFolder);

    // Adds the rows of `day` (a day serial) and returns how many; what the
    // day lacks goes to `notes`. Days come oldest first.
    int zAddDay(double day, CopyRows &rows, QStringList &notes);

private:
    QString m_unitFolder;
    std::vector<modSVChart::TrendSample> m_samples;
    modSVChart::RecordedSamples m_recorded;
    modSVChart::TrendFormat m_format;
    std::vector<modSVChart::EventPoint> m_eventPoints;
    int m_eventPointCount = 0;
    // Rows go out in strictly rising time, so that no export holds one
    // time twice.
    std::optional<qint64> m_lastTime;
};

}  // namespace collect
