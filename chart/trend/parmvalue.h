#pragma once

// The charted quantities (volts, amps, kilowatts, power factor, phase angle
// ...) computed from one sample of trendSamples. The reports and the chart
// call these once per sample, so none of them allocates.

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

// The quantity at trendSamples[index]. A parameter outside the known names,
// a phase the quantity does not have (an empty one included) or an index
// outside the array gives 0.
double fParmValue(const ParmKey &key, int index);
double fParmValue(QStringView parameter, QStringView phase, int index);

// Per phase 0-2 at trendSamples[index].
double fPhaseVA(int phase, int index);
double fPhaseWatts(int phase, int index);
double fPhaseVArs(int phase, int index);

// Degrees of the arc cosine; 0 from 1 up, 180 from -1 down.
double fAcosDeg(double x);

}  // namespace modSVChart
