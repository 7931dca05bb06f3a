#include "columnspans.h"

#include <algorithm>
#include <cmath>

namespace strip {

namespace {

// floor() without a call into the maths library, for the numbers of a drawing.
inline double floorOf(double v)
{
    const auto i = static_cast<double>(static_cast<long long>(v));
    return i > v ? i - 1 : i;
}

// A row's number, floor() and ceil() alike. Rows this far outside the
// drawing are all as far outside it.
constexpr double kFarRow = 1e15;
inline double rowFloor(double v) { return floorOf(std::clamp(v, -kFarRow, kFarRow)); }
inline double rowCeil(double v) { return -rowFloor(-v); }

// A column's run of rows being gathered. x is in columns, y in rows: the
// samples' extent, and the rows the lines to its neighbours add.
struct Column {
    double index;
    double top;
    double bottom;
    double firstX, firstY;
    double lastX, lastY;
    double rowTop = 1e300;
    double rowBottom = -1e300;

    void cover(double row)
    {
        rowTop = std::min(rowTop, row);
        rowBottom = std::max(rowBottom, row);
    }
    // The lines between the samples light the rows whose middles they pass;
    // a column they pass no row's middle in, the row they lie in.
    std::pair<double, double> rows() const
    {
        double first = rowCeil(top - 0.5);
        double last = rowFloor(bottom - 0.5);
        if (first > last) first = last = rowFloor(top);
        return {std::min(first, rowTop), std::max(last, rowBottom)};
    }
};

// The line from the left column's last sample to the right one's first,
// which begins at x = `edge` (in columns), as the raster engine draws it: a
// steep line lights each row in the column where it passes the row's
// middle, a flatter one each column in the row where it passes the column's
// middle. Each column's run takes its share.
void shareJoin(Column &left, Column &right, double edge, double width)
{
    const double dx = (right.firstX - left.lastX) * width;
    const double dy = right.firstY - left.lastY;
    if (std::fabs(dy) > std::fabs(dx)) {
        const double crossing = left.lastY + dy * (edge - left.lastX) * width / dx;
        if (dy > 0) {
            const double split = rowCeil(crossing - 0.5);  // the first row right of the edge
            left.cover(split - 1);
            right.cover(split);
        } else {
            const double split = rowFloor(crossing - 0.5);  // the last row right of the edge
            left.cover(split + 1);
            right.cover(split);
        }
    } else {
        left.cover(rowFloor(left.lastY + dy * (edge - 0.5 - left.lastX) * width / dx));
        right.cover(rowFloor(left.lastY + dy * (edge + 0.5 - left.lastX) * width / dx));
    }
}

}  // namespace

void fColumnSpans(std::span<const ChartPoint> run, const PixelMap &map, int lowestRow, int highestRow,
                  std::vector<ColumnSpan> &spans, std::vector<QLineF> &lines)
{
    spans.clear();
    lines.clear();
    if (run.empty()) return;
    const double low = lowestRow;
    const double high = highestRow;
    const double width = map.width;
    const double columnAt = map.xAt / width;
    const double columnsPerDay = map.xPerDay / width;
    const double daysPerColumn = 1 / columnsPerDay;
    auto keep = [&](const Column &c) {
        const auto [top, bottom] = c.rows();
        spans.push_back({static_cast<int>(c.index), static_cast<int>(std::clamp(top, low, high)),
                         static_cast<int>(std::clamp(bottom, low, high))});
    };
    auto xOf = [&](double time) { return columnAt + (time - map.fromTime) * columnsPerDay; };
    auto yOf = [&](double value) { return map.yAt - (value - map.fromValue) * map.yPerValue; };
    auto at = [&](const ChartPoint &p) {
        const double x = xOf(p.time);
        const double y = yOf(p.value);
        // Far outside the drawing a column's number only needs to stay one.
        const double index = floorOf(std::clamp(x, -1e9, 1e9));
        return Column{index, y, y, x, y, x, y};
    };
    // x rises with time however it rounds, so a sample earlier than a time
    // whose x lies inside a column lies inside it too: most samples are
    // placed by their time alone, only those at a column's edge by their x.
    const bool timeOrdersColumns = std::isfinite(columnsPerDay) && columnsPerDay > 0;
    auto insideBefore = [&](double limit) {
        if (!timeOrdersColumns) return -HUGE_VAL;
        double time = map.fromTime + (limit - columnAt) * daysPerColumn;
        for (int step = 0; step < 4 && !(xOf(time) < limit); ++step) time -= std::fabs(time) * 1e-15 + 1e-300;
        return xOf(time) < limit ? time : -HUGE_VAL;
    };
    Column column = at(run.front());
    const std::size_t count = run.size();
    std::size_t k = 1;
    while (true) {
        // The extent of the column's samples: the line's lowest and highest
        // rows are those of its lowest and highest values.
        const double limit = column.index + 1;
        const double before = insideBefore(limit);
        double least = HUGE_VAL;
        double most = -HUGE_VAL;
        const std::size_t first = k;
        for (; k < count && run[k].time < before; ++k) {
            least = std::min(least, run[k].value);
            most = std::max(most, run[k].value);
        }
        for (; k < count && xOf(run[k].time) < limit; ++k) {
            least = std::min(least, run[k].value);
            most = std::max(most, run[k].value);
        }
        if (k > first) {
            column.top = std::min({column.top, yOf(least), yOf(most)});
            column.bottom = std::max({column.bottom, yOf(least), yOf(most)});
            column.lastX = xOf(run[k - 1].time);
            column.lastY = yOf(run[k - 1].value);
        }
        if (k == count) break;
        Column next = at(run[k]);
        if (next.index == column.index + 1)
            shareJoin(column, next, next.index, width);
        else
            lines.emplace_back(column.lastX * width, column.lastY, next.firstX * width, next.firstY);
        keep(column);
        column = next;
        ++k;
    }
    keep(column);
}

}  // namespace strip
