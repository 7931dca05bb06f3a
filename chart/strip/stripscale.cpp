/*
 * Chooses tick positions and texts for the strip chart's scales. Value scales step by 1, 2 or 5
 * times a power of ten, and fDrawableScale rejects bounds too close for those ticks. The time axis
 * tries fixed steps from a second to two weeks, smallest first, then month multiples, and records
 * the step's label format, which fTickLabel later hands to fAxisTimeText. Dates are split and
 * rebuilt through the conv day-serial helpers.
 */
#include "stripscale.h"

#include "dayserial.h"
#include "numbertext.h"

#include <algorithm>
#include <cmath>

namespace strip {

namespace {

constexpr double kSecond = 1.0 / 86400.0;

// Sub-month steps in seconds, smallest first.
constexpr long long kFixedSteps[] = {
    1, 2, 5, 10, 15, 30,                              // seconds
    60, 120, 300, 600, 900, 1800,                     // minutes
    3600, 7200, 10800, 21600, 43200,                  // hours
    86400, 2 * 86400, 7 * 86400, 14 * 86400,          // days and weeks
};
// The last entry is taken whatever the span, so the month loop always returns.
constexpr int kMonthSteps[] = {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200};

QString formatFor(long long stepSeconds)
{
    if (stepSeconds < 60) return QStringLiteral("%I:%M:%S %p");
    if (stepSeconds < 86400) return QStringLiteral("%I:%M %p");
    return QStringLiteral("%m/%d/%y");
}

// Month number counted from year 0, and back to a day serial.
int monthIndex(double serial)
{
    // Floored so the time of day cannot matter; March of year 2024 is 2024 * 12 + 2 = 24290, and
    // monthStart reverses it.
    conv::DateTimeParts p = conv::dateTimeParts(std::floor(serial));
    return p.year * 12 + (p.month - 1);
}

double monthStart(int index)
{
    // A date that daySerial rejects comes back as serial 0.
    return conv::daySerial(index / 12, index % 12 + 1, 1).value_or(0.0);
}

}  // namespace

double fNiceStep(double range, int maxTicks)
{
    maxTicks = std::max(1, maxTicks);
    const double raw = std::fabs(range) / maxTicks;
    if (!(raw > 0) || !std::isfinite(raw)) return 1.0;
    // Range 87 over 10 ticks gives raw 8.7 and power 1, so the step is 10; range 100 over 8 gives
    // raw 12.5 and power 10, so 20. The 1e-9 slack keeps a raw value just above a nice step,
    // through rounding, from jumping to the next one.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw * (1 - 1e-9)) return m * power;
    return 10.0 * power;
}

std::vector<double> fScaleTicks(double low, double high, int maxTicks)
{
    std::vector<double> ticks;
    if (!std::isfinite(low) || !std::isfinite(high)) return ticks;
    if (low > high) std::swap(low, high);
    if (low == high) return {low};
    maxTicks = std::max(1, maxTicks);
    const double range = high - low;
    double step = std::isfinite(range) ? fNiceStep(range, maxTicks) : 0.0;
    // Bounds near the largest doubles: the range divided first stays finite.
    if (!(step > 0) || !std::isfinite(step)) step = fNiceStep(high / maxTicks - low / maxTicks, 1);
    const double tolerance = step * 1e-9;
    const double first = std::ceil((low - tolerance) / step);
    const double last = std::floor((high + tolerance) / step);
    // Counted in whole ticks, never by adding to a multiple: far from zero a
    // step smaller than the doubles' spacing would leave it where it was.
    const double count = std::min(last - first, static_cast<double>(maxTicks) + 1);
    for (int k = 0; k <= count; ++k) {
        const double value = (first + k) * step;
        // Far from zero neighbouring multiples can round to the same double and are kept once; a
        // value within the tolerance of zero is written as exactly 0.
        if (!ticks.empty() && value <= ticks.back()) continue;
        ticks.push_back(std::fabs(value) < tolerance ? 0.0 : value);
    }
    return ticks;
}

bool fDrawableScale(double maximum, double minimum)
{
    // Maximum 1 and minimum 1 - 1e-10 fail the width test; bounds of 1e308 and -1e308 fail because
    // their range overflows.
    if (!std::isfinite(maximum) || !std::isfinite(minimum) || !(maximum > minimum)) return false;
    const double range = maximum - minimum;
    // Narrower than this, the scale's own numbers cannot tell its ticks apart.
    return std::isfinite(range) && range >= kNarrowestScale * std::max(std::fabs(maximum), std::fabs(minimum));
}

TimeTicks fTimeTicks(double start, double span, int maxTicks)
{
    TimeTicks ticks;
    if (!(span > 0) || !std::isfinite(start) || !std::isfinite(span)) return ticks;
    maxTicks = std::max(1, maxTicks);
    const double end = start + span;

    for (long long stepSeconds : kFixedSteps) {
        const double step = stepSeconds * kSecond;
        // A one-day span with 10 ticks skips 2 hours (12 intervals) and takes 3 hours (8), with
        // the "%I:%M %p" format.
        if (span / step > maxTicks * (1 + 1e-9)) continue;
        ticks.stepDays = step;
        ticks.format = formatFor(stepSeconds);
        // Weeks start on Sundays (serial 1 was one); shorter steps at midnight.
        const double origin = stepSeconds == 7 * 86400 || stepSeconds == 14 * 86400 ? 1.0 : 0.0;
        // Whole seconds keep the ticks on round times however long the span.
        const long long startSeconds = std::llround((start - origin) * 86400.0);
        long long k = startSeconds / stepSeconds;
        // Division truncates toward zero, so a positive start that is not on a step moves up one:
        // start 0.3 days is 25920 s, k becomes 3, and the first tick is 32400 s, 9:00 AM.
        if (k * stepSeconds < startSeconds) ++k;
        for (;; ++k) {
            double t = origin + static_cast<double>(k * stepSeconds) * kSecond;
            // Half a second of slack keeps a tick that rounding put just past the end.
            if (t > end + kSecond / 2) break;
            ticks.times.push_back(t);
        }
        return ticks;
    }

    for (int months : kMonthSteps) {
        // A month counts as 30.44 days only for comparing the span with maxTicks; the ticks
        // themselves fall on real month starts.
        const double averageStep = months * 30.44;
        const bool largest = months == kMonthSteps[std::size(kMonthSteps) - 1];
        if (span / averageStep > maxTicks * (1 + 1e-9) && !largest) continue;
        ticks.stepDays = averageStep;
        ticks.format = months < 12 ? QStringLiteral("%b, %y") : QStringLiteral("%Y");
        int m = monthIndex(start);
        // Rounds up to a multiple of the step counted from year 0, so 3-month ticks fall on
        // January, April, July and October.
        m = (m + months - 1) / months * months;
        if (monthStart(m) < start - kSecond / 2) m += months;
        for (; monthStart(m) <= end + kSecond / 2; m += months) ticks.times.push_back(monthStart(m));
        return ticks;
    }
    return ticks;
}

QString fTickLabel(const TimeTicks &ticks, std::size_t index)
{
    if (index >= ticks.times.size()) return {};
    const double t = ticks.times[index];
    QString text = fAxisTimeText(t, ticks.format);
    if (ticks.stepDays < 1.0) {
        const conv::DateTimeParts p = conv::dateTimeParts(t);
        const bool midnight = p.hour == 0 && p.minute == 0 && p.second == 0;
        if (index == 0 || midnight) text += QLatin1Char('\n') + fAxisTimeText(t, u"%m/%d/%y");
    }
    return text;
}

QString fAxisTimeText(double serial, QStringView format)
{
    const conv::DateTimeParts p = conv::dateTimeParts(serial);
    const auto two = conv::twoDigits;
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A lone trailing % and any unknown directive are copied as written, and %% gives one %.
        if (format[i] != QLatin1Char('%') || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        switch (format[++i].unicode()) {
        case 'I': out += two(p.hour % 12 == 0 ? 12 : p.hour % 12); break;
        case 'M': out += two(p.minute); break;
        case 'S': out += two(p.second); break;
        case 'p': out += p.hour < 12 ? QLatin1String("AM") : QLatin1String("PM"); break;
        case 'm': out += two(p.month); break;
        case 'd': out += two(p.day); break;
        case 'y': out += two(p.year % 100); break;
        case 'b': out += conv::monthAbbreviation(p.month); break;
        case 'Y': out += QString::number(p.year); break;
        case '%': out += QLatin1Char('%'); break;
        default: out += QLatin1Char('%') + format[i]; break;
        }
    }
    return out;
}

}  // namespace strip
