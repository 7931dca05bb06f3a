/*
 * Turns one trend sample into the value of a named parameter and phase. fParmKey resolves the
 * names once into a ParmKey, which fParmValue applies to each sample. Per-phase values come
 * straight from the sample; three-phase ones are averaged over the service's phases or summed over
 * A, B and C. Powers derive from volts, amps and angle through degree-based sine and cosine that
 * are exact at quarter turns.
 */
#include "parmvalue.h"

#include "trend/servicephases.h"

#include <cmath>
#include <numbers>

namespace modSVChart {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

double sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// Only 0 to 2 index the three-element arrays; callers handle 3 themselves, and any other phase
// gives 0.
bool isPhase(int p) { return p >= 0 && p <= 2; }

// A phase value (A, B, C) or, for the three-phase total, the mean of the
// service's first `count` phases.
double phaseOrMean(const double *v, int p, int count)
{
    if (p == 3) {
        double sum = 0;
        for (int k = 0; k < count; ++k) sum += v[k];
        // Volts {120, 121, 0} on a two-phase service give 120.5, leaving out the absent C; a count
        // of 0 gives 0.
        return count > 0 ? sum / count : 0.0;
    }
    return isPhase(p) ? v[p] : 0.0;
}

using PhasePower = double (*)(int, const TrendSample &);

double sumOverPhases(PhasePower power, const TrendSample &s)
{
    return power(0, s) + power(1, s) + power(2, s);
}

// A per-phase power quantity, or the sum over A, B and C; in thousands.
double kiloPower(PhasePower power, int p, const TrendSample &s)
{
    if (p == 3) return sumOverPhases(power, s) / 1000.0;
    return isPhase(p) ? power(p, s) / 1000.0 : 0.0;
}

// A signed percentage: positive when the reactive part is (lagging). With no
// reactive part at all it is unity, neither leading nor lagging, and shows
// as positive, as a single phase at 0 or 180 degrees does.
double powerFactor(int p, const TrendSample &s)
{
    if (p == 3) {
        const double S = sumOverPhases(fPhaseVA, s);
        // S is the sum of per-phase volt-amperes: with P 8000, S 10000 and Q negative the result
        // is -80, and an S of 0 gives 0.
        if (S == 0) return 0.0;
        const double P = sumOverPhases(fPhaseWatts, s);
        const double Q = sumOverPhases(fPhaseVArs, s);
        if (Q == 0) return 100.0 * std::fabs(P / S);
        return 100.0 * std::fabs(P / S) * sign(P) * sign(Q);
    }
    if (!isPhase(p)) return 0.0;
    const double sine = fSinDeg(s.angle[p]);
    // A single phase takes its sign from the sine: 30 degrees gives 86.6, 330 gives -86.6, and 0
    // or 180 give 100.
    return sine == 0 ? 100.0 : 100.0 * fCosDeg(s.angle[p]) * sign(sine);
}

double phaseAngle(int p, const TrendSample &s, bool plus)
{
    if (p == 3) {
        const double S = sumOverPhases(fPhaseVA, s);
        // Always between 0 and 180, from total watts over total volt-amperes.
        return S == 0 ? 0.0 : fAcosDeg(sumOverPhases(fPhaseWatts, s) / S);
    }
    if (!isPhase(p)) return 0.0;
    const double theta = s.angle[p];
    // The plus form maps angles above 180 into the negative half: 270 gives -90, while 180 stays
    // 180.
    return plus && theta > 180 ? theta - 360 : theta;
}

}  // namespace

double zInterpolate(double y1, double y2, double t1, double t, double t2)
{
    return y1 + (y2 - y1) * (t - t1) / (t2 - t1);
}

int fPhaseIndex(QStringView phase)
{
    if (phase.isEmpty()) return -1;
    if (phase == u"3") return 3;
    if (phase == u"N") return 4;
    int p = phase[0].unicode() - u'A';
    // Only the first character counts, so "AB" maps like "A" to 0; a character before "A" or past
    // "E" gives -1.
    return p >= 0 && p <= 4 ? p : -1;
}

ParmKey fParmKey(QStringView parameter, QStringView phase, int configCode)
{
    using Q = ParmKey::Quantity;
    static const struct {
        const char16_t *name;
        Q quantity;
    } kNames[] = {
        {u"voltage", Q::Voltage},          {u"v ph-ph", Q::VoltsPP},        {u"max v", Q::MaxVolts},
        {u"min v", Q::MinVolts},           {u"max ph-ph", Q::MaxVoltsPP},   {u"min ph-ph", Q::MinVoltsPP},
        {u"current", Q::Current},          {u"kw", Q::KW},                  {u"kvar", Q::KVAr},
        {u"kva", Q::KVA},                  {u"power factor", Q::PowerFactor},
        {u"phase angle +", Q::PhaseAnglePlus}, {u"phase angle -", Q::PhaseAngleMinus},
    };
    ParmKey key;
    key.phase = fPhaseIndex(phase);
    for (const auto &entry : kNames)
        if (parameter.compare(QStringView(entry.name), Qt::CaseInsensitive) == 0) key.quantity = entry.quantity;
    const ServicePhases service = fServicePhases(configCode);
    const bool pairs = key.quantity == Q::VoltsPP || key.quantity == Q::MaxVoltsPP || key.quantity == Q::MinVoltsPP;
    // Phase-to-phase quantities average over the service's pairs and all others over its phases: a
    // split-phase code gives 1 pair or 2 phases.
    key.servicePhases = pairs ? service.pairs : service.phases;
    return key;
}

double fParmValue(const ParmKey &key, const TrendSample &s)
{
    const int p = key.phase;
    const int n = key.servicePhases;
    using Q = ParmKey::Quantity;
    switch (key.quantity) {
    case Q::Voltage: return phaseOrMean(s.volts, p, n);
    case Q::VoltsPP: return phaseOrMean(s.voltsPP, p, n);
    case Q::MaxVolts: return phaseOrMean(s.maxVolts, p, n);
    case Q::MinVolts: return phaseOrMean(s.minVolts, p, n);
    case Q::MaxVoltsPP: return phaseOrMean(s.maxVoltsPP, p, n);
    case Q::MinVoltsPP: return phaseOrMean(s.minVoltsPP, p, n);
    // Neutral current is the fourth amps element; for every other quantity, phase 4 gives 0.
    case Q::Current: return p == 4 ? s.amps[3] : phaseOrMean(s.amps, p, n);
    case Q::KW: return kiloPower(fPhaseWatts, p, s);
    case Q::KVAr: return kiloPower(fPhaseVArs, p, s);
    case Q::KVA: return kiloPower(fPhaseVA, p, s);
    case Q::PowerFactor: return powerFactor(p, s);
    case Q::PhaseAnglePlus: return phaseAngle(p, s, true);
    case Q::PhaseAngleMinus: return phaseAngle(p, s, false);
    case Q::Unknown: break;
    }
    return 0.0;
}

double fParmValue(QStringView parameter, QStringView phase, int configCode, const TrendSample &sample)
{
    return fParmValue(fParmKey(parameter, phase, configCode), sample);
}

std::optional<double> fEventValue(const ParmKey &key, const EventPoint &point)
{
    // Only voltage strips on phases A to C or three-phase take event points, since those points
    // carry only phase voltages.
    if (key.quantity != ParmKey::Quantity::Voltage || key.phase < 0 || key.phase > 3) return std::nullopt;
    return phaseOrMean(point.volts, key.phase, key.servicePhases);
}

double fPhaseVA(int phase, const TrendSample &s)
{
    return isPhase(phase) ? s.volts[phase] * s.amps[phase] : 0.0;
}

double fPhaseWatts(int phase, const TrendSample &s)
{
    return isPhase(phase) ? fPhaseVA(phase, s) * fCosDeg(s.angle[phase]) : 0.0;
}

double fPhaseVArs(int phase, const TrendSample &s)
{
    return isPhase(phase) ? fPhaseVA(phase, s) * fSinDeg(s.angle[phase]) : 0.0;
}

double fSinDeg(double degrees)
{
    // fmod keeps the sign, so -90 stays -90 and 450 becomes 90; the exact comparisons then catch
    // each quarter turn.
    const double d = std::fmod(degrees, 360.0);  // exact
    if (d == 0 || std::fabs(d) == 180) return 0.0;
    if (d == 90 || d == -270) return 1.0;
    if (d == -90 || d == 270) return -1.0;
    return std::sin(d * kRadiansPerDegree);
}

double fCosDeg(double degrees)
{
    const double d = std::fmod(degrees, 360.0);
    if (std::fabs(d) == 90 || std::fabs(d) == 270) return 0.0;
    if (d == 0) return 1.0;
    if (std::fabs(d) == 180) return -1.0;
    return std::cos(d * kRadiansPerDegree);
}

double fAcosDeg(double x)
{
    if (x >= 1) return 0.0;
    if (x <= -1) return 180.0;
    // The arctangent of x over the square root of 1 - x squared, taken from a right angle, gives
    // the arc cosine: 0.5 gives 60.
    return (std::numbers::pi / 2 - std::atan(x / std::sqrt(1 - x * x))) * 180.0 / std::numbers::pi;
}

}  // namespace modSVChart
