/*
 * Holds what the chart window shows, over the format and trend arrays it is given. load calls
 * beginLoad, which resets the charted rows and the time view, and then fills the arrays through
 * fLoadDays. chartDays then sets how many rows the chart receives, and endLoad takes the run's
 * start time from the first sample. The cursor lives in the view: followCursor drops it once it
 * leaves the view, and stepCursor moves it sample by sample within the loaded days.
 */
#include "chartstate.h"

#include "rounding.h"
#include "strip/readout.h"

#include <algorithm>

namespace modSVChart {

ChartState::ChartState(ChartFormat &format, const TrendTarget &trend) : m_format(format), m_trend(trend) {}

// The stored count is left unchanged; only the value read here is clamped.
int ChartState::stripCount() const { return std::clamp(m_format.stripCount, 1, kMaxStrips); }

std::array<double, kMaxStrips> ChartState::stripPositions() const
{
    std::array<double, kMaxStrips> positions{};
    for (int i = 0; i < kMaxStrips; ++i) positions[i] = m_format.strips[i].position;
    return positions;
}

void ChartState::setStripPosition(int strip, double position)
{
    // An index outside the strips is ignored without a change.
    if (strip >= 0 && strip < kMaxStrips) m_format.strips[strip].position = position;
}

void ChartState::newFormat(const QString &parameter, double maximum, double minimum)
{
    m_format.title = QStringLiteral("New");
    m_format.stripCount = 1;
    StripFormat &strip = m_format.strips[0];
    strip.parameter = parameter;
    strip.phase = QStringLiteral("A");
    strip.maximum = maximum;
    strip.minimum = minimum;
}

void ChartState::beginLoad(int days)
{
    m_loadedDays = days;
    m_chartedRows = 0;
    m_view.clearData();
    // setWholeSpan treats a non-positive day count as one day and shows the whole span.
    m_view.setWholeSpan(days);
}

LoadResult ChartState::load(const QString &unitFolder, double firstDay, int days, int pointCapacity,
                            std::span<const InterruptionEntry> interruptions)
{
    beginLoad(days);
    return fLoadDays(unitFolder, firstDay, days, pointCapacity, interruptions, m_trend);
}

std::span<const TrendSample> ChartState::chartDays(double days)
{
    // Rows are days times samplesPerDay, held to the array size. For example, 1.5 days at 96 per
    // day gives 144 rows. A product that conv::toInt32 refuses gives 0 rows.
    m_chartedRows = std::clamp(conv::toInt32(days * m_trend.format.samplesPerDay).value_or(0), 0, kTrendSampleCount);
    return chartedSamples();
}

// Sample 0 is read whatever the load found, so this is called only after a load that read its
// days.
void ChartState::endLoad() { m_chartStartTime = m_trend.samples[0].time; }

std::span<const TrendSample> ChartState::chartedSamples() const
{
    return samples().first(static_cast<std::size_t>(m_chartedRows));
}

std::span<const EventPoint> ChartState::eventPoints() const
{
    return std::span<const EventPoint>(m_trend.eventPoints)
        .first(static_cast<std::size_t>(std::clamp(m_trend.eventPointCount, 0, kEventPointCount)));
}

ChartState::CursorFollow ChartState::followCursor()
{
    // A cursor time of 0 stands for no cursor.
    if (m_view.cursor() == 0) return CursorFollow::NoCursor;
    if (m_view.contains(m_view.cursor())) return CursorFollow::InView;
    m_view.clearCursor();
    return CursorFollow::Removed;
}

std::optional<double> ChartState::stepCursor(int step, bool right)
{
    const int samplesPerDay = m_trend.format.samplesPerDay;
    // The product is formed in long long so that a large day count cannot overflow int before it
    // is limited to the array size.
    const int loaded = static_cast<int>(
        std::min<long long>(static_cast<long long>(m_loadedDays) * samplesPerDay, kTrendSampleCount));
    const auto index = fStepIndex(m_view.cursor(), m_chartStartTime, samplesPerDay, step, right, loaded);
    if (!index) return std::nullopt;
    m_view.setCursor(samples()[*index].time);
    return m_view.cursor();
}

}  // namespace modSVChart
