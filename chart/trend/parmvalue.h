#pragma once

// The charted quantities (volts, amps, kilowatts, power factor, phase angle
// ...) computed from one trend sample. The reports and the chart call these
// once per sample, so none of them allocates.

#include "trend/trendsample.h"

#include <QStringView>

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
};

// "3" gives 3, "N" gives 4, any other text the code of its first letter
// less the code of "A" ("A", "AB" 0; "B", "BC" 1; "C", "CA" 2). Empty: -1.
int fPhaseIndex(QStringView phase);
// The parameter is compared in lower case.
ParmKey fParmKey(QStringView parameter, QStringView phase);

// The quantity of a sample. A parameter outside the known names or a phase
// the quantity does not have (an empty one included) gives 0.
double fParmValue(const ParmKey &key, const TrendSample &sample);
double fParmValue(QStringView parameter, QStringView phase, const TrendSample &sample);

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
