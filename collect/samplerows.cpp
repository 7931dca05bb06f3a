/*
 * Turns one day's trend file at a time into rows of the samples table. zAddDay clears the recorded
 * flags and has fLoadDays fill the member buffers for that one day. It then notes a missing file,
 * a non-file or a read stopped early, and emits each recorded sample as a timestamp followed by
 * the fields in kFieldOffsets order. The buffers are allocated once in the constructor and reused
 * for every day. m_lastTime carries across calls, so rows stay strictly rising in time over a
 * whole export.
 */
#include "samplerows.h"

#include "dayserial.h"
#include "localtime.h"
#include "recordfiles.h"
#include "schema.h"
#include "trend/trendload.h"

#include <QDate>
#include <cstddef>

namespace collect {

namespace {

using modSVChart::TrendSample;

// Where the loader puts each field of a record line, in the line's order.
constexpr std::size_t kFieldOffsets[] = {
    offsetof(TrendSample, voltsPP[0]),    offsetof(TrendSample, voltsPP[1]),    offsetof(TrendSample, voltsPP[2]),
    offsetof(TrendSample, volts[0]),      offsetof(TrendSample, volts[1]),      offsetof(TrendSample, volts[2]),
    offsetof(TrendSample, amps[0]),       offsetof(TrendSample, angle[0]),      offsetof(TrendSample, amps[1]),
    offsetof(TrendSample, angle[1]),      offsetof(TrendSample, amps[2]),       offsetof(TrendSample, angle[2]),
    offsetof(TrendSample, amps[3]),       offsetof(TrendSample, maxVolts[0]),   offsetof(TrendSample, minVolts[0]),
    offsetof(TrendSample, maxVolts[1]),   offsetof(TrendSample, minVolts[1]),   offsetof(TrendSample, maxVolts[2]),
    offsetof(TrendSample, minVolts[2]),   offsetof(TrendSample, maxVoltsPP[0]), offsetof(TrendSample, minVoltsPP[0]),
    offsetof(TrendSample, maxVoltsPP[1]), offsetof(TrendSample, minVoltsPP[1]), offsetof(TrendSample, maxVoltsPP[2]),
    offsetof(TrendSample, minVoltsPP[2]),
};
// This ties the two tables by count only: adding a field to one but not the other stops the build,
// but reordering either one does not.
static_assert(std::size(kFieldOffsets) == std::size(schema::kSampleFields));

// Reads the bytes at `offset` as a double, so each member that kFieldOffsets names must be a
// double for the value to be right.
double field(const TrendSample &sample, std::size_t offset)
{
    return *reinterpret_cast<const double *>(reinterpret_cast<const char *>(&sample) + offset);
}

// Only the date parts of the serial pick the file name; the time of day plays no part.
QString dayFileName(double day)
{
    const conv::DateTimeParts parts = conv::dateTimeParts(day);
    return records::trendFileName(QDate(parts.year, parts.month, parts.day));
}

}  // namespace

SampleRows::SampleRows(const QString &unitFolder)
    : m_unitFolder(unitFolder), m_samples(modSVChart::kTrendSampleCount), m_eventPoints(modSVChart::kEventPointCount)
{
}

int SampleRows::zAddDay(double day, CopyRows &rows, QStringList &notes)
{
    using namespace modSVChart;
    // Clears the previous day's flags, so a sample the new file lacks is not emitted again from
    // stale buffer contents.
    m_recorded.reset();
    const TrendTarget target{std::span<TrendSample, kTrendSampleCount>(m_samples.data(), kTrendSampleCount), m_recorded,
                             m_format, std::span<EventPoint, kEventPointCount>(m_eventPoints.data(), kEventPointCount),
                             m_eventPointCount};
    // Loads exactly one day, up to the buffer's capacity, writing into the member buffers through
    // target.
    const LoadResult loaded = fLoadDays(m_unitFolder, day, 1, kTrendSampleCount, {}, target);
    const QString name = dayFileName(day);
    if (!loaded.missingDays.empty()) notes << QStringLiteral("%1 is missing; its day has no samples").arg(name);
    if (!loaded.notFiles.isEmpty()) notes << QStringLiteral("%1 is not a file; its day has no samples").arg(name);
    if (loaded.stop != LoadStop::None) {
        // The number of recorded samples stands for how far reading got: with 300 flags set, the
        // note reads "past its sample 300; the 300 before are kept".
        notes << QStringLiteral("%1 could not be read past its sample %2; the %2 before are kept")
                     .arg(name)
                     .arg(m_recorded.count());
    }

    int added = 0;
    int skipped = 0;
    // Bounded by both the format's samples per day and the buffer, so a format that claims more
    // samples than kTrendSampleCount cannot index past the array.
    for (int s = 0; s < m_format.samplesPerDay && s < kTrendSampleCount; ++s) {
        if (!m_recorded[s]) continue;
        const auto time = fLocalInstant(conv::dateTimeParts(m_samples[s].time));
        // A local time the zone cannot map gives no instant. A time not above the last written
        // row, whether from this day or an earlier one, is dropped: with the last row at 500,
        // samples at 500 or 480 are skipped.
        if (!time || (m_lastTime && *time <= *m_lastTime)) {
            ++skipped;
            continue;
        }
        m_lastTime = time;
        // The row has the timestamp plus 25 numbers, 26 fields in all.
        rows.beginRow(1 + static_cast<int>(std::size(kFieldOffsets)));
        rows.addTimestamp(time);
        for (std::size_t offset : kFieldOffsets) rows.addFloat8(field(m_samples[s], offset));
        ++added;
    }
    if (skipped > 0) {
        notes << QStringLiteral("%1: %2 samples fall at local times that this computer's time zone skips or repeats; not written")
                     .arg(name)
                     .arg(skipped);
    }
    // Only written rows count; unrecorded and skipped samples are left out.
    return added;
}

}  // namespace collect
