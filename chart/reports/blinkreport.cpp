/*
 * Builds the interruption report as text lines: the shared heading, a line-frequency note, three
 * rows of column headings, then one row per interruption. The note appears only when no frequency
 * was saved or the saved one differs from 60 Hz. Each row starts with the date and time, and zTab
 * then places every later field at a fixed column. Durations are turned into cycles and seconds at
 * the saved frequency, or at kAssumedLineHz when none was saved.
 */
#include "blinkreport.h"

#include "dayserial.h"
#include "reports/eventstandards.h"

namespace reports {

QStringList fBlinkReport(std::span<const modSVChart::InterruptionEntry> interruptions, const ReportHeader &header,
                         std::optional<int> savedLineHz)
{
    QStringList lines = fReportHeading(QStringLiteral("Power Interruption Report"), header);
    // A set-up of 60 Hz, the frequency the report has always assumed, leaves it as it was.
    if (!savedLineHz)
        lines << QStringLiteral("Line Frequency: 60 Hz assumed (no set-up was saved with this download)");
    else if (*savedLineHz != 60)
        lines << QStringLiteral("Line Frequency: %1 Hz (saved with this download)").arg(*savedLineHz);
    const double lineHz = savedLineHz.value_or(kAssumedLineHz);
    lines << QString()
          << QStringLiteral("    Beginning          Minimum Voltage      Average Voltage        Duration")
          << QStringLiteral("  Date      Time       A      B      C      A      B      C     Cycles  Seconds")
          << QStringLiteral("--------  --------   -----  -----  -----  -----  -----  -----   ------  -------");
    for (const modSVChart::InterruptionEntry &e : interruptions) {
        QString line = conv::formatDateTime(e.start, u"MM-DD-YY") + QStringLiteral("  ") +
                       conv::formatDateTime(e.start, u"HH:MM:SS");
        // Minimum voltages go to columns 22, 29 and 36, and averages to 43, 50 and 57, each five
        // wide with one decimal.
        for (int p = 0; p < 3; ++p) zTab(line, 22 + 7 * p, ljd(e.minVolts[p], 5, 1));
        for (int p = 0; p < 3; ++p) zTab(line, 43 + 7 * p, ljd(e.avgVolts[p], 5, 1));
        // A negative count marks an outage: the unit lost power and could not time it.
        if (e.durationCycles >= 0) {
            // Cycles are seven wide with one decimal at column 64; seconds are seven wide with
            // three decimals at column 73.
            zTab(line, 64, ljd(modSVChart::fLengthCycles(e, lineHz), 7, 1));
            zTab(line, 73, ljd(modSVChart::fLengthSeconds(e, lineHz), 7, 3));
        } else {
            // The outage text takes the place of both duration fields.
            zTab(line, 68, u"Power Outage");
        }
        lines << line;
    }
    return lines;
}

}  // namespace reports
