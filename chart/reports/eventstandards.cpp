/*
 * Classifies each logged interruption by IEEE 1159 duration and magnitude limits and by the ITIC
 * tolerance curve, and turns each result into display text. fJudgeEvent works out the event's
 * length and the per-unit voltage of the worst phase. It then passes these to fDurationCategory,
 * fMagnitudeClass and fIticVerdict, and fIticVerdict reads the two limit functions. fJudgeEvents
 * applies it to a whole span, and fOutsideCount tallies the verdicts. All the functions are
 * stateless, so no call order is required.
 */
#include "eventstandards.h"

#include "reports/servicenominal.h"

#include <algorithm>
#include <cmath>

namespace reports {

// The tests run from shortest to longest, so each bound is the top edge of its category. At 60 Hz,
// 30 cycles is Instantaneous, 31 cycles (about 0.517 s) is Momentary, and 180 cycles (3 s) is
// still Momentary. The first two bounds are in cycles; the rest use seconds, computed as cycles /
// lineHz.
DurationCategory fDurationCategory(double cycles, double lineHz)
{
    const double seconds = cycles / lineHz;
    if (cycles < kInstantaneousFromCycles) return DurationCategory::Transient;
    if (cycles <= kInstantaneousToCycles) return DurationCategory::Instantaneous;
    if (seconds <= kMomentaryToSeconds) return DurationCategory::Momentary;
    if (seconds <= kTemporaryToSeconds) return DurationCategory::Temporary;
    return DurationCategory::Sustained;
}

QString fDurationCategoryText(DurationCategory category)
{
    switch (category) {
    case DurationCategory::Transient: return QStringLiteral("Transient");
    case DurationCategory::Instantaneous: return QStringLiteral("Instantaneous");
    case DurationCategory::Momentary: return QStringLiteral("Momentary");
    case DurationCategory::Temporary: return QStringLiteral("Temporary");
    case DurationCategory::Sustained: return QStringLiteral("Sustained");
    }
    return {};
}

MagnitudeClass fMagnitudeClass(double perUnit)
{
    if (perUnit < 0.1) return MagnitudeClass::Interruption;
    if (perUnit <= 0.9) return MagnitudeClass::Sag;
    if (perUnit > 1.1) return MagnitudeClass::Swell;
    return MagnitudeClass::Normal;
}

QString fMagnitudeClassText(MagnitudeClass magnitude)
{
    switch (magnitude) {
    case MagnitudeClass::Interruption: return QStringLiteral("Interruption");
    case MagnitudeClass::Sag: return QStringLiteral("Sag");
    case MagnitudeClass::Normal: return QStringLiteral("Within 0.9-1.1 pu");
    case MagnitudeClass::Swell: return QStringLiteral("Swell");
    }
    return {};
}

QString fIticVerdictText(IticVerdict verdict)
{
    switch (verdict) {
    case IticVerdict::Inside: return QStringLiteral("Inside");
    case IticVerdict::Prohibited: return QStringLiteral("Outside: prohibited region");
    case IticVerdict::NoDamage: return QStringLiteral("Outside: no-damage region");
    }
    return {};
}

double fIticUpperPercent(double seconds)
{
    // The impulse part runs from 500 % at 0.1 ms to 200 % at 1 ms, straight
    // on the curve's logarithmic time axis.
    if (seconds <= 0.0001) return 500;
    // The limit is linear in log10 of the duration. At 0.5 ms it gives 500 - 300 * log10(5), about
    // 290 %, and at 1 ms exactly 200 %.
    if (seconds <= 0.001) return 500 - 300 * std::log10(seconds / 0.0001);
    if (seconds <= 0.003) return 140;
    if (seconds <= 0.5) return 120;
    return 110;
}

double fIticLowerPercent(double seconds)
{
    if (seconds <= 0.02) return 0;
    if (seconds <= 0.5) return 70;
    if (seconds <= 10) return 80;
    return 90;
}

IticVerdict fIticVerdict(double percent, double seconds)
{
    // A point exactly on a limit fails neither test and so is Inside. For example, 80 % for 2 s
    // meets the 80 % lower limit and counts as Inside.
    if (percent > fIticUpperPercent(seconds)) return IticVerdict::Prohibited;
    if (percent < fIticLowerPercent(seconds)) return IticVerdict::NoDamage;
    return IticVerdict::Inside;
}

EventJudgement fJudgeEvent(const modSVChart::InterruptionEntry &event, int configCode, double lineHz)
{
    EventJudgement j;
    j.start = event.start;
    j.outage = modSVChart::fIsOutage(event);
    j.seconds = modSVChart::fDurationSeconds(event, lineHz);
    j.cycles = modSVChart::fDurationCycles(event, lineHz);
    const auto nominal = fNominalVolts(configCode);
    // An outage skips the search below, so perUnit and phase both stay 0. It is then classed as an
    // Interruption and placed at 0 % of nominal.
    if (!j.outage) {
        // The phase that strayed furthest from its nominal voltage.
        double furthest = -1;
        for (int p = 0; p < 3; ++p) {
            const double n = nominal[static_cast<std::size_t>(p)];
            // Phases without a positive nominal are not compared. Starting furthest at -1 lets the
            // first usable phase win even when it sits at exactly 1 pu, and the strict > keeps the
            // lower phase on a tie. If no phase has a nominal, perUnit stays 0.
            if (n <= 0) continue;
            const double pu = event.minVolts[p] / n;
            if (std::abs(pu - 1) > furthest) {
                furthest = std::abs(pu - 1);
                j.phase = p;
                j.perUnit = pu;
            }
        }
    }
    j.category = fDurationCategory(j.cycles, lineHz);
    j.magnitude = fMagnitudeClass(j.perUnit);
    // The verdict is judged in percent. For example, 96 V on a 120 V nominal gives 0.8 pu, which
    // is 80 % and a Sag; at 0.2 s that is above the 70 % lower limit, so it is Inside.
    j.verdict = fIticVerdict(100 * j.perUnit, j.seconds);
    return j;
}

std::vector<EventJudgement> fJudgeEvents(std::span<const modSVChart::InterruptionEntry> events, int configCode,
                                         double lineHz)
{
    std::vector<EventJudgement> out;
    // There is one judgement per entry, in the same order, so indexes line up with the input span.
    out.reserve(events.size());
    for (const auto &e : events) out.push_back(fJudgeEvent(e, configCode, lineHz));
    return out;
}

int fOutsideCount(std::span<const EventJudgement> events)
{
    // Both Prohibited and NoDamage count as outside.
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [](const EventJudgement &e) { return e.verdict != IticVerdict::Inside; }));
}

}  // namespace reports
