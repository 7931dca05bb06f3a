/*
 * Computes the installation's measurements from the seed and the time alone. minute() builds one
 * minute from the load shape, the per-phase imbalance, the calibration and noise, then applies any
 * interruptions that start in it. interval(), energyKWh() and meanKW() combine minutes, and at()
 * adds per-second noise to the current minute for live readings. blinksOfDay() rebuilds a day's
 * interruptions on every call, so minute() and interruptions() agree without any stored state. The
 * optional outage given to the constructor blanks every minute it overlaps and is also listed as
 * an interruption.
 */
#include "service.h"

#include "noise.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace sim {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Indexed by service code. serviceType() clamps the code into 0 to 9, so a code out of range maps
// to the first or last entry.
const ServiceType kServiceTypes[10] = {
    {{120, 0, 0}, {0, 0, 0}, {0, -120, 120}, 1, false, true},            // 120 Single Phase
    {{120, 120, 0}, {240, 0, 0}, {0, 180, 0}, 2, false, true},           // 120 / 240 3 Wire
    {{120, 120, 120}, {208, 208, 208}, {0, -120, 120}, 3, true, true},   // 120 / 208 Y
    {{139, 139, 139}, {240, 240, 240}, {0, -120, 120}, 3, true, true},   // 139 / 240 Y
    {{240, 240, 0}, {240, 240, 240}, {0, -120, 120}, 4, false, false},   // 240 3 Wire Delta
    {{120, 120, 208}, {240, 240, 240}, {0, 180, 90}, 3, true, true},     // 240 4 Wire Delta
    {{277, 277, 277}, {480, 480, 480}, {0, -120, 120}, 3, true, true},   // 277 / 480 Y
    {{480, 480, 0}, {480, 480, 480}, {0, -120, 120}, 4, false, false},   // 480 3 Wire Delta
    {{240, 240, 416}, {480, 480, 480}, {0, 180, 90}, 3, true, true},     // 480 4 Wire Delta
    {{240, 240, 0}, {480, 0, 0}, {0, 180, 0}, 2, false, true},           // 240 / 480 3 Wire
};

// Fraction of the peak load through a working day, by hour.
constexpr std::pair<double, double> kLoadShape[] = {
    {0, 0.38}, {5, 0.36}, {7, 0.70}, {9, 0.90}, {12, 0.95}, {13, 0.85},
    {14, 1.00}, {17, 0.95}, {19, 0.65}, {22, 0.45}, {24, 0.38},
};

double normalisedAngle(double degrees)
{
    // fmod keeps the sign of its input, so -30 becomes 330.
    double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360.0 : a;
}

bool weekend(qint64 day)
{
    // Day 0, 30 December 1899, was a Saturday.
    const qint64 weekday = ((day % 7) + 7) % 7;  // 0 Saturday, 1 Sunday
    return weekday <= 1;
}

}  // namespace

const ServiceType &serviceType(int code)
{
    // For example, code 12 gives entry 9 and code -1 gives entry 0.
    return kServiceTypes[std::clamp(code, 0, 9)];
}

double Service::thd(const QList<Harmonic> &harmonics)
{
    double sum = 0.0;
    for (const Harmonic &h : harmonics) sum += h.percent * h.percent;
    // The square root of the summed squares: harmonics of 3% and 4% give 5%.
    return std::sqrt(sum);
}

double Service::percentOf(const QList<Harmonic> &harmonics, int order)
{
    for (const Harmonic &h : harmonics)
        if (h.order == order) return h.percent;
    return 0.0;
}

Service::Service(const UnitSettings &settings, std::optional<Interruption> outage)
    : m_settings(settings), m_type(serviceType(settings.setup.serviceType)), m_outage(outage)
{
    // Phase A is the reference at 1.0. B and C carry a smaller share of the load, fixed by the
    // seed, so their currents stay apart.
    m_imbalance = {1.0, 0.93 + 0.05 * noise01(settings.seed, 4, 0), 0.86 + 0.08 * noise01(settings.seed, 5, 0)};
}

double Service::load(qint64 minuteIndex) const
{
    // Floor division, so negative minutes land on the day before: minute -1 is day -1 at hour
    // 23.98.
    const qint64 day = minuteIndex >= 0 ? minuteIndex / 1440 : -((-minuteIndex + 1439) / 1440);
    const double hour = static_cast<double>(minuteIndex - day * 1440) / 60.0;
    double shape = kLoadShape[0].second;
    // Interpolates linearly between the bracketing hours: hour 8 lies between (7, 0.70) and (9,
    // 0.90) and gives 0.80.
    for (std::size_t i = 1; i < std::size(kLoadShape); ++i) {
        if (hour <= kLoadShape[i].first) {
            const auto [h0, v0] = kLoadShape[i - 1];
            const auto [h1, v1] = kLoadShape[i];
            shape = v0 + (v1 - v0) * (hour - h0) / (h1 - h0);
            break;
        }
    }
    // On Saturdays and Sundays the whole shape drops to 60%.
    if (weekend(day)) shape *= 0.6;
    const quint64 seed = m_settings.seed;
    // Slow noise on a 45-minute scale varies the load by up to 6%, and noise that changes every
    // minute adds 2%.
    return shape * (1.0 + 0.06 * smoothNoise(seed, 6, minuteIndex / 45.0) + 0.02 * noiseSigned(seed, 7, minuteIndex));
}

std::vector<Interruption> Service::blinksOfDay(qint64 day) const
{
    const quint64 seed = m_settings.seed;
    const double r = noise01(seed, 100, day);
    // Below 0.5 the day has no blink, below 0.85 it has one, and otherwise it has two.
    const int count = r < 0.5 ? 0 : r < 0.85 ? 1 : 2;
    std::vector<Interruption> blinks;
    for (int i = 0; i < count; ++i) {
        // Each blink draws from its own block of ten noise channels (200 onward, 210 onward), so
        // the two never share values.
        const quint64 s = 200 + 10 * static_cast<quint64>(i);
        Interruption b;
        b.start = day * kMsPerDay + static_cast<qint64>(noise01(seed, s, day) * 86400) * kMsPerSecond;
        const bool longOne = noise01(seed, s + 2, day) < 0.3;
        const double n = noise01(seed, s + 3, day);
        // Long blinks are stored as 1000 plus whole seconds, and short ones as a count of half
        // cycles starting at 4.
        b.duration = longOne ? 1001 + static_cast<int>(n * 8) : 4 + static_cast<int>(n * 57);
        for (int p = 0; p < 3; ++p) {
            if (m_type.phaseVolts[p] == 0) continue;
            const double full = m_type.phaseVolts[p] * m_settings.calibration[p] / 1000.0;
            const double minFraction = 0.15 + 0.55 * noise01(seed, s + 4 + p, day);
            // The average voltage lies between the minimum and 95% of the full voltage.
            const double avgFraction = minFraction + (0.95 - minFraction) * (0.3 + 0.5 * noise01(seed, s + 7 + p, day));
            b.minVolts[p] = full * minFraction;
            b.avgVolts[p] = full * avgFraction;
        }
        // The outage's duration is minus its seconds, so start minus duration is its end; a blink
        // that starts inside the outage is dropped.
        if (m_outage && b.start >= m_outage->start && b.start < m_outage->start - m_outage->duration * kMsPerSecond)
            continue;
        blinks.push_back(b);
    }
    // Blinks are generated in draw order, so they are sorted by start time here.
    std::sort(blinks.begin(), blinks.end(), [](const auto &a, const auto &b) { return a.start < b.start; });
    return blinks;
}

MinuteValues Service::minute(qint64 m) const
{
    MinuteValues v;
    const UnitTime begin = m * kMsPerMinute;
    // True when the minute [begin, begin + 1 minute) overlaps the outage [start, end).
    if (m_outage && begin + kMsPerMinute > m_outage->start &&
        begin < m_outage->start - m_outage->duration * kMsPerSecond) {
        v.powerOff = true;
        return v;
    }
    const quint64 seed = m_settings.seed;
    const double l = load(m);
    Triple factor{};
    std::complex<double> neutral;
    for (int p = 0; p < 3; ++p) {
        if (m_type.phaseVolts[p] == 0) continue;
        // The voltage sags 2.8% from no load to full load. At load 1 with no noise the factor is
        // 0.984 before calibration, which is in thousandths, so 1000 means no change.
        factor[p] = (1.012 - 0.028 * l + 0.006 * smoothNoise(seed, 20 + p, m / 60.0) +
                     0.0015 * noiseSigned(seed, 30 + p, m)) *
                    m_settings.calibration[p] / 1000.0;
        v.volts[p] = m_type.phaseVolts[p] * factor[p];
        v.amps[p] = m_settings.loadAmps * m_imbalance[p] * l * (1.0 + 0.015 * noiseSigned(seed, 10 + p, m));
        // The angle lags by 30 degrees at no load and by 14 at full load, plus a little noise and
        // the configured phase offset.
        v.angle[p] = normalisedAngle(14.0 + 16.0 * (1.0 - l) + 2.0 * smoothNoise(seed, 40 + p, m / 90.0) +
                                     m_settings.setup.phaseOffset);
        const double va = v.volts[p] * v.amps[p];
        v.kW[p] = va * std::cos(v.angle[p] * kDegree) / 1000.0;
        v.kVAr[p] = va * std::sin(v.angle[p] * kDegree) / 1000.0;
        const double spread = 0.002 + 0.003 * noise01(seed, 50 + p, m);
        v.maxVolts[p] = v.volts[p] * (1.0 + spread);
        v.minVolts[p] = v.volts[p] * (1.0 - 1.2 * spread);
        // The moments of the extremes are multiples of 4 seconds within the minute.
        v.maxVoltsAt[p] = 4.0 * static_cast<int>(noise01(seed, 56 + p, m) * 15);
        v.minVoltsAt[p] = 4.0 * static_cast<int>(noise01(seed, 59 + p, m) * 15);
        // The neutral current is the magnitude of the vector sum of the phase currents at their
        // electrical positions, so a balanced Y gives nearly zero.
        neutral += std::polar(v.amps[p], (m_type.position[p] - v.angle[p]) * kDegree);
    }
    if (m_type.neutral) v.ampsN = std::abs(neutral);

    for (int k = 0; k < 3; ++k) {
        if (m_type.lineVolts[k] == 0) continue;
        const double fa = factor[k], fb = factor[(k + 1) % 3];
        // A line voltage uses the mean of its two phases' factors, or the one factor present when
        // the other phase has no voltage.
        const double f = fa == 0 ? fb : fb == 0 ? fa : (fa + fb) / 2.0;
        v.voltsPP[k] = m_type.lineVolts[k] * f;
        const double spread = 0.002 + 0.003 * noise01(seed, 62 + k, m);
        v.maxVoltsPP[k] = v.voltsPP[k] * (1.0 + spread);
        v.minVoltsPP[k] = v.voltsPP[k] * (1.0 - 1.2 * spread);
    }

    const qint64 day = dayOf(begin);
    for (const Interruption &b : blinksOfDay(day)) {
        // Only blinks that start within this minute change its minima.
        if (b.start < begin || b.start >= begin + kMsPerMinute) continue;
        Triple dip{};
        for (int p = 0; p < 3; ++p) {
            if (v.volts[p] == 0) continue;
            dip[p] = b.minVolts[p] / v.volts[p];
            if (b.minVolts[p] < v.minVolts[p]) {
                v.minVolts[p] = b.minVolts[p];
                v.minVoltsAt[p] = static_cast<double>((b.start - begin) / kMsPerSecond);
            }
        }
        for (int k = 0; k < 3; ++k) {
            if (v.voltsPP[k] == 0) continue;
            const double da = dip[k], db = dip[(k + 1) % 3];
            const double d = da == 0 ? db : db == 0 ? da : (da + db) / 2.0;
            // A line's minimum scales its voltage by the mean dip ratio of its two phases, or by
            // the one nonzero ratio.
            v.minVoltsPP[k] = std::min(v.minVoltsPP[k], v.voltsPP[k] * d);
        }
    }
    return v;
}

IntervalValues Service::interval(qint64 firstMinute, int minutes, qint64 recordedFrom) const
{
    IntervalValues r;
    // Only the first minute is checked against recordedFrom.
    if (firstMinute < recordedFrom || minutes <= 0) return r;
    Triple maxV{}, maxPP{};
    // Minima start at 1e9 so that the first minute's values replace them.
    Triple minV = {1e9, 1e9, 1e9}, minPP = {1e9, 1e9, 1e9};
    for (int i = 0; i < minutes; ++i) {
        const MinuteValues m = minute(firstMinute + i);
        // A single power-off minute blanks the whole interval, returning the untouched result.
        if (m.powerOff) return r;
        for (int p = 0; p < 3; ++p) {
            r.volts[p] += m.volts[p] / minutes;
            r.voltsPP[p] += m.voltsPP[p] / minutes;
            r.kW[p] += m.kW[p] / minutes;
            r.kVAr[p] += m.kVAr[p] / minutes;
            maxV[p] = std::max(maxV[p], m.maxVolts[p]);
            minV[p] = std::min(minV[p], m.minVolts[p]);
            maxPP[p] = std::max(maxPP[p], m.maxVoltsPP[p]);
            minPP[p] = std::min(minPP[p], m.minVoltsPP[p]);
        }
        r.ampsN += m.ampsN / minutes;
    }
    r.blank = false;
    r.maxVolts = maxV;
    r.minVolts = minV;
    r.maxVoltsPP = maxPP;
    r.minVoltsPP = minPP;
    const double vThd = thd(m_settings.voltageHarmonics);
    const double iThd = thd(m_settings.currentHarmonics);
    const double i3 = percentOf(m_settings.currentHarmonics, 3);
    for (int p = 0; p < 3; ++p) {
        const double kva = std::hypot(r.kW[p], r.kVAr[p]);
        // Amps come from the mean kVA over the mean volts: 12 kW and 5 kVAr give 13 kVA, which is
        // 108.3 A at 120 V.
        r.amps[p] = r.volts[p] > 0 ? kva * 1000.0 / r.volts[p] : 0.0;
        r.angle[p] = kva > 0 ? normalisedAngle(std::atan2(r.kVAr[p], r.kW[p]) / kDegree) : 0.0;
        if (r.volts[p] > 0) r.voltageThd[p] = vThd;
        if (r.amps[p] > 0) {
            r.currentThd[p] = iThd;
            r.current3rd[p] = i3;
        }
    }
    if (r.volts[0] > 0) {
        r.voltage3rd = percentOf(m_settings.voltageHarmonics, 3);
        r.voltage5th = percentOf(m_settings.voltageHarmonics, 5);
    }
    return r;
}

std::vector<Interruption> Service::interruptions(UnitTime from, UnitTime to) const
{
    std::vector<Interruption> list;
    if (to <= from) return list;
    // dayOf(to - 1) keeps the end exclusive: a range ending exactly at midnight does not visit the
    // next day.
    for (qint64 day = dayOf(from); day <= dayOf(to - 1); ++day)
        for (const Interruption &b : blinksOfDay(day))
            if (b.start >= from && b.start < to) list.push_back(b);
    if (m_outage && m_outage->start >= from && m_outage->start < to) list.push_back(*m_outage);
    std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.start < b.start; });
    return list;
}

Instant Service::at(UnitTime time) const
{
    Instant now;
    const qint64 m = minuteOf(time);
    const MinuteValues v = minute(m);
    const quint64 seed = m_settings.seed;
    const qint64 second = time / kMsPerSecond;
    // Frequency code 1 selects 50 Hz, and any other code 60 Hz.
    now.frequency = (m_settings.setup.frequency == 1 ? 50.0 : 60.0) * (1.0 + 0.0003 * noiseSigned(seed, 82, second));
    const double hour = static_cast<double>(time - dayOf(time) * kMsPerDay) / (3600.0 * kMsPerSecond);
    // The daily sine peaks at 15:00, so the temperature runs from 19 to 29 degrees plus a little
    // noise.
    now.temperature = 24.0 + 5.0 * std::sin((hour - 9.0) / 24.0 * 2.0 * std::numbers::pi) +
                      0.5 * smoothNoise(seed, 83, m / 30.0);
    // During an outage only the frequency and temperature are filled in, and all electrical values
    // stay zero.
    if (v.powerOff) return now;
    for (int p = 0; p < 3; ++p) {
        if (v.volts[p] == 0) continue;
        now.volts[p] = v.volts[p] * (1.0 + 0.001 * noiseSigned(seed, 70 + p, second));
        now.amps[p] = v.amps[p] * (1.0 + 0.008 * noiseSigned(seed, 73 + p, second));
        now.angle[p] = normalisedAngle(v.angle[p] + 0.3 * noiseSigned(seed, 76 + p, second));
        const double va = now.volts[p] * now.amps[p];
        now.kW[p] = va * std::cos(now.angle[p] * kDegree) / 1000.0;
        now.kVAr[p] = va * std::sin(now.angle[p] * kDegree) / 1000.0;
    }
    for (int k = 0; k < 3; ++k) now.voltsPP[k] = v.voltsPP[k] * (1.0 + 0.001 * noiseSigned(seed, 79 + k, second));
    now.ampsN = v.ampsN * (1.0 + 0.01 * noiseSigned(seed, 85, second));
    return now;
}

double Service::energyKWh(UnitTime from, UnitTime to) const
{
    double sum = 0.0;
    for (qint64 m = minuteOf(from); m < minuteOf(to); ++m) {
        const MinuteValues v = minute(m);
        // Each minute's total kW divided by 60 is that minute's energy in kWh.
        sum += (v.kW[0] + v.kW[1] + v.kW[2]) / 60.0;
    }
    return sum;
}

double Service::meanKW(UnitTime from, UnitTime to) const
{
    const qint64 minutes = minuteOf(to) - minuteOf(from);
    // Energy x 60 over the minute count: 5 kWh over 30 minutes gives 10 kW. An empty or reversed
    // range gives 0.
    return minutes > 0 ? energyKWh(from, to) * 60.0 / static_cast<double>(minutes) : 0.0;
}

std::optional<Interruption> outageOf(const UnitSettings &settings, UnitTime now)
{
    const qint64 key = minuteOf(settings.recordingStart);
    Interruption outage;
    // The start is 26 hours after recording began plus up to 4 more, drawn from a key fixed by the
    // recording start minute.
    outage.start = settings.recordingStart + 26 * 3600 * kMsPerSecond +
                   static_cast<qint64>(noise01(settings.seed, 300, key) * 4 * 3600) * kMsPerSecond;
    // 720 seconds plus up to 1680 more gives 12 to 40 minutes, stored as minus the seconds.
    const int seconds = 720 + static_cast<int>(noise01(settings.seed, 301, key) * 1680);
    outage.duration = -seconds;
    // No outage is reported until its end has passed.
    if (outage.start + seconds * kMsPerSecond > now) return std::nullopt;
    return outage;
}

}  // namespace sim
