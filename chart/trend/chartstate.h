#pragma once

// What the chart window shows, apart from the window: the days of the chosen
// list entry, the run of days loaded from them and how much of it is
// charted, the chart format in use, and the time axis with its cursor (the
// view the strip chart draws). The window turns the user's commands into
// its operations and draws what it holds.
//
// The samples and the format are the arrays it is given: the program's own
// (modSVChart's), which its reports read as well.

#include "strip/chartformat.h"
#include "strip/timeview.h"
#include "trend/interruptions.h"
#include "trend/trendload.h"
#include "trend/trendsample.h"

#include <QString>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace modSVChart {

class ChartState {
public:
    ChartState(ChartFormat &format, const TrendTarget &trend);

    ChartFormat &format() { return m_format; }
    const ChartFormat &format() const { return m_format; }
    // The strips the chart shows: the format's count, kept to 1 to 6.
    int stripCount() const;
    // Where the handle below each strip lies, as the format keeps it.
    std::array<double, kMaxStrips> stripPositions() const;
    void setStripPosition(int strip, double position);
    // "New": one strip of `parameter` on phase A, which every service type
    // has, on the scale given.
    void newFormat(const QString &parameter, double maximum, double minimum);

    // The days of the chosen entry, oldest first, as day serials.
    const std::vector<double> &dayDates() const { return m_dayDates; }
    void setEntryDays(const std::vector<double> &dates) { m_dayDates = dates; }

    // A load of `days` days: nothing charted yet, the whole view the run's
    // days, its start at the first point charted. The cursor stays for
    // followCursor to judge once the run is charted.
    void beginLoad(int days);
    // beginLoad, then the days from `firstDay` (a day serial) in `unitFolder`
    // into the arrays.
    LoadResult load(const QString &unitFolder, double firstDay, int days, int pointCapacity,
                    std::span<const InterruptionEntry> interruptions);
    // The samples of the first `days` days, which the chart is given from now
    // on.
    std::span<const TrendSample> chartDays(double days);
    // After a load that read its days, all or some: the run starts at its
    // first sample. A load stopped by a format conflict keeps the start of
    // the run before it.
    void endLoad();

    int loadedDays() const { return m_loadedDays; }
    double chartStartTime() const { return m_chartStartTime; }
    // The loaded samples, and those the chart was given, from index 0.
    std::span<const TrendSample, kTrendSampleCount> samples() const { return m_trend.samples; }
    std::span<const TrendSample> chartedSamples() const;
    const RecordedSamples &recorded() const { return m_trend.recorded; }
    const TrendFormat &trendFormat() const { return m_trend.format; }
    std::span<const EventPoint> eventPoints() const;

    strip::TimeView &view() { return m_view; }
    const strip::TimeView &view() const { return m_view; }

    // After the data or the view changed: a cursor still in view keeps its
    // place (its read-outs show the values there again); one out of view is
    // removed, so no read-out keeps the values of another time.
    enum class CursorFollow { NoCursor, InView, Removed };
    CursorFollow followCursor();
    // The cursor `step` samples right or left of the sample under it (from
    // the left of the load without a cursor), kept within the samples of the
    // loaded days; its new time. Nothing, and no move, when none is loaded.
    std::optional<double> stepCursor(int step, bool right);

private:
    ChartFormat &m_format;
    TrendTarget m_trend;
    std::vector<double> m_dayDates;
    int m_loadedDays = 0;
    double m_chartStartTime = 0;
    int m_chartedRows = 0;
    strip::TimeView m_view;
};

}  // namespace modSVChart
