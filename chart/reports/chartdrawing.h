#pragma once

// The chart as paper and pictures show it, drawn by the strip chart's own
// routine: on white, inside a thin frame, with each track's caption (and its
// read-out and note) on the line above the track as on the screen. Where a
// page of another size leaves that line too little room between the tracks
// or above the plot, the drawing widens the gap, so no frame line or trace
// crosses a caption.

#include <QStringList>

class QPainter;
class QPointF;
class QRectF;
class StripChart;

namespace reports {

// Draws into `rect` of the painter; the chart shows on the screen as before.
void zDrawChart(StripChart &chart, QPainter &painter, const QRectF &rect);

// `lines` from `topLeft` down, a line apart, in the chart's font, in black;
// returns the height they take.
double zDrawHeaderLines(const StripChart &chart, QPainter &painter, const QPointF &topLeft, const QStringList &lines);

// On white: the header lines at the top of `rect`, level with the plot's
// left edge, and the chart under them; without lines the chart fills `rect`.
void zDrawChartPage(StripChart &chart, QPainter &painter, const QRectF &rect, const QStringList &header);

}  // namespace reports
