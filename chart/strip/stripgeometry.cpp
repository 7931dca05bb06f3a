/*
 * Turns the chart's layout, held as fractions, into rectangles and back: the plot from its edges,
 * a track from its band, bands from strip positions or an even spread, and the handle under a y.
 * fCaptionRoom widens the top margin and the gaps between tracks, and the margin and pitch pairs
 * convert fractions to twips and back. Every result depends only on the arguments.
 */
#include "stripgeometry.h"

#include <algorithm>

namespace strip {

QRectF fPlotRect(const QRectF &chart, const PlotEdges &edges)
{
    return QRectF(QPointF(chart.left() + edges.left * chart.width(), chart.top() + edges.top * chart.height()),
                  QPointF(chart.left() + edges.right * chart.width(), chart.top() + edges.bottom * chart.height()));
}

QRectF fTrackRect(const QRectF &plot, const TrackBand &band)
{
    return QRectF(QPointF(plot.left(), fPlotY(plot, band.top)), QPointF(plot.right(), fPlotY(plot, band.bottom)));
}

std::optional<QLineF> fLineInside(const QLineF &line, const QRectF &rect)
{
    // The line as p1 + u (p2 - p1), u from 0 to 1, narrowed by each edge in turn.
    const double dx = line.dx();
    const double dy = line.dy();
    double from = 0;
    double to = 1;
    // Each edge gives a limit towards * u <= room. A zero `towards` means the line runs parallel
    // to that edge and is inside only if room is not negative. A negative one raises the start, a
    // positive one lowers the end, and the line misses once they cross.
    auto narrow = [&](double towards, double room) {
        if (towards == 0) return room >= 0;
        const double u = room / towards;
        if (towards < 0) from = std::max(from, u);
        else to = std::min(to, u);
        return from <= to;
    };
    if (!narrow(-dx, line.x1() - rect.left()) || !narrow(dx, rect.right() - line.x1()) ||
        !narrow(-dy, line.y1() - rect.top()) || !narrow(dy, rect.bottom() - line.y1()))
        return std::nullopt;
    return QLineF(line.pointAt(from), line.pointAt(to));
}

TrackBand fTrackBand(std::span<const double> positions, int index, double handle)
{
    const int last = static_cast<int>(positions.size()) - 1;
    return {index > 0 ? fHandleBand(positions[index - 1], handle).bottom : 0.0,
            index < last ? fHandleBand(positions[index], handle).top : 1.0};
}

std::vector<TrackBand> fSpreadTracks(int count, double handle)
{
    std::vector<TrackBand> bands;
    if (count < 1) return bands;
    // The handles take count - 1 slices and the tracks share the rest, never below zero: 3 tracks
    // with handle 0.04 give 0 to 0.3067, 0.3467 to 0.6533 and 0.6933 to 1, the last pinned to 1 to
    // absorb rounding.
    const double height = std::max(0.0, (1.0 - (count - 1) * handle) / count);
    for (int i = 0; i < count; ++i) {
        const double top = i * (height + handle);
        bands.push_back({top, i == count - 1 ? 1.0 : top + height});
    }
    return bands;
}

int fHandleAt(const QRectF &plot, std::span<const TrackBand> bands, double y, double grab)
{
    // Handle i runs from track i's bottom to track i+1's top, widened by `grab`; the first match
    // wins, so where grab zones overlap the upper handle is taken.
    for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
        const double top = fPlotY(plot, bands[i].bottom) - grab;
        const double bottom = fPlotY(plot, bands[i + 1].top) + grab;
        if (y >= top && y <= bottom) return static_cast<int>(i);
    }
    return -1;
}

PlotMargins fPlotMargins(const PlotEdges &edges, double width, double height)
{
    return {edges.left * width, (1 - edges.right) * width, edges.top * height, (1 - edges.bottom) * height};
}

PlotEdges fPlotEdges(const PlotMargins &margins, double width, double height)
{
    return {margins.left / width, 1 - margins.right / width, margins.top / height, 1 - margins.bottom / height};
}

double fTrackPitch(double handle, const PlotEdges &edges, double height)
{
    // Handle 0.04 with the plot spanning 0.9 of the width on a chart 5000 high gives 0.04 / 0.9 *
    // 5000 = 222.2; fHandleHeight with the same edges returns 0.04.
    return handle / (edges.right - edges.left) * height;
}

CaptionRoom fCaptionRoom(std::span<const TrackBand> bands, const PlotEdges &edges, double height, double room)
{
    CaptionRoom layout{edges.top, {bands.begin(), bands.end()}};
    if (!(height > 0) || !(room > 0)) return layout;
    layout.plotTop = std::max(edges.top, room / height);
    const double plotHeight = (edges.bottom - layout.plotTop) * height;
    if (!(plotHeight > 0)) return layout;
    // Room 20 on a drawing 500 high with edges top 0.03 and bottom 0.9 raises the top to 0.04,
    // leaving 430 units and a gap of 0.0465, so tracks meeting at 0.48 and 0.52 move to 0.4767 and
    // 0.5233.
    const double gap = room / plotHeight;
    for (std::size_t i = 0; i + 1 < layout.bands.size(); ++i) {
        TrackBand &above = layout.bands[i];
        TrackBand &below = layout.bands[i + 1];
        if (below.top - above.bottom >= gap) continue;
        const double middle = (above.bottom + below.top) / 2;
        above.bottom = middle - gap / 2;
        below.top = middle + gap / 2;
    }
    return layout;
}

double fHandleHeight(double trackPitch, const PlotEdges &edges, double height)
{
    return (edges.right - edges.left) * trackPitch / height;
}

}  // namespace strip
