/*
 * Pure helpers for the cursor: the read-out text, the arrow-key step for the held modifiers, and
 * the sample index that step lands on.
 */
#include "readout.h"

#include "numbertext.h"

#include <algorithm>
#include <cmath>

namespace modSVChart {

QString fReadoutText(const QString &parameter, double value, bool digital)
{
    if (std::isnan(value)) return QStringLiteral("no data");
    if (digital) return value != 0 ? QStringLiteral("Closed") : QStringLiteral("Open");
    // The sign selects Lead or Lag and only the magnitude is printed.
    if (parameter.compare(QLatin1String("Power Factor"), Qt::CaseInsensitive) == 0)
        return conv::formatNumber(std::fabs(value), u"##0.0") + (value < 0 ? QLatin1String("% Lead") : QLatin1String("% Lag"));
    const double size = std::fabs(value);
    // A size of exactly 1 falls through to the two-decimal pattern.
    if (size > 1) return conv::formatNumber(value, size < 1000 ? u"##0.0" : u"#####");
    return conv::formatNumber(value, u"0.00");
}

std::optional<int> fKeyStep(Qt::KeyboardModifiers modifiers)
{
    // Modifiers other than Shift, Ctrl and Alt are masked out, so they never change the step.
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (modifiers == Qt::NoModifier) return std::nullopt;
    if (modifiers == Qt::ShiftModifier) return 4;
    if (modifiers == Qt::ControlModifier) return 1;
    if (modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) return 24;
    if (modifiers == Qt::AltModifier) return 96;
    // Combinations such as Alt+Shift give 0, which leaves the cursor where it is.
    return 0;
}

std::optional<int> fStepIndex(double cursorTime, double chartStartTime, int samplesPerDay, int step, bool right,
                              int loadedSamples)
{
    if (loadedSamples < 1) return std::nullopt;
    const double last = loadedSamples - 1;
    // The sample under the cursor; without a cursor (time 0) far left of the load.
    const double under = std::floor((cursorTime - chartStartTime) * samplesPerDay + 0.00005);
    const double target = right ? under + step : under - step;
    // For example, with the cursor on sample 3 and a step of 4 to the left, the target is -1,
    // which is held at 0.
    return static_cast<int>(std::clamp(target, 0.0, last));
}

}  // namespace modSVChart
