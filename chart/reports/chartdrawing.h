#pragma once

// The chart as paper and pictures show it, drawn by the strip chart's own
// routine: on white, inside a thin frame, with each track's caption (and its
// read-out) inside the track's frame. On the screen the captions sit above
// their tracks; on a page of another size and resolution that place would
// cut them with the frame line.

class QPainter;
class QRectF;
class StripChart;

namespace reports {

// Draws into `rect` of the painter; the chart shows on the screen as before.
void zDrawChart(StripChart &chart, QPainter &painter, const QRectF &rect);

}  // namespace reports
