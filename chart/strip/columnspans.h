#pragma once

// A trace as pixel columns. Drawn at one or more samples a column, a line
// through the samples lights, in each column, one run of rows: from the
// lowest to the highest sample in it, stretched to where the line from the
// column's last sample to the next column's first crosses into that column.
// Drawing those runs costs what their pixels cost, however many samples lie
// behind them. Where the next sample lies further than the next column, the
// line between them is handed back to be drawn as a line.

#include "strip/decimate.h"

#include <QLineF>
#include <span>
#include <vector>

namespace strip {

// Device pixels of a time and a value: x = xAt + (time - fromTime) *
// xPerDay, y = yAt - (value - fromValue) * yPerValue; columns `width`
// pixels wide from x = 0, rows one pixel high from y = 0.
struct PixelMap {
    double fromTime;
    double xAt;
    double xPerDay;
    double fromValue;
    double yAt;
    double yPerValue;
    double width;
};

// One column's run of rows, `top` to `bottom` inclusive.
struct ColumnSpan {
    int column;
    int top;
    int bottom;
};

// Replaces `spans` and `lines` with the picture of `run` (samples in time
// order, every one with a value). Rows are kept between `lowestRow` and
// `highestRow`, a row beyond the drawing's edges on either side.
void fColumnSpans(std::span<const ChartPoint> run, const PixelMap &map, int lowestRow, int highestRow,
                  std::vector<ColumnSpan> &spans, std::vector<QLineF> &lines);

}  // namespace strip
