#pragma once

// The strip-chart widget: tracks stacked top to bottom on one shared time
// axis, each with its own scale, a movable cursor with read-out labels, and
// draggable handles between the tracks. Its operations keep the names the
// chart windows use (TrackCount, CurrentTrack, ScaleMax, AddBlock,
// CursorTime, TrackValue ...): per-track values address the track chosen by
// CurrentTrack, per-label values the label chosen by CurrentLabel; positions
// are fractions of the plot or widget size and times are day serials.
//
// The mouse places and drags the cursor (left button) and removes it (right
// button, ButtonEvent 2), drags the handles when they are shown, zooms the
// time axis (wheel) and pans it (middle button, or Shift with the wheel;
// ViewMoved).
//
// Traces are drawn as runs of rows per pixel column, so a redraw costs what
// their pixels cost, for 96 or 14,401 points a track. The widget keeps the drawing of
// everything but the cursor and labels as an image, so a cursor move only
// copies it. drawChart() paints the same picture onto any painter: the
// screen, a printer or an image.

#include "strip/columnspans.h"
#include "strip/decimate.h"
#include "strip/offscale.h"
#include "strip/stripgeometry.h"
#include "strip/timeview.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

class StripChart : public QWidget {
    Q_OBJECT
public:
    using ChartPoint = strip::ChartPoint;
    enum TrackKinds { Analog = 0, Digital = 1 };

    explicit StripChart(QWidget *parent = nullptr);

    // Tracks. Setting the count spreads the tracks evenly.
    int TrackCount() const { return static_cast<int>(m_tracks.size()); }
    void setTrackCount(int count);
    int CurrentTrack() const { return m_currentTrack; }
    void setCurrentTrack(int track);
    // Top and bottom edge of the current track, as fractions of the plot height.
    double TrackTop() const { return track().band.top; }
    void setTrackTop(double top);
    double TrackBottom() const { return track().band.bottom; }
    void setTrackBottom(double bottom);
    // The values at the track's top and bottom edge.
    double ScaleMax() const { return track().scaleMax; }
    void setScaleMax(double value);
    double ScaleMin() const { return track().scaleMin; }
    void setScaleMin(double value);
    // The range its scale labels cover.
    double AxisMax() const { return track().axisMax; }
    void setAxisMax(double value);
    double AxisMin() const { return track().axisMin; }
    void setAxisMin(double value);
    QColor PenColor() const { return track().pen; }
    void setPenColor(const QColor &color);
    QColor TrackBackColor() const { return track().back; }
    void setTrackBackColor(const QColor &color);
    // A line of text at the right end of the line above the track, in the
    // track's colour, kept clear of the track's read-outs; empty: none.
    QString TrackNote() const { return track().note; }
    void setTrackNote(const QString &note);
    // Analog tracks read out numbers; digital ones switch states.
    int TrackKind() const { return track().kind; }
    void setTrackKind(int kind);
    // The data channel the track draws; a new track draws its own index.
    int TrackChannel() const { return track().channel; }
    void setTrackChannel(int channel);
    // Values shaded beneath the track's trace, on the trace's scale and cut
    // to the track; none by default.
    struct ValueBand {
        double low;
        double high;
    };
    std::optional<ValueBand> TrackShade() const { return track().shade; }
    void setTrackShade(std::optional<ValueBand> shade);
    int ChannelCount() const { return static_cast<int>(m_channels.size()); }
    void setChannelCount(int count);

    // Handles: the movable boundaries between tracks. Changing the height
    // spreads the tracks evenly. Mode 0 hides them, 3 shows them for dragging.
    double HandleHeight() const { return m_handleHeight; }
    void setHandleHeight(double height);
    int HandleMode() const { return m_handleMode; }
    void setHandleMode(int mode);

    // Text labels, placed by their horizontal position and vertical centre
    // as fractions of the widget; align 0 starts the text there, 1 centres
    // it, 2 ends it there. A label takes the colour of its track.
    int LabelCount() const { return static_cast<int>(m_labels.size()); }
    void setLabelCount(int count);
    int CurrentLabel() const { return m_currentLabel; }
    void setCurrentLabel(int label);
    double LabelX() const { return label().x; }
    void setLabelX(double x);
    double LabelY() const { return label().y; }
    void setLabelY(double y);
    int LabelAlign() const { return label().align; }
    void setLabelAlign(int align);
    int LabelTrack() const { return label().track; }
    void setLabelTrack(int track);
    QString LabelCaption() const { return label().caption; }
    void setLabelCaption(const QString &caption);

    // The plot's edges as fractions of the widget size.
    double PlotLeft() const { return m_plot.left; }
    void setPlotLeft(double value);
    double PlotRight() const { return m_plot.right; }
    void setPlotRight(double value);
    double PlotTop() const { return m_plot.top; }
    void setPlotTop(double value);
    double PlotBottom() const { return m_plot.bottom; }
    void setPlotBottom(double value);
    strip::PlotEdges plotEdges() const { return m_plot; }

    // The time axis. The whole span starts at the first point added after
    // ClearAll (or where setStartTime puts it) and lasts the days last given
    // to setSpanDays. StartTime and SpanDays read the part in view: the view
    // begins TimeOffset days into the whole span. SetView(from, to) shows a
    // part given as fractions of the whole; (0, 1) shows all of it. Until a
    // point is added or the start is set, the axis shows no times.
    double SpanDays() const { return m_view->span(); }
    void setSpanDays(double days);
    double TimeOffset() const { return m_view->offset(); }
    void setTimeOffset(double days);
    double StartTime() const { return m_view->start(); }
    void setStartTime(double time);
    void SetView(double from, double to);
    // 0: no cursor.
    double CursorTime() const { return m_view->cursor(); }
    void setCursorTime(double time);
    // The time axis and cursor the chart draws and moves: its own, or from
    // now on `view`, which must outlive the chart. What the chart's own view
    // held is not carried over.
    void setTimeView(strip::TimeView &view);

    // Data: per channel, points drawn in time order however they were added;
    // a point whose value is NaN breaks the line (no recorded sample there).
    int PointCapacity() const { return m_pointCapacity; }
    void setPointCapacity(int capacity);
    void ClearAll();
    void ClearTrack(int channel);
    void AddBlock(int channel, std::span<const ChartPoint> block);
    void AddPoint(int channel, double time, double value);
    void Redraw();
    // The drawn value of the track at the cursor (0 without a cursor, NaN
    // where the track has no recorded sample).
    double TrackValue(int track) const;

    // The widget's background; set to white for printing.
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    // Draws the chart onto a painter at a place and size given in inches.
    void PrintChart(QPainter &painter, double left, double top, double width, double height);

    // The parts of the picture, bottom to top: the tracks with their value
    // grid and frames (and the handles), the scales' numbers, the time axis
    // with its grid, the traces, and the cursor with the labels.
    enum class Layer { Background, ScaleTexts, TimeAxis, Traces, Overlay };
    // One part into `rect` of any painter.
    void drawLayer(QPainter &painter, const QRectF &rect, Layer layer) const;
    // The whole chart, every layer, into `rect` of any painter.
    void drawChart(QPainter &painter, const QRectF &rect) const;
    // The picture the screen shows. The tracks and scales are kept as an
    // image, redrawn only when the layout or the size changed. A new view
    // or new data is drawn straight onto the painter; shown again unchanged
    // (the cursor moved), the picture under the cursor and labels is kept as
    // an image and copied. The cursor and labels go on top.
    void drawScreen(QPainter &painter);

signals:
    void CursorMoved(double time);
    void ButtonEvent(int code);  // 2: the user removed the cursor
    // The user zoomed or panned the time axis.
    void ViewMoved();
    void HandlesMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Track {
        strip::TrackBand band{0, 1};
        double scaleMax = 100;
        double scaleMin = 0;
        double axisMax = 100;
        double axisMin = 0;
        QColor pen = Qt::black;
        QColor back = Qt::white;
        int kind = Analog;
        int channel = 0;
        QString note;
        std::optional<ValueBand> shade;
    };
    struct Label {
        double x = 0;
        double y = 0;
        int align = 0;
        int track = 0;
        QString caption;
    };
    struct Channel {
        std::vector<ChartPoint> points;
        bool unsorted = false;
        // The extent of the values, so that a redraw knows without a look
        // at the points whether any lies beyond a scale.
        double lowest = HUGE_VAL;
        double highest = -HUGE_VAL;

        void clear();
    };
    enum class Drag { None, Cursor, Handle, Pan };

    Track &track();
    const Track &track() const;
    Label &label();
    const Label &label() const;
    std::span<const ChartPoint> points(int channel) const;
    void addPoints(int channel, std::span<const ChartPoint> block);
    void spreadTracks();
    // After a change of the layout: everything is drawn again.
    void invalidate();
    // After a change of the view, the data or the traces' look.
    void invalidateView();

    // Geometry within a drawing rectangle.
    QRectF plotRect(const QRectF &rect) const { return strip::fPlotRect(rect, m_plot); }
    QRectF trackRect(const QRectF &plot, int index) const { return strip::fTrackRect(plot, m_tracks[index].band); }
    strip::TimeScale timeScale(const QRectF &plot) const;
    int handleAt(const QPointF &pos) const;

    struct Frame;
    Frame frame(QPainter &painter, const QRectF &rect) const;
    void drawLayers(QPainter &painter, const QRectF &rect, std::initializer_list<Layer> layers) const;
    std::vector<double> scaleTicks(const Frame &f, int track) const;
    void fillAround(QPainter &painter, const Frame &f) const;
    void drawBackground(QPainter &painter, const Frame &f) const;
    void drawScaleTexts(QPainter &painter, const Frame &f) const;
    void drawTimeAxis(QPainter &painter, const Frame &f) const;
    void drawTraces(QPainter &painter, const Frame &f) const;
    void fillShade(QPainter &painter, const QRectF &track, const ValueBand &shade, const Track &t, const QRect &clip) const;
    void drawOffScaleMarks(QPainter &painter, const strip::PixelMap &map, const QRect &clip, double unit,
                           const QColor &pen) const;
    void drawOverlay(QPainter &painter, const Frame &f) const;
    QRectF labelBox(const Label &label, const Frame &f) const;
    void drawNotes(QPainter &painter, const Frame &f) const;
    void paintLayers(QPainter &painter, const Frame &f, std::initializer_list<Layer> layers) const;
    void drawView(QPainter &painter, const Frame &f) const;

    void placeCursor(double x);

    std::vector<Track> m_tracks;
    int m_currentTrack = 0;
    // Mutable: points added out of order are sorted when first read.
    mutable std::vector<Channel> m_channels;
    std::vector<Label> m_labels;
    int m_currentLabel = 0;
    double m_handleHeight = 0.04;
    int m_handleMode = 0;
    strip::PlotEdges m_plot{0.08, 0.98, 0.05, 0.9};
    strip::TimeView m_ownView;
    strip::TimeView *m_view = &m_ownView;
    int m_pointCapacity = 14401;
    QColor m_backColor{232, 232, 232};

    QImage m_layout;  // the tracks and scales, as the screen shows them
    bool m_layoutValid = false;
    bool m_viewShown = false;  // the view has been drawn once as it is
    QImage m_image;  // then kept: the layout with the time axis and traces
    bool m_imageValid = false;
    // Buffers reused by every redraw.
    mutable std::vector<strip::ColumnSpan> m_spans;
    mutable std::vector<QLineF> m_joins;
    mutable std::vector<QRect> m_rects;
    mutable std::vector<QLineF> m_lines;
    mutable std::vector<strip::ChartPoint> m_pinned;
    mutable std::vector<strip::OffScaleStretch> m_stretches;
    mutable std::vector<strip::OffScaleColumns> m_marks;
    mutable std::vector<QRect> m_bands;

    Drag m_drag = Drag::None;
    int m_dragHandle = -1;
    double m_panX = 0;
    double m_panOffset = 0;
};
