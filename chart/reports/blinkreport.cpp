#include "blinkreport.h"

#include "dayserial.h"

namespace reports {

QStringList fBlinkReport(std::span<const modSVChart::InterruptionEntry> interruptions, const ReportHeader &header)
{
    QStringList lines = fReportHeading(QStringLiteral("Power Interruption Report"), header);
    lines << QString()
          << QStringLiteral("    Beginning          Minimum Voltage      Average Voltage        Duration")
          << QStringLiteral("  Date      Time       A      B      C      A      B      C     Cycles  Seconds")
          << QStringLiteral("--------  --------   -----  -----  -----  -----  -----  -----   ------  -------");
    for (const modSVChart::InterruptionEntry &e : interruptions) {
        QString line = conv::formatDateTime(e.start, u"MM-DD-YY") + QStringLiteral("  ") +
                       conv::formatDateTime(e.start, u"HH:MM:SS");
        for (int p = 0; p < 3; ++p) zTab(line, 22 + 7 * p, ljd(e.minVolts[p], 5, 1));
        for (int p = 0; p < 3; ++p) zTab(line, 43 + 7 * p, ljd(e.avgVolts[p], 5, 1));
        // A negative count marks an outage: the unit lost power and could not time it.
        if (e.durationCycles >= 0) {
            zTab(line, 64, ljd(e.durationCycles, 7, 1));
            zTab(line, 73, ljd(e.durationCycles / 60, 7, 3));
        } else {
            zTab(line, 68, u"Power Outage");
        }
        lines << line;
    }
    return lines;
}

}  // namespace reports
