/*
 * Builds the compliance report as text lines under the shared report heading. fVoltageCompliance
 * is computed once, and its per-phase results fill three tables: the Range A and B shares, the
 * longest run outside Range A, and the EN 50160 verdict for each whole week. Columns are laid out
 * with zTab at fixed positions that match the dashed rules under each table heading. Dates come
 * from the samples indexed by the results, and interval lengths come from the samples per day.
 * With no whole week loaded, the report ends after the EN 50160 description with a note saying so.
 */
#include "compliancereport.h"

#include "dayserial.h"
#include "reports/servicenominal.h"

namespace reports {

namespace {

// Indexed by the position of a phase's result in the list fVoltageCompliance returns.
const char *const kPhaseNames[] = {"A", "B", "C"};

QString volts(double v) { return ljd(v, 7, 1); }
QString percent(double share) { return ljd(share, 6, 1) + QStringLiteral(" %"); }
QString whole(int n) { return ljd(n, 8, 0); }

QString range(const VoltageRange &r) { return ljd(r.low, 5, 1) + QStringLiteral(" - ") + ljd(r.high, 5, 1); }

QString stamp(const modSVChart::TrendSample &s)
{
    return conv::formatDateTime(s.day, u"mm/dd/yy") + QStringLiteral(" ") + conv::formatDateTime(s.timeOfDay, u"hh:mm");
}

}  // namespace

QStringList fComplianceReport(const ComplianceReportInput &input)
{
    const ComplianceInput &data = input.data;
    const auto &samples = data.samples;
    const int perDay = data.samplesPerDay;
    // 96 intervals a day give 15 minutes; 0 a day gives 0, which also zeroes the run minutes
    // below.
    const int interval = perDay > 0 ? 1440 / perDay : 0;
    const auto phases = fVoltageCompliance(data);

    QStringList lines = fReportHeading(QStringLiteral("Voltage Compliance Report"), input.header);
    // With no samples both dates are those of day 0.
    lines << QStringLiteral("From:          ") + conv::formatDateTime(samples.empty() ? 0.0 : samples.front().day, u"mm/dd/yy")
          << QStringLiteral("Through:       ") + conv::formatDateTime(samples.empty() ? 0.0 : samples.back().day, u"mm/dd/yy")
          << QStringLiteral("Interval:      %1 minutes").arg(interval);
    // Every phase counts the same recorded intervals, since the flags do not depend on the phase,
    // so the first phase's count stands for all.
    const int given = phases.empty() ? 0 : phases.front().recorded;
    lines << QStringLiteral("Recorded:      %1 of %2 intervals; the others count in no share")
                 .arg(given)
                 .arg(static_cast<qsizetype>(samples.size()))
          << QString();

    lines << QStringLiteral("ANSI C84.1 service voltage, per phase (Range A 114 - 126 V and Range B 110 - 127 V")
          << QStringLiteral("on 120 V, scaled by nominal / 120): share of recorded interval means in each range")
          << QString()
          << QStringLiteral("Phase  Nominal      Range A          Range B       Recorded  In Range A  In Range B")
          << QStringLiteral("-----  -------  ---------------  ---------------  --------  ----------  ----------");
    for (std::size_t p = 0; p < phases.size(); ++p) {
        const PhaseCompliance &c = phases[p];
        QString line = QStringLiteral("  ") + QLatin1String(kPhaseNames[p]);
        zTab(line, 8, volts(c.nominal));
        zTab(line, 17, range(fRangeA(c.nominal)));
        zTab(line, 34, range(fRangeB(c.nominal)));
        zTab(line, 50, whole(c.recorded));
        zTab(line, 62, percent(fSharePercent(c.inRangeA, c.recorded)));
        zTab(line, 74, percent(fSharePercent(c.inRangeB, c.recorded)));
        lines << line;
    }

    lines << QString() << QStringLiteral("Longest run outside Range A") << QString()
          << QStringLiteral("Phase  Start           Intervals   Minutes")
          << QStringLiteral("-----  --------------  ---------  --------");
    for (std::size_t p = 0; p < phases.size(); ++p) {
        const PhaseCompliance &c = phases[p];
        QString line = QStringLiteral("  ") + QLatin1String(kPhaseNames[p]);
        // A start of −1 means no recorded interval fell outside Range A.
        if (c.longestOutsideAStart < 0) {
            zTab(line, 8, QStringLiteral("none"));
        } else {
            zTab(line, 8, stamp(samples[static_cast<std::size_t>(c.longestOutsideAStart)]));
            zTab(line, 25, whole(c.longestOutsideA));
            // Run minutes are intervals times the interval length: 4 intervals of 15 minutes give
            // 60.
            zTab(line, 35, whole(c.longestOutsideA * interval));
        }
        lines << line;
    }

    lines << QString()
          << QStringLiteral("EN 50160 supply voltage: 95 % of a week's mean values within +/-10 % of nominal,")
          << QStringLiteral("over each whole week loaded, from the unit's %1-minute means").arg(interval) +
                 (interval == 10 ? QStringLiteral(".") : QStringLiteral(" in place of 10-minute means."))
          << QString();
    // Every phase gets the same number of weeks, so the first decides; a service with no phases
    // also ends here.
    const bool anyWeek = !phases.empty() && !phases.front().weeks.empty();
    if (!anyWeek) {
        lines << QStringLiteral("No whole week is loaded: load 7 days or more to apply this rule.");
        return lines;
    }
    lines << QStringLiteral("Phase  Week from  Recorded  Within +/-10 %  Verdict")
          << QStringLiteral("-----  ---------  --------  --------------  -------------");
    for (std::size_t p = 0; p < phases.size(); ++p) {
        for (const WeekCompliance &w : phases[p].weeks) {
            QString line = QStringLiteral("  ") + QLatin1String(kPhaseNames[p]);
            zTab(line, 8, conv::formatDateTime(samples[static_cast<std::size_t>(w.firstSample)].day, u"mm/dd/yy"));
            zTab(line, 19, whole(w.recorded));
            zTab(line, 35, percent(fSharePercent(w.withinBand, w.recorded)));
            // A week with no recorded interval gets no verdict; otherwise meets decides by the 95
            // % share.
            zTab(line, 45, w.recorded == 0 ? QStringLiteral("No data") : w.meets() ? QStringLiteral("Meets")
                                                                                     : QStringLiteral("Does not meet"));
            lines << line;
        }
    }
    return lines;
}

}  // namespace reports
