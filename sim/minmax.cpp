/*
 * Finds, for each of the five groups and three channels, the highest and lowest value over the
 * whole minutes of a span, with the time each occurred. Each minute comes from service.minute;
 * minutes without power are skipped. take keeps an `any` flag per channel so the first real value
 * seeds both extremes. Channels that were never seen end at zero, stamped with `from`.
 */
#include "minmax.h"

namespace sim {

MinMaxTable minMaxTable(const Service &service, UnitTime from, UnitTime to)
{
    MinMaxTable t;
    bool any[5][3] = {};
    auto take = [&](int g, int c, double high, UnitTime highAt, double low, UnitTime lowAt) {
        // A minute where both values are zero is treated as an absent channel and never counts as
        // an extreme.
        if (high == 0 && low == 0) return;
        if (!any[g][c] || high > t.max[g][c].value) t.max[g][c] = {high, highAt};
        if (!any[g][c] || low < t.min[g][c].value) t.min[g][c] = {low, lowAt};
        any[g][c] = true;
    };
    // Adding a minute less one millisecond starts the loop at the first minute that begins at or
    // after `from`; the loop stops before the minute holding `to`, so partial minutes at either
    // end are left out.
    const qint64 first = minuteOf(from + kMsPerMinute - 1);
    for (qint64 m = first; m < minuteOf(to); ++m) {
        const MinuteValues v = service.minute(m);
        if (v.powerOff) continue;
        const UnitTime begin = m * kMsPerMinute;
        for (int c = 0; c < 3; ++c) {
            take(0, c, v.volts[c], begin, v.volts[c], begin);
            take(1, c, v.voltsPP[c], begin, v.voltsPP[c], begin);
            // Four-second extremes carry their own second within the minute, added to the minute's
            // start.
            take(2, c, v.maxVolts[c], begin + static_cast<qint64>(v.maxVoltsAt[c]) * kMsPerSecond, v.minVolts[c],
                 begin + static_cast<qint64>(v.minVoltsAt[c]) * kMsPerSecond);
            take(3, c, v.maxVoltsPP[c], begin, v.minVoltsPP[c], begin);
            take(4, c, v.amps[c], begin, v.amps[c], begin);
        }
    }
    for (int g = 0; g < 5; ++g)
        for (int c = 0; c < 3; ++c)
            if (!any[g][c]) t.max[g][c] = t.min[g][c] = {0.0, from};
    return t;
}

}  // namespace sim
