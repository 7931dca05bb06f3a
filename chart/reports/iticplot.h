#pragma once

// The recorded events as points of magnitude (percent of nominal) against
// duration (seconds, on a logarithmic axis) over the ITIC tolerance curve,
// those outside the tolerance region marked. One routine for the screen,
// the printer and the saved pictures.

#include "reports/eventstandards.h"

#include <QRectF>
#include <span>

class QPainter;

namespace reports {

// The axes' reach: 0.1 ms to 10,000 s, 0 to 200 %. An event beyond them is
// drawn at their edge.
inline constexpr double kPlotShortestSeconds = 1e-4;
inline constexpr double kPlotLongestSeconds = 1e4;
inline constexpr double kPlotHighestPercent = 200;

void zDrawItic(QPainter &painter, const QRectF &rect, std::span<const EventJudgement> events);

}  // namespace reports
