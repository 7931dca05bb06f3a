#pragma once

// Scales and axes of the strip chart, apart from any painting: where the
// ticks of a track's scale and of the time axis go, and what they read.

#include <QString>
#include <QStringView>
#include <vector>

namespace strip {

// A step of 1, 2 or 5 times a power of ten giving at most `maxTicks`
// intervals over `range` (at least one interval).
double fNiceStep(double range, int maxTicks);

// Ticks at whole multiples of a nice step between `low` and `high`, both
// included when they fall on the step. Empty for an unreadable range; never
// more than maxTicks + 2 ticks, whatever the bounds.
std::vector<double> fScaleTicks(double low, double high, int maxTicks);

// The narrowest scale, as a fraction of its larger bound, that can be drawn.
inline constexpr double kNarrowestScale = 1e-9;
// A scale a track can be drawn on: finite bounds, the maximum above the
// minimum, by a range that is finite and not below kNarrowestScale.
bool fDrawableScale(double maximum, double minimum);

// The time axis: ticks at round times, and the label format that suits
// their spacing.
struct TimeTicks {
    std::vector<double> times;  // day serials
    double stepDays = 0;        // nominal spacing (months and years vary)
    QString format;             // "%I:%M:%S %p", "%I:%M %p", "%m/%d/%y", "%b, %y" or "%Y"
};

// At most `maxTicks` ticks between `start` and `start` + `span`.
TimeTicks fTimeTicks(double start, double span, int maxTicks);

// A tick's label: its time in the ticks' format; ticks closer than a day
// add the date on a second line at the first tick and at each midnight.
QString fTickLabel(const TimeTicks &ticks, std::size_t index);

// A day serial written with %I %M %S %p %m %d %y %b %Y (12-hour hour,
// minute, second, AM/PM, month, day, two-digit year, month name, year).
QString fAxisTimeText(double serial, QStringView format);

}  // namespace strip
