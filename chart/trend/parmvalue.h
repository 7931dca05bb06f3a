#pragma once

// The charted quantities (volts, amps, kilowatts, power factor, phase angle
// ...) computed from one trend sample. The reports and the chart call these
// once per sample, so none of them allocates.

#include "trend/trendsample.h"

#include <QStringView>
#include <optional>

namespace modSVChart {

// y1 + (y2 - y1) * (t - t1) / (t2 - t1)
double zInterpolate(double y1, double y2, double t1, double t, double t2);

// A parameter and phase resolved once, for computing many samples.
struct ParmKey {
    enum class Quantity {
        Unknown, Voltage, VoltsPP, MaxVolts, MinVolts, MaxVoltsPP, MinVoltsPP, Current,
        KW, KVAr, KVA, PowerFactor, PhaseAnglePlus, PhaseAngleMinus,
    };
    Quantity quantity = Quantity::Unknown;
    // 0-2 phase A, B, C (or AB, BC, CA); 3 three-phase; 4 neutral; -1 none
    // (an empty phase, or a letter beyond "N").
    int phase = -1;
    // How many of the phases (or, for a phase-to-phase quantity, the pairs),
    // from the first, the service has: what a three-phase mean averages.
    int servicePhases = 3;
};

// "3" gives 3, "N" gives 4, any other text the code of its first letter
// less the code of "A" ("A", "AB" 0; "B", "BC" 1; "C", "CA" 2). Empty: -1.
int fPhaseIndex(QStringView phase);
// The parameter is compared in lower case; `configCode` is the recording's
// service type index, as its trend files carry it.
ParmKey fParmKey(QStringView parameter, QStringView phase, int configCode);

// The quantity of a sample. The three-phase value of a voltage or current
// is the mean over the phases of the service (of a phase-to-phase one, over
// its pairs; 0 without any); of a power, the sum over A, B and C. A
// parameter outside the known names or a phase the quantity does not have
// (an empty one included) gives 0.
double fParmValue(const ParmKey &key, const TrendSample &sample);
double fParmValue(QStringView parameter, QStringView phase, int configCode, const TrendSample &sample);

// Where an interruption point dips a voltage strip: its voltage of the
// strip's phase, or on a three-phase strip the mean over the service's
// phases, as the strip shows the voltages. Nothing for a strip of another
// quantity or phase.
std::optional<double> fEventValue(const ParmKey &key, const EventPoint &point);

// Per phase 0-2 of a sample; 0 for another phase.
double fPhaseVA(int phase, const TrendSample &sample);
double fPhaseWatts(int phase, const TrendSample &sample);
double fPhaseVArs(int phase, const TrendSample &sample);

// Sine and cosine of an angle in degrees, exactly 0 (and the other exactly
// 1 or -1) at whole multiples of 90 degrees: the unit's records hold angles
// such as 180.0 for reverse power at unity, which radians would turn into a
// sine of 1.2E-16 and so into a leading power factor.
double fSinDeg(double degrees);
double fCosDeg(double degrees);

// Degrees of the arc cosine; 0 from 1 up, 180 from -1 down.
double fAcosDeg(double x);

}  // namespace modSVChart
