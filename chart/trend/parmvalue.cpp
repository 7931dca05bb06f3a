#include "parmvalue.h"

#include "trend/modSVChart.h"

#include <cmath>
#include <numbers>

namespace modSVChart {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

double sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

bool inSamples(int index) { return index >= 0 && index < kTrendSampleCount; }
bool isPhase(int p) { return p >= 0 && p <= 2; }

// A phase value (A, B, C) or, for the three-phase total, the mean of the three.
double phaseOrMean(const double *v, int p)
{
    if (p == 3) return (v[0] + v[1] + v[2]) / 3.0;
    return isPhase(p) ? v[p] : 0.0;
}

// A per-phase power quantity, or the sum over A, B and C; in thousands.
double kiloPower(double (*power)(int, int), int p, int index)
{
    if (p == 3) return (power(0, index) + power(1, index) + power(2, index)) / 1000.0;
    return isPhase(p) ? power(p, index) / 1000.0 : 0.0;
}

double sumOverPhases(double (*power)(int, int), int index)
{
    return power(0, index) + power(1, index) + power(2, index);
}

// A signed percentage: positive when the reactive part is (lagging).
double powerFactor(int p, int index)
{
    if (p == 3) {
        double S = sumOverPhases(fPhaseVA, index);
        if (S == 0) return 0.0;
        double P = sumOverPhases(fPhaseWatts, index);
        double Q = sumOverPhases(fPhaseVArs, index);
        return 100.0 * std::fabs(P / S) * sign(P) * sign(Q);
    }
    if (!isPhase(p)) return 0.0;
    double theta = trendSamples[index].angle[p] * kRadiansPerDegree;
    double sine = std::sin(theta);
    return sine == 0 ? 100.0 : 100.0 * std::cos(theta) * sign(sine);
}

double phaseAngle(int p, int index, bool plus)
{
    if (p == 3) {
        double S = sumOverPhases(fPhaseVA, index);
        return S == 0 ? 0.0 : fAcosDeg(sumOverPhases(fPhaseWatts, index) / S);
    }
    if (!isPhase(p)) return 0.0;
    double theta = trendSamples[index].angle[p];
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
    return p >= 0 && p <= 4 ? p : -1;
}

ParmKey fParmKey(QStringView parameter, QStringView phase)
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
    return key;
}

double fParmValue(const ParmKey &key, int index)
{
    if (!inSamples(index)) return 0.0;
    const TrendSample &s = trendSamples[index];
    const int p = key.phase;
    using Q = ParmKey::Quantity;
    switch (key.quantity) {
    case Q::Voltage: return phaseOrMean(s.volts, p);
    case Q::VoltsPP: return phaseOrMean(s.voltsPP, p);
    case Q::MaxVolts: return phaseOrMean(s.maxVolts, p);
    case Q::MinVolts: return phaseOrMean(s.minVolts, p);
    case Q::MaxVoltsPP: return phaseOrMean(s.maxVoltsPP, p);
    case Q::MinVoltsPP: return phaseOrMean(s.minVoltsPP, p);
    case Q::Current: return p == 4 ? s.amps[3] : phaseOrMean(s.amps, p);
    case Q::KW: return kiloPower(fPhaseWatts, p, index);
    case Q::KVAr: return kiloPower(fPhaseVArs, p, index);
    case Q::KVA: return kiloPower(fPhaseVA, p, index);
    case Q::PowerFactor: return powerFactor(p, index);
    case Q::PhaseAnglePlus: return phaseAngle(p, index, true);
    case Q::PhaseAngleMinus: return phaseAngle(p, index, false);
    case Q::Unknown: break;
    }
    return 0.0;
}

double fParmValue(QStringView parameter, QStringView phase, int index)
{
    return fParmValue(fParmKey(parameter, phase), index);
}

double fPhaseVA(int phase, int index)
{
    if (!inSamples(index) || !isPhase(phase)) return 0.0;
    return trendSamples[index].volts[phase] * trendSamples[index].amps[phase];
}

double fPhaseWatts(int phase, int index)
{
    if (!inSamples(index) || !isPhase(phase)) return 0.0;
    return fPhaseVA(phase, index) * std::cos(trendSamples[index].angle[phase] * kRadiansPerDegree);
}

double fPhaseVArs(int phase, int index)
{
    if (!inSamples(index) || !isPhase(phase)) return 0.0;
    return fPhaseVA(phase, index) * std::sin(trendSamples[index].angle[phase] * kRadiansPerDegree);
}

double fAcosDeg(double x)
{
    if (x >= 1) return 0.0;
    if (x <= -1) return 180.0;
    return (std::numbers::pi / 2 - std::atan(x / std::sqrt(1 - x * x))) * 180.0 / std::numbers::pi;
}

}  // namespace modSVChart
