#pragma once

// The recorded interruptions judged by the field's standards: each event's
// IEEE 1159 duration category, its magnitude in per unit of the service's
// nominal voltage with the variation that makes it (interruption, sag or
// swell), and where it falls against the ITIC (CBEMA) tolerance curve.
//
// The unit logs an event's length and each phase's minimum voltage, not its
// half-cycle RMS profile: the magnitude is the residual voltage of the phase
// that fell furthest, and the event is placed on the curve as one point of
// that magnitude for its whole length.

#include "trend/interruptions.h"

#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace reports {

// The line frequency of a download saved without the unit's set-up, the
// only place its frequency is recorded.
inline constexpr double kAssumedLineHz = 60.0;

// IEEE 1159 limits, each upper limit belonging to its category: 0.5 to 30
// cycles instantaneous, above 30 cycles to 3 s momentary, above 3 s to 1 min
// temporary, above 1 min sustained. Shorter than half a cycle is a
// transient, outside the categories of RMS variations.
enum class DurationCategory { Transient, Instantaneous, Momentary, Temporary, Sustained };
inline constexpr double kInstantaneousFromCycles = 0.5;
inline constexpr double kInstantaneousToCycles = 30;
inline constexpr double kMomentaryToSeconds = 3;
inline constexpr double kTemporaryToSeconds = 60;

DurationCategory fDurationCategory(double cycles, double lineHz);
QString fDurationCategoryText(DurationCategory category);

// Interruption below 0.1 pu, sag 0.1 to 0.9 pu, swell above 1.1 pu.
enum class MagnitudeClass { Interruption, Sag, Normal, Swell };
MagnitudeClass fMagnitudeClass(double perUnit);
QString fMagnitudeClassText(MagnitudeClass magnitude);

// Inside the tolerance region (on the curve counts as inside), above it
// (the prohibited region) or below it (the no-damage region).
enum class IticVerdict { Inside, Prohibited, NoDamage };
QString fIticVerdictText(IticVerdict verdict);

// The curve's limits at a duration, in percent of nominal: above 500 % up to
// 1 ms (falling to 200 % at 1 ms), 140 % to 3 ms, 120 % to 0.5 s, 110 %
// beyond; below 0 % up to 20 ms (no interruption region: any undervoltage is
// tolerated), 70 % to 0.5 s, 80 % to 10 s, 90 % beyond.
double fIticUpperPercent(double seconds);
double fIticLowerPercent(double seconds);
IticVerdict fIticVerdict(double percent, double seconds);

// One event as the window lists and plots it.
struct EventJudgement {
    double start = 0;         // day serial
    int phase = 0;            // 0 to 2: the phase its magnitude is taken from
    bool outage = false;      // "Power Outage"
    double cycles = 0;        // the outage's length in cycles too
    double seconds = 0;
    double perUnit = 0;
    DurationCategory category = DurationCategory::Transient;
    MagnitudeClass magnitude = MagnitudeClass::Normal;
    IticVerdict verdict = IticVerdict::Inside;
};

// A power outage carries minus the raw count the unit logged, which for an
// outage is its length in whole seconds; its supply was lost, 0 pu.
EventJudgement fJudgeEvent(const modSVChart::InterruptionEntry &event, int configCode, double lineHz);
std::vector<EventJudgement> fJudgeEvents(std::span<const modSVChart::InterruptionEntry> events, int configCode,
                                         double lineHz);
int fOutsideCount(std::span<const EventJudgement> events);

}  // namespace reports
