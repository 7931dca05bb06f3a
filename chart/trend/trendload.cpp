/*
 * Loads a run of day files into the sample array and the interruption overlay. fLoadDays builds a
 * DayLoader, which takes the format from the first existing day file and then walks the days in
 * order, writing each from a running base index. Missing and non-file days become empty samples. A
 * readable file is checked against the run's format and read line by line, with interruptions
 * merged between consecutive recorded samples. Any stop records its reason in the LoadResult and
 * returns what was read so far.
 */
#include "trendload.h"

#include "dayserial.h"
#include "itemreader.h"
#include "recordfiles.h"
#include "rounding.h"
#include "trend/parmvalue.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <span>

namespace modSVChart {

namespace {

QString dayFileName(double day)
{
    const conv::DateTimeParts parts = conv::dateTimeParts(day);
    return records::trendFileName(QDate(parts.year, parts.month, parts.day));
}

// The trend format a header line names; nothing for a line that names none.
std::optional<TrendFormat> formatOf(QStringView headerLine)
{
    const QByteArray latin1 = headerLine.toLatin1();
    const auto triple = records::parseHeaderTriple(std::string_view(latin1.constData(), latin1.size()));
    // A width below 2 would give no numbers per line, and a non-positive interval no samples per
    // day.
    if (!triple || triple->intervalMinutes <= 0 || triple->recordWidth < 2) return std::nullopt;
    // A 15-minute interval gives 96 samples per day.
    const auto samplesPerDay = conv::toInt16(1440.0 / triple->intervalMinutes);
    if (!samplesPerDay || *samplesPerDay < 1) return std::nullopt;
    return TrendFormat{triple->configCode, triple->recordWidth, *samplesPerDay};
}

// The format of the first day file of the run that exists, read from its
// first two lines.
std::optional<TrendFormat> runFormat(const QString &unitFolder, double firstDay, int days)
{
    for (int d = 0; d < days; ++d) {
        auto reader = conv::ItemReader::fromFile(unitFolder + dayFileName(firstDay + d));
        if (!reader) continue;
        reader->readLine();
        const auto header = reader->readLine();
        // Only the first existing file is tried; if its header gives no format, readDay sets the
        // reference from the first file it reads.
        return header ? formatOf(header->trimmed()) : std::nullopt;
    }
    return std::nullopt;
}

class DayLoader {
public:
    DayLoader(const QString &unitFolder, int pointCapacity, std::span<const InterruptionEntry> interruptions,
              const TrendTarget &target)
        : m_folder(unitFolder), m_capacity(pointCapacity), m_interruptions(interruptions), m_to(target)
    {
    }

    LoadResult load(double firstDay, int days)
    {
        // The overlay is rebuilt on each load, so resetting the count drops earlier event points.
        m_to.eventPointCount = 0;
        m_reference = runFormat(m_folder, firstDay, days);
        // Without any readable format the previous load's format stays, so empty days keep that
        // samples-per-day.
        if (m_reference) m_to.format = *m_reference;
        m_result.intervalMinutes = intervalMinutes();
        int base = 0;
        for (int d = 0; d < days; ++d) {
            const double day = firstDay + d;
            const QString name = dayFileName(day);
            const QFileInfo file(m_folder + name);
            if (!file.isFile()) {
                // Something other than a plain file is listed apart from days that have no entry
                // at all; both are loaded empty.
                if (file.exists())
                    m_result.notFiles << file.filePath();
                else
                    m_result.missingDays.push_back(day);
                if (!fillEmpty(day, base, 0)) return m_result;
            } else if (!readDay(day, name, base)) {
                return m_result;
            }
            // Each day takes samplesPerDay slots whatever its content, keeping every day at a
            // fixed offset.
            base += m_to.format.samplesPerDay;
            if (base > m_capacity) {
                m_result.stop = LoadStop::MemoryLimit;
                // With 96 samples a day and a capacity of 200, day 2 lifts base to 288, so
                // daysToDraw is 2: the day that crossed the limit is written but not drawn.
                m_result.daysToDraw = d;
                return m_result;
            }
        }
        m_result.daysToDraw = days;
        return m_result;
    }

private:
    int intervalMinutes() const
    {
        const int perDay = m_to.format.samplesPerDay;
        // 96 samples per day give an interval of 15 minutes; an unset format gives 0.
        return perDay > 0 ? conv::toInt32(1440.0 / perDay).value_or(0) : 0;
    }

    bool stop(LoadStop why)
    {
        m_result.stop = why;
        return false;
    }

    // Samples `from` to the end of the day, zero but for their times.
    bool fillEmpty(double day, int base, int from)
    {
        const int perDay = m_to.format.samplesPerDay;
        for (int k = from; k < perDay; ++k) {
            const int s = base + k;
            if (s >= kTrendSampleCount) return stop(LoadStop::ArrayFull);
            const double timeOfDay = static_cast<double>(k) / perDay;
            m_to.samples[s] = TrendSample{day + timeOfDay, day, timeOfDay};
            m_to.recorded[s] = false;
        }
        return true;
    }

    bool readDay(double day, const QString &name, int base)
    {
        auto reader = conv::ItemReader::fromFile(m_folder + name);
        // The location line is read whole: a location may hold commas.
        if (!reader || !reader->readLine()) return failed(day);
        const auto header = reader->readLine();
        const auto format = header ? formatOf(*header) : std::nullopt;
        if (!format) return failed(day);
        reader->readLine();  // the empty third line
        // If runFormat found none, the first file that parses becomes the reference.
        if (!m_reference) {
            m_reference = format;
            m_to.format = *format;
            m_result.intervalMinutes = intervalMinutes();
        }
        // Config code, record width and samples per day must all match; any difference stops the
        // load and names the file.
        if (format->ConfigCode != m_reference->ConfigCode || format->recordWidth != m_reference->recordWidth ||
            format->samplesPerDay != m_reference->samplesPerDay) {
            m_result.fileName = name;
            return stop(LoadStop::FormatConflict);
        }

        const int perDay = m_to.format.samplesPerDay;
        // Each sample line holds recordWidth / 2 numbers. Those beyond kTrendValues are read and
        // discarded so the next sample starts at the right number, and the unused slots of m_v are
        // zeroed.
        const int numbers = m_to.format.recordWidth / 2;
        for (int k = 0; k < perDay; ++k) {
            const int s = base + k;
            if (s >= kTrendSampleCount) return stop(LoadStop::ArrayFull);
            // A day cut short: the rest is empty, as for a missing day.
            if (reader->atEnd()) return fillEmpty(day, base, k);
            const int kept = std::min(numbers, records::kTrendValues);
            if (!reader->readNumbers(std::span(m_v.data(), kept))) return failed(day);
            for (int i = kept; i < numbers; ++i)
                if (!reader->readNumber()) return failed(day);
            std::fill(m_v.begin() + kept, m_v.end(), 0.0);
            TrendSample &sample = m_to.samples[s];
            const double timeOfDay = static_cast<double>(k) / perDay;
            sample.time = day + timeOfDay;
            // No level to dip from after a sample no file gave.
            if (s > 0 && m_to.recorded[s - 1] && !mergeInterruptions(m_to.samples[s - 1], sample.time)) return false;
            sample.day = day;
            sample.timeOfDay = timeOfDay;
            store(sample);
            m_to.recorded[s] = true;
        }
        return true;
    }

    bool failed(double day)
    {
        m_result.failedDay = day;
        return stop(LoadStop::FileFailed);
    }

    // Each interruption that starts strictly between the previous sample and
    // this one dips from the level between them to its minimum and back.
    // Power outages (negative durations) are not drawn.
    bool mergeInterruptions(const TrendSample &previous, double time)
    {
        int &count = m_to.eventPointCount;
        for (const InterruptionEntry &e : m_interruptions) {
            if (!(e.start > previous.time && e.start < time) || e.durationCycles <= 0) continue;
            // Each interruption takes three points, and all three must fit before any is written.
            if (count + 3 > kEventPointCount) return stop(LoadStop::ArrayFull);
            EventPoint &first = m_to.eventPoints[count];
            first.time = e.start;
            // The first point lies on the line between the previous sample's volts and this
            // line's, at the interruption's start.
            for (int p = 0; p < 3; ++p) first.volts[p] = zInterpolate(previous.volts[p], m_v[3 + p], previous.time, e.start, time);
            EventPoint &low = m_to.eventPoints[count + 1];
            // The minimum is drawn half-way through: seconds over 172800 is half the duration in
            // days, and seconds over 86400 is the whole.
            low.time = e.start + e.durationSeconds / 172800.0;
            std::copy(std::begin(e.minVolts), std::end(e.minVolts), low.volts);
            EventPoint &back = m_to.eventPoints[count + 2];
            // The return point copies the start's voltages, so the trace comes back to the level
            // it left.
            back = first;
            back.time = e.start + e.durationSeconds / 86400.0;
            count += 3;
        }
        return true;
    }

    void store(TrendSample &s) const
    {
        // Record layout: numbers 0 to 2 are phase-to-phase volts, 3 to 5 phase volts, 6 to 11 amps
        // and angle alternating by phase, 12 neutral amps, 13 to 18 max and min volts alternating,
        // and 19 to 24 max and min phase-to-phase volts.
        for (int p = 0; p < 3; ++p) {
            s.voltsPP[p] = m_v[p];
            s.volts[p] = m_v[3 + p];
            s.amps[p] = m_v[6 + 2 * p];
            s.angle[p] = m_v[7 + 2 * p];
            s.maxVolts[p] = m_v[13 + 2 * p];
            s.minVolts[p] = m_v[14 + 2 * p];
            s.maxVoltsPP[p] = m_v[19 + 2 * p];
            s.minVoltsPP[p] = m_v[20 + 2 * p];
        }
        s.amps[3] = m_v[12];
    }

    QString m_folder;
    int m_capacity;
    std::span<const InterruptionEntry> m_interruptions;
    const TrendTarget &m_to;
    std::optional<TrendFormat> m_reference;
    records::TrendValues m_v{};
    LoadResult m_result;
};

}  // namespace

LoadResult fLoadDays(const QString &unitFolder, double firstDay, int days, int pointCapacity,
                     std::span<const InterruptionEntry> interruptions, const TrendTarget &target)
{
    return DayLoader(unitFolder, pointCapacity, interruptions, target).load(firstDay, days);
}

QString fDayListText(const std::vector<double> &days)
{
    QStringList texts;
    // Each day is printed as MM/DD/YY, and the days are joined with a comma and a space.
    for (double day : days) texts << conv::formatDateTime(day, u"MM/DD/YY");
    return texts.join(QStringLiteral(", "));
}

}  // namespace modSVChart
