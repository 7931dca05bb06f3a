#pragma once

// Where things sit on the strip chart, apart from any painting: times and x,
// values and y, strip positions and track bands, the plot inside the chart
// and the margins resizing keeps. The widget, the chart windows and the
// tests all place things through these.

#include <QLineF>
#include <QRectF>
#include <optional>
#include <span>
#include <vector>

namespace strip {

// The plot's edges as fractions of the chart's width (left, right) and
// height (top, bottom).
struct PlotEdges {
    double left;
    double right;
    double top;
    double bottom;
};

// The plot inside `chart`, a rectangle in any unit (pixels, or the unit
// square for fractions of the chart).
QRectF fPlotRect(const QRectF &chart, const PlotEdges &edges);

// The time axis across a plot: `start` (day serial) at x = `left`, `start` +
// `span` days at x = `left` + `width`.
struct TimeScale {
    double start;
    double span;
    double left;
    double width;

    double x(double time) const { return left + (time - start) / span * width; }
    double time(double x) const { return start + (x - left) / width * span; }
};

// A track's vertical extent as fractions of the plot height, 0 at the top.
struct TrackBand {
    double top;
    double bottom;
};

// A fraction of the plot height as a y in `plot`, and back.
inline double fPlotY(const QRectF &plot, double fraction) { return plot.top() + fraction * plot.height(); }
inline double fPlotFraction(const QRectF &plot, double y) { return (y - plot.top()) / plot.height(); }

// A track's caption, and what shares its line, is centred this many text
// heights above the track's top edge: just clear of the track's frame.
inline constexpr double kCaptionLift = 0.6;

// The band's rectangle within `plot`.
QRectF fTrackRect(const QRectF &plot, const TrackBand &band);

// The part of `line` inside `rect` (edges included); nothing when none is.
std::optional<QLineF> fLineInside(const QLineF &line, const QRectF &rect);

// The y of `value` in a track rectangle whose bottom edge shows `low` and
// top edge `high`; values beyond them fall outside it.
inline double fValueY(const QRectF &track, double value, double low, double high)
{
    return track.bottom() - (value - low) / (high - low) * track.height();
}

// A strip's position is the centre of the handle below its track, so the
// track's bottom edge sits half a handle above it and the next track's top
// half a handle below it.
inline double fHandleCentre(double trackBottom, double handle) { return trackBottom + handle / 2; }
// The handle centred at a strip's position: its top is the bottom of the
// track above, its bottom the top of the track below.
inline TrackBand fHandleBand(double position, double handle) { return {position - handle / 2, position + handle / 2}; }

// The band of track `index` of the strips whose positions are given, one per
// track: the first starts at the plot's top, the last ends at its bottom,
// and a handle of height `handle` lies around each position between them.
TrackBand fTrackBand(std::span<const double> positions, int index, double handle);

// `count` tracks spread evenly over the plot, top to bottom, `handle` apart.
std::vector<TrackBand> fSpreadTracks(int count, double handle);

// The handle under `y` in `plot` (the one below track i is i), taking
// `grab` more on either side of it; -1 when there is none.
int fHandleAt(const QRectF &plot, std::span<const TrackBand> bands, double y, double grab);

// The plot's top and the tracks as a drawing `height` units high needs them
// so that every track's caption line, `room` units high, lies clear of the
// track above (or of the drawing's top) and of its own frame: a narrower top
// margin, or gap between tracks, widened to `room` (a gap about the middle
// it had). Fractions as the chart holds them; plot edges and tracks that
// leave the room stay.
struct CaptionRoom {
    double plotTop;
    std::vector<TrackBand> bands;
};
CaptionRoom fCaptionRoom(std::span<const TrackBand> bands, const PlotEdges &edges, double height, double room);

// The plot margins in twips on a chart of `width` x `height` twips: what
// resizing keeps constant.
struct PlotMargins {
    double left;
    double right;
    double top;
    double bottom;
};
PlotMargins fPlotMargins(const PlotEdges &edges, double width, double height);
PlotEdges fPlotEdges(const PlotMargins &margins, double width, double height);

// The handle height (a fraction of the plot height) as the track pitch the
// window keeps in twips, and back. The pitch is measured against the plot's
// share of the chart's width when it was taken, and turned back with the
// share it has after a resize, so the handle grows and shrinks with the
// plot's width share rather than keeping its twips: the layout users know.
double fTrackPitch(double handle, const PlotEdges &edges, double height);
double fHandleHeight(double trackPitch, const PlotEdges &edges, double height);

}  // namespace strip
