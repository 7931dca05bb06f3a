#include "stripchart.h"

#include "numbertext.h"
#include "strip/columnspans.h"
#include "strip/devicepixels.h"
#include "strip/stripscale.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinTrackHeight = 0.02;  // of the plot height, while a handle is dragged
constexpr double kZoomPerNotch = 1.25;
constexpr double kPanPerNotch = 0.1;      // of the span in view
const QColor kGridColor(222, 222, 222);
const QColor kFrameColor(150, 150, 150);
const QColor kHandleColor(200, 200, 200);
const QColor kTextColor(40, 40, 40);
// Pale, and see-through so the value grid shows in the shade.
const QColor kShadeColor(0, 170, 0, 40);
// The widest time-axis label, which spaces the ticks.
const QString kWidestTime = QStringLiteral("00:00:00 PM");

// Painter units per screen pixel: 1 on the screen, more on a printer.
double deviceUnit(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    return device ? std::max(1.0, device->logicalDpiY() / 96.0) : 1.0;
}

}  // namespace

StripChart::StripChart(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted: nothing need be cleared before.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Strip chart"));
    setMouseTracking(true);
    m_channels.resize(1);
    m_tracks.resize(1);
    spreadTracks();
    setLabelCount(1);
}

// ---- tracks ----

StripChart::Track &StripChart::track() { return m_tracks[std::clamp(m_currentTrack, 0, TrackCount() - 1)]; }
const StripChart::Track &StripChart::track() const
{
    return m_tracks[std::clamp(m_currentTrack, 0, TrackCount() - 1)];
}

void StripChart::setTrackCount(int count)
{
    count = std::max(1, count);
    const int old = TrackCount();
    m_tracks.resize(count);
    for (int i = old; i < count; ++i) m_tracks[i].channel = i;
    m_currentTrack = std::min(m_currentTrack, count - 1);
    spreadTracks();
    invalidate();
}

void StripChart::setCurrentTrack(int index) { m_currentTrack = std::clamp(index, 0, TrackCount() - 1); }

void StripChart::setTrackTop(double top) { track().band.top = top; invalidate(); }
void StripChart::setTrackBottom(double bottom) { track().band.bottom = bottom; invalidate(); }
void StripChart::setScaleMax(double value) { track().scaleMax = value; invalidateView(); }
void StripChart::setScaleMin(double value) { track().scaleMin = value; invalidateView(); }
void StripChart::setAxisMax(double value) { track().axisMax = value; invalidate(); }
void StripChart::setAxisMin(double value) { track().axisMin = value; invalidate(); }
void StripChart::setPenColor(const QColor &color) { track().pen = color; invalidateView(); }
void StripChart::setTrackBackColor(const QColor &color) { track().back = color; invalidate(); }
void StripChart::setTrackKind(int kind) { track().kind = kind; }
void StripChart::setTrackNote(const QString &note) { track().note = note; update(); }
void StripChart::setTrackChannel(int channel) { track().channel = channel; invalidateView(); }
void StripChart::setTrackShade(std::optional<ValueBand> shade) { track().shade = shade; invalidateView(); }

void StripChart::setChannelCount(int count)
{
    m_channels.resize(std::max(1, count));
    invalidateView();
}

void StripChart::spreadTracks()
{
    const auto bands = strip::fSpreadTracks(TrackCount(), m_handleHeight);
    for (int i = 0; i < TrackCount(); ++i) m_tracks[i].band = bands[i];
}

void StripChart::setHandleHeight(double height)
{
    m_handleHeight = std::clamp(height, 0.0, 0.5);
    spreadTracks();
    invalidate();
}

void StripChart::setHandleMode(int mode)
{
    m_handleMode = mode;
    invalidate();
}

// ---- labels ----

StripChart::Label &StripChart::label() { return m_labels[std::clamp(m_currentLabel, 0, LabelCount() - 1)]; }
const StripChart::Label &StripChart::label() const
{
    return m_labels[std::clamp(m_currentLabel, 0, LabelCount() - 1)];
}

void StripChart::setLabelCount(int count)
{
    count = std::max(1, count);
    const int old = LabelCount();
    m_labels.resize(count);
    for (int i = old; i < count; ++i) {
        m_labels[i].x = m_plot.left;
        m_labels[i].y = m_plot.top;
    }
    m_currentLabel = std::min(m_currentLabel, count - 1);
    update();
}

void StripChart::setCurrentLabel(int index) { m_currentLabel = std::clamp(index, 0, LabelCount() - 1); }
void StripChart::setLabelX(double x) { label().x = x; update(); }
void StripChart::setLabelY(double y) { label().y = y; update(); }
void StripChart::setLabelAlign(int align) { label().align = align; update(); }
void StripChart::setLabelTrack(int index) { label().track = index; update(); }
void StripChart::setLabelCaption(const QString &caption) { label().caption = caption; update(); }

// ---- plot and time axis ----

void StripChart::setPlotLeft(double value) { m_plot.left = value; invalidate(); }
void StripChart::setPlotRight(double value) { m_plot.right = value; invalidate(); }
void StripChart::setPlotTop(double value) { m_plot.top = value; invalidate(); }
void StripChart::setPlotBottom(double value) { m_plot.bottom = value; invalidate(); }

void StripChart::setSpanDays(double days)
{
    if (m_view->setWholeSpan(days)) invalidateView();
}

void StripChart::setTimeOffset(double days)
{
    if (m_view->setOffset(days)) invalidateView();
}

void StripChart::setStartTime(double time)
{
    m_view->setStart(time);
    invalidateView();
}

void StripChart::SetView(double from, double to)
{
    if (m_view->showPart(from, to)) invalidateView();
}

void StripChart::setCursorTime(double time)
{
    m_view->setCursor(time);
    update();
}

void StripChart::setTimeView(strip::TimeView &view)
{
    m_view = &view;
    invalidateView();
}

// ---- data ----

void StripChart::setPointCapacity(int capacity) { m_pointCapacity = std::max(0, capacity); }

void StripChart::Channel::clear()
{
    points.clear();
    unsorted = false;
    lowest = HUGE_VAL;
    highest = -HUGE_VAL;
}

void StripChart::ClearAll()
{
    for (Channel &channel : m_channels) channel.clear();
    m_view->clearData();
    invalidateView();
}

void StripChart::ClearTrack(int channel)
{
    if (channel < 0 || channel >= ChannelCount()) return;
    m_channels[channel].clear();
    invalidateView();
}

void StripChart::addPoints(int channel, std::span<const ChartPoint> block)
{
    if (channel < 0 || channel >= ChannelCount() || block.empty()) return;
    Channel &c = m_channels[channel];
    if (c.points.capacity() < static_cast<std::size_t>(m_pointCapacity)) c.points.reserve(m_pointCapacity);
    const bool follows = c.points.empty() || c.points.back().time <= block.front().time;
    c.points.insert(c.points.end(), block.begin(), block.end());
    for (const ChartPoint &p : block) {
        // A point without a value (NaN) passes neither test.
        if (p.value < c.lowest) c.lowest = p.value;
        if (p.value > c.highest) c.highest = p.value;
    }
    if (!follows || !std::is_sorted(block.begin(), block.end(),
                                    [](const ChartPoint &a, const ChartPoint &b) { return a.time < b.time; }))
        c.unsorted = true;
    m_view->noteData(std::min_element(block.begin(), block.end(), [](const ChartPoint &a, const ChartPoint &b) {
                         return a.time < b.time;
                     })->time);
    invalidateView();
}

void StripChart::AddBlock(int channel, std::span<const ChartPoint> block) { addPoints(channel, block); }

void StripChart::AddPoint(int channel, double time, double value)
{
    const ChartPoint point{time, value};
    addPoints(channel, {&point, 1});
}

std::span<const StripChart::ChartPoint> StripChart::points(int channel) const
{
    if (channel < 0 || channel >= ChannelCount()) return {};
    Channel &c = m_channels[channel];
    if (c.unsorted) {
        std::stable_sort(c.points.begin(), c.points.end(),
                         [](const ChartPoint &a, const ChartPoint &b) { return a.time < b.time; });
        c.unsorted = false;
    }
    return c.points;
}

void StripChart::Redraw() { invalidateView(); }

double StripChart::TrackValue(int index) const
{
    const double cursor = m_view->cursor();
    if (cursor == 0 || index < 0 || index >= TrackCount()) return 0.0;
    return strip::fValueAt(points(m_tracks[index].channel), cursor);
}

void StripChart::setBackColor(const QColor &color)
{
    m_backColor = color;
    invalidate();
}

void StripChart::invalidate()
{
    m_layoutValid = false;
    invalidateView();
}

void StripChart::invalidateView()
{
    m_imageValid = false;
    m_viewShown = false;
    update();
}

// ---- geometry ----

strip::TimeScale StripChart::timeScale(const QRectF &plot) const
{
    return {StartTime(), SpanDays(), plot.left(), plot.width()};
}

// The handle under a point (the one below track i is i), or -1.
int StripChart::handleAt(const QPointF &pos) const
{
    const QRectF plot = plotRect(rect());
    if (pos.x() < plot.left() || pos.x() > plot.right()) return -1;
    std::vector<strip::TrackBand> bands;
    for (const Track &t : m_tracks) bands.push_back(t.band);
    return strip::fHandleAt(plot, bands, pos.y(), 2);
}

// ---- drawing ----

void StripChart::PrintChart(QPainter &painter, double left, double top, double width, double height)
{
    const QPaintDevice *device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : 96.0;
    const double dpiY = device ? device->logicalDpiY() : 96.0;
    drawChart(painter, QRectF(left * dpiX, top * dpiY, width * dpiX, height * dpiY));
}

// What every layer places its parts by.
struct StripChart::Frame {
    QRectF rect;
    QRectF plot;
    double unit;  // painter units per screen pixel
    QFontMetricsF metrics;
    strip::TimeTicks timeTicks;
};

void StripChart::drawChart(QPainter &painter, const QRectF &rect) const
{
    drawLayers(painter, rect, {Layer::Background, Layer::ScaleTexts, Layer::TimeAxis, Layer::Traces, Layer::Overlay});
}

void StripChart::drawScreen(QPainter &painter)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_layout.size() != pixels || m_layout.devicePixelRatio() != ratio) {
        m_layout = QImage(pixels, QImage::Format_RGB32);
        m_layout.setDevicePixelRatio(ratio);
        m_layoutValid = false;
    }
    if (!m_layoutValid) {
        QPainter layoutPainter(&m_layout);
        drawLayers(layoutPainter, rect(), {Layer::Background, Layer::ScaleTexts});
        m_layoutValid = true;
        m_imageValid = false;
        m_viewShown = false;
    }
    if (!m_imageValid && m_viewShown) {
        // Shown again unchanged, as when the cursor moves: from now on the
        // picture under the cursor is copied.
        if (m_image.size() != pixels || m_image.devicePixelRatio() != ratio) {
            m_image = QImage(pixels, QImage::Format_RGB32);
            m_image.setDevicePixelRatio(ratio);
        }
        QPainter imagePainter(&m_image);
        drawView(imagePainter, frame(imagePainter, rect()));
        m_imageValid = true;
    }
    painter.save();
    const Frame f = frame(painter, rect());
    if (m_imageValid) {
        painter.drawImage(0, 0, m_image);
    } else {
        // A new view or new data is drawn straight onto the screen.
        drawView(painter, f);
        m_viewShown = true;
    }
    paintLayers(painter, f, {Layer::Overlay});
    painter.restore();
}

// Everything under the cursor and labels, from the layout image: the
// tracks drawn again (cheaper than copying them), the scales' texts copied
// from it, then the time axis and the traces.
void StripChart::drawView(QPainter &painter, const Frame &f) const
{
    paintLayers(painter, f, {Layer::Background});
    // The texts lie left of the tracks' frames. The layout image has the
    // widget's pixels; the painter's device may place the widget anywhere
    // (in its window, on the screen).
    const QTransform units = painter.worldTransform();
    const QTransform device = painter.deviceTransform();
    const QPointF origin = device.map(QPointF(0, 0));
    const auto left = static_cast<int>(std::floor(device.map(QPointF(f.plot.left(), 0)).x() - origin.x()));
    const QRect margin = QRect(0, 0, left, m_layout.height()) & m_layout.rect();
    if (!margin.isEmpty()) {
        painter.setWorldTransform(device.inverted() * units);
        painter.drawImage(QRectF(margin).translated(origin), m_layout, QRectF(margin));
        painter.setWorldTransform(units);
    }
    paintLayers(painter, f, {Layer::TimeAxis, Layer::Traces});
}

void StripChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawScreen(painter);
}

void StripChart::resizeEvent(QResizeEvent *event)
{
    m_layoutValid = false;
    QWidget::resizeEvent(event);
}


StripChart::Frame StripChart::frame(QPainter &painter, const QRectF &rect) const
{
    painter.setFont(font());
    Frame f{rect, plotRect(rect), deviceUnit(painter), QFontMetricsF(painter.font(), painter.device()), {}};
    const int maxTimeTicks = std::max(
        1, static_cast<int>(f.plot.width() / (f.metrics.horizontalAdvance(kWidestTime) + 2 * f.metrics.averageCharWidth())));
    // Before anything is loaded the start is no time of the user's: day 0.
    if (m_view->showsTimes()) f.timeTicks = strip::fTimeTicks(StartTime(), SpanDays(), maxTimeTicks);
    return f;
}

std::vector<double> StripChart::scaleTicks(const Frame &f, int index) const
{
    const Track &t = m_tracks[index];
    const int maxTicks = std::max(1, static_cast<int>(trackRect(f.plot, index).height() / (1.6 * f.metrics.height())));
    return strip::fDrawableScale(t.axisMax, t.axisMin) ? strip::fScaleTicks(t.axisMin, t.axisMax, maxTicks)
                                                        : std::vector<double>{};
}

void StripChart::drawLayer(QPainter &painter, const QRectF &rect, Layer layer) const
{
    drawLayers(painter, rect, {layer});
}

// The layers in the order given, placed by one frame.
void StripChart::drawLayers(QPainter &painter, const QRectF &rect, std::initializer_list<Layer> layers) const
{
    painter.save();
    paintLayers(painter, frame(painter, rect), layers);
    painter.restore();
}

void StripChart::paintLayers(QPainter &painter, const Frame &f, std::initializer_list<Layer> layers) const
{
    for (Layer layer : layers) {
        if (layer == Layer::Background) fillAround(painter, f);
        if (layer == Layer::Overlay)
            drawOverlay(painter, f);
        else if (f.plot.width() > 0 && f.plot.height() > 0)
            switch (layer) {
            case Layer::Background: drawBackground(painter, f); break;
            case Layer::ScaleTexts: drawScaleTexts(painter, f); break;
            case Layer::TimeAxis: drawTimeAxis(painter, f); break;
            case Layer::Traces: drawTraces(painter, f); break;
            case Layer::Overlay: break;
            }
    }
}

// The chart's colour where no track lies. The tracks are filled over it,
// so each piece reaches a pixel into them: none is left between.
void StripChart::fillAround(QPainter &painter, const Frame &f) const
{
    const QRectF &r = f.rect;
    const QRectF &plot = f.plot;
    std::vector<QRectF> bands;
    for (int i = 0; i < TrackCount(); ++i) {
        const QRectF band = trackRect(plot, i);
        if (band.height() > 0) bands.push_back(band);
    }
    if (plot.width() <= 1 || bands.empty()) {
        painter.fillRect(r, m_backColor);
        return;
    }
    const double pixel = 1 / painter.deviceTransform().m11();
    const double line = 1 / painter.deviceTransform().m22();
    painter.fillRect(QRectF(QPointF(r.left(), r.top()), QPointF(plot.left() + pixel, r.bottom())), m_backColor);
    painter.fillRect(QRectF(QPointF(plot.right() - pixel, r.top()), QPointF(r.right(), r.bottom())), m_backColor);
    double top = r.top();
    for (const QRectF &band : bands) {
        if (band.top() > top) painter.fillRect(QRectF(QPointF(plot.left(), top), QPointF(plot.right(), band.top() + line)), m_backColor);
        top = std::max(top, band.bottom() - line);
    }
    if (r.bottom() > top) painter.fillRect(QRectF(QPointF(plot.left(), top), QPointF(plot.right(), r.bottom())), m_backColor);
}

// Tracks with their grid and frame; handles, when shown: a raised bar with
// a grip in its middle.
void StripChart::drawBackground(QPainter &painter, const Frame &f) const
{
    const double unit = f.unit;
    for (int i = 0; i < TrackCount(); ++i) {
        const QRectF band = trackRect(f.plot, i);
        if (band.height() <= 0) continue;
        painter.fillRect(band, m_tracks[i].back);
        const Track &t = m_tracks[i];
        m_lines.clear();
        for (double value : scaleTicks(f, i)) {
            const double y = strip::fValueY(band, value, t.axisMin, t.axisMax);
            m_lines.emplace_back(QPointF(band.left(), y), QPointF(band.right(), y));
        }
        strip::fDrawAxisLines(painter, m_lines, kGridColor, unit, QRect());
        strip::fDrawFrame(painter, band, kFrameColor, unit);
    }
    if (m_handleMode != 3) return;
    for (int i = 0; i + 1 < TrackCount(); ++i) {
        const QRectF bar(QPointF(f.plot.left(), trackRect(f.plot, i).bottom()),
                         QPointF(f.plot.right(), trackRect(f.plot, i + 1).top()));
        if (bar.height() <= 0) continue;
        painter.fillRect(bar, kHandleColor);
        painter.setPen(strip::fHairline(kFrameColor, unit));
        const double y = bar.center().y();
        for (int k = -1; k <= 1; ++k) {
            const double x = bar.center().x() + k * 4 * unit;
            painter.drawLine(QPointF(x - 12 * unit, y + k), QPointF(x + 12 * unit, y + k));
        }
    }
}

// Each track's scale: tick marks left of it and their numbers, those too
// close to the one above left out.
void StripChart::drawScaleTexts(QPainter &painter, const Frame &f) const
{
    const double unit = f.unit;
    for (int i = 0; i < TrackCount(); ++i) {
        const QRectF band = trackRect(f.plot, i);
        if (band.height() <= 0) continue;
        const Track &t = m_tracks[i];
        double lastLabelY = -1e9;
        for (double value : scaleTicks(f, i)) {
            const double y = strip::fValueY(band, value, t.axisMin, t.axisMax);
            painter.setPen(strip::fHairline(kFrameColor, unit));
            painter.drawLine(QPointF(band.left() - 3 * unit, y), QPointF(band.left(), y));
            if (std::fabs(y - lastLabelY) < f.metrics.height()) continue;
            lastLabelY = y;
            painter.setPen(kTextColor);
            const QRectF box(band.left() - 5 * unit - 200 * unit, y - f.metrics.height(), 200 * unit, 2 * f.metrics.height());
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, conv::plainNumber(value));
        }
    }
}

// The time grid inside each track's frame, and the time axis under the plot.
void StripChart::drawTimeAxis(QPainter &painter, const Frame &f) const
{
    const double unit = f.unit;
    const QTransform device = painter.deviceTransform();
    for (int i = 0; i < TrackCount(); ++i) {
        const QRectF band = trackRect(f.plot, i);
        if (band.height() <= 0) continue;
        // The rows and columns inside the frame's line (a line of width w
        // lights from w / 2 before its edge), in device pixels.
        const QRectF frame = device.mapRect(band);
        const double line = std::floor(unit / 2) + 1;
        const QRectF inside(QPointF(std::floor(frame.left()) + line, std::floor(frame.top()) + line),
                            QPointF(std::floor(frame.right()) - line + 1, std::floor(frame.bottom()) - line + 1));
        if (inside.width() <= 0 || inside.height() <= 0) continue;
        m_lines.clear();
        for (double time : f.timeTicks.times) {
            const double x = timeScale(f.plot).x(time);
            m_lines.emplace_back(QPointF(x, band.top()), QPointF(x, band.bottom()));
        }
        strip::fDrawAxisLines(painter, m_lines, kGridColor, unit, inside.toRect());
    }
    const double width = f.metrics.horizontalAdvance(kWidestTime) + f.metrics.averageCharWidth();
    for (std::size_t k = 0; k < f.timeTicks.times.size(); ++k) {
        const double x = timeScale(f.plot).x(f.timeTicks.times[k]);
        painter.setPen(strip::fHairline(kFrameColor, unit));
        painter.drawLine(QPointF(x, f.plot.bottom()), QPointF(x, f.plot.bottom() + 4 * unit));
        QRectF box(x - width / 2, f.plot.bottom() + 5 * unit, width, 3 * f.metrics.height());
        box.moveLeft(std::clamp(box.left(), f.rect.left(), f.rect.right() - width));
        painter.setPen(kTextColor);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, strip::fTickLabel(f.timeTicks, k));
    }
}

// Each trace as runs of rows in pixel columns as wide as its line (one
// device pixel on the screen, at any pixel ratio), reduced from the samples
// of the view; one set of runs per stretch of recorded samples, so nothing
// is drawn where none was recorded. The runs are drawn in device pixels.
// Samples beyond the scale are drawn pinned to the track's edge over a mark
// (strip/offscale.h). Everything is cut to the track's pixels by hand as
// well as by the clip, which not every paint device honours (SVG).
void StripChart::drawTraces(QPainter &painter, const Frame &f) const
{
    const QRectF &plot = f.plot;
    const double start = StartTime();
    const double end = start + SpanDays();
    // Painter units to device pixels: a scale and a shift.
    const QTransform device = painter.deviceTransform();
    const QTransform units = painter.worldTransform();
    const double sx = device.m11();
    const double sy = device.m22();
    const double width = f.unit;
    // Half of what a line wider than a pixel (on paper) adds around its samples.
    const int reach = static_cast<int>((width - 1) / 2);
    for (int i = 0; i < TrackCount(); ++i) {
        const Track &t = m_tracks[i];
        const QRectF band = trackRect(plot, i);
        if (band.height() <= 0) continue;
        // A scale with no height (or none at all) would put every value on one line.
        if (!strip::fDrawableScale(t.scaleMax, t.scaleMin)) continue;
        const double perValue = band.height() / (t.scaleMax - t.scaleMin);
        const strip::PixelMap map{start, sx * plot.left() + device.dx(), sx * plot.width() / SpanDays(),
                                  t.scaleMin, sy * band.bottom() + device.dy(), sy * perValue, width};
        // The track's pixels: those whose middles lie inside it.
        const QRectF inDevice = device.mapRect(band);
        const QRect clip(QPoint(qRound(inDevice.left()), qRound(inDevice.top())),
                         QPoint(qRound(inDevice.right()) - 1, qRound(inDevice.bottom()) - 1));
        if (clip.isEmpty()) continue;
        // Lines light the rows their middles pass: these keep to the clip's.
        const QRectF lineRoom(QPointF(clip.left(), clip.top() + 0.5), QPointF(clip.right() + 1, clip.bottom() + 0.5));
        painter.setWorldTransform(device.inverted() * units);
        if (t.shade) fillShade(painter, device.mapRect(band), *t.shade, t, clip);
        m_rects.clear();
        m_lines.clear();
        m_stretches.clear();
        const auto visible = strip::fVisiblePoints(points(t.channel), start, end);
        const Channel &channel = m_channels[static_cast<std::size_t>(std::clamp(t.channel, 0, ChannelCount() - 1))];
        const bool onScale = channel.lowest >= t.scaleMin && channel.highest <= t.scaleMax;
        std::size_t next = 0;
        for (auto run = strip::fRecordedRun(visible, next); !run.empty(); run = strip::fRecordedRun(visible, next)) {
            const auto drawn = onScale ? run : strip::fPinnedRun(run, t.scaleMin, t.scaleMax, m_pinned, m_stretches);
            // Pinned to the scale, the rows lie within the track's own.
            strip::fColumnSpans(drawn, map, clip.top(), clip.bottom(), m_spans, m_joins);
            for (const strip::ColumnSpan &span : m_spans) {
                // Columns of a width that is not whole still meet without a gap.
                const auto left = static_cast<int>(std::floor(span.column * width));
                const auto right = static_cast<int>(std::floor((span.column + 1) * width));
                const QRect rows = QRect(left, span.top - reach, right - left, span.bottom - span.top + 1 + 2 * reach) & clip;
                if (!rows.isEmpty()) m_rects.push_back(rows);
            }
            for (QLineF join : m_joins) {
                join.setLine(join.x1(), std::clamp(join.y1(), lineRoom.top(), lineRoom.bottom()), join.x2(),
                             std::clamp(join.y2(), lineRoom.top(), lineRoom.bottom()));
                if (const auto inside = strip::fLineInside(join, lineRoom)) m_lines.push_back(*inside);
            }
        }
        drawOffScaleMarks(painter, map, clip, f.unit, t.pen);
        if (!m_lines.empty()) {
            painter.setClipRect(clip);
            painter.setPen(strip::fHairline(t.pen, width));
            painter.drawLines(m_lines.data(), static_cast<int>(m_lines.size()));
            painter.setClipping(false);
        }
        strip::fFillDeviceRects(painter, m_rects, clip, t.pen);
    }
    painter.setWorldTransform(units);
}

// The rows of device pixels whose middles lie between the shade's values,
// within the track's pixels `clip`; `track` is the track's rectangle in
// device pixels.
void StripChart::fillShade(QPainter &painter, const QRectF &track, const ValueBand &shade, const Track &t,
                           const QRect &clip) const
{
    const double top = strip::fValueY(track, std::max(shade.high, shade.low), t.scaleMin, t.scaleMax);
    const double bottom = strip::fValueY(track, std::min(shade.high, shade.low), t.scaleMin, t.scaleMax);
    const QRect rows = QRect(QPoint(clip.left(), qRound(top)), QPoint(clip.right(), qRound(bottom) - 1)) & clip;
    if (!rows.isEmpty()) painter.fillRect(rows, kShadeColor);
}

// Along the edge a trace is pinned to, where it is: a band in a pale shade
// of its colour, and in a deeper shade triangles pointing off the scale.
// A line at the bound itself has no band. Drawn under the trace as rows of
// device pixels, as fast as the trace itself and alike on every device.
void StripChart::drawOffScaleMarks(QPainter &painter, const strip::PixelMap &map, const QRect &clip, double unit,
                                   const QColor &pen) const
{
    strip::fOffScaleColumns(m_stretches, map.fromTime, map.xAt, map.xPerDay, clip.left(), clip.right(), m_marks);
    if (m_marks.empty()) return;
    const int depth = std::clamp(static_cast<int>(std::lround(5 * unit)), 2, std::max(2, clip.height() / 3));
    const int spacing = 3 * depth;
    auto shade = [&](double share) {
        return QColor::fromRgbF(static_cast<float>(1 - share * (1 - pen.redF())), static_cast<float>(1 - share * (1 - pen.greenF())),
                                static_cast<float>(1 - share * (1 - pen.blueF())));
    };
    // Row r of the mark, counted from the edge.
    auto row = [&](const strip::OffScaleColumns &mark, int r) { return mark.above ? clip.top() + r : clip.bottom() - r; };
    m_bands.clear();
    for (const strip::OffScaleColumns &mark : m_marks)
        m_bands.emplace_back(mark.left, std::min(row(mark, 0), row(mark, depth - 1)), mark.right - mark.left + 1, depth);
    strip::fFillDeviceRects(painter, m_bands, clip, shade(0.3));
    // Each triangle's rows widen from its tip at the edge to its base, 2 x
    // depth wide; every one lies whole inside the track.
    m_bands.clear();
    for (const strip::OffScaleColumns &mark : m_marks) {
        const int count = std::max(1, (mark.right - mark.left + 1) / spacing);
        const double gap = (mark.right - mark.left + 1.0) / count;
        for (int k = 0; k < count; ++k) {
            int middle = mark.left + static_cast<int>(std::floor((k + 0.5) * gap));
            if (clip.width() >= 2 * depth) middle = std::clamp(middle, clip.left() + depth, clip.right() + 1 - depth);
            for (int r = 0; r < depth; ++r) m_bands.push_back(QRect(middle - r - 1, row(mark, r), 2 * r + 2, 1) & clip);
        }
    }
    strip::fFillDeviceRects(painter, m_bands, clip, shade(0.65));
}

// The cursor, the labels and the tracks' notes.
void StripChart::drawOverlay(QPainter &painter, const Frame &f) const
{
    const double unit = f.unit;
    const QRectF &plot = f.plot;
    if (m_view->cursorInView()) {
        const double x = timeScale(plot).x(m_view->cursor());
        painter.setPen(strip::fHairline(QColor(0, 0, 0), unit));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setBrush(QColor(0, 0, 0));
        const double s = 4 * unit;
        painter.drawPolygon(QPolygonF({QPointF(x - s, plot.top() - s), QPointF(x + s, plot.top() - s), QPointF(x, plot.top())}));
    }
    for (const Label &l : m_labels) {
        if (l.caption.isEmpty()) continue;
        const Qt::Alignment align = l.align == 1 ? Qt::AlignHCenter : l.align == 2 ? Qt::AlignRight : Qt::AlignLeft;
        const QColor color = l.track >= 0 && l.track < TrackCount() ? m_tracks[l.track].pen : kTextColor;
        painter.setPen(color);
        painter.drawText(labelBox(l, f), align | Qt::AlignVCenter, l.caption);
    }
    drawNotes(painter, f);
}

QRectF StripChart::labelBox(const Label &l, const Frame &f) const
{
    const double x = f.rect.left() + l.x * f.rect.width();
    const double y = f.rect.top() + l.y * f.rect.height();
    const double width = f.metrics.horizontalAdvance(l.caption) + 2 * f.unit;
    const double left = l.align == 1 ? x - width / 2 : l.align == 2 ? x - width : x;
    return {left, y - f.metrics.height() / 2, width, f.metrics.height()};
}

// Each note ends at the plot's right edge on its track's caption line, or
// left of a label of the track that lies there and is not anchored at its
// left (a read-out: the caption starts the line).
void StripChart::drawNotes(QPainter &painter, const Frame &f) const
{
    for (int i = 0; i < TrackCount(); ++i) {
        const QString &note = m_tracks[i].note;
        const QRectF band = trackRect(f.plot, i);
        if (note.isEmpty() || band.height() <= 0) continue;
        const double width = f.metrics.horizontalAdvance(note) + 2 * f.unit;
        const double y = band.top() - strip::kCaptionLift * f.metrics.height();
        QRectF box(f.plot.right() - width, y - f.metrics.height() / 2, width, f.metrics.height());
        for (const Label &l : m_labels) {
            if (l.track != i || l.caption.isEmpty() || l.align == 0) continue;
            const QRectF other = labelBox(l, f);
            if (other.intersects(box)) box.moveRight(other.left() - 3 * f.metrics.averageCharWidth());
        }
        painter.setPen(m_tracks[i].pen);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, note);
    }
}

// ---- mouse ----

void StripChart::placeCursor(double x)
{
    const QRectF plot = plotRect(rect());
    const double raw = timeScale(plot).time(std::clamp(x, plot.left(), plot.right()));
    const double snapped = TrackCount() > 0 ? strip::fNearestTime(points(m_tracks[0].channel), raw) : raw;
    if (snapped == m_view->cursor()) return;
    m_view->setCursor(snapped);
    update();
    emit CursorMoved(snapped);
}

void StripChart::mousePressEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (event->button() == Qt::LeftButton) {
        const int handle = m_handleMode == 3 ? handleAt(pos) : -1;
        if (handle >= 0) {
            m_drag = Drag::Handle;
            m_dragHandle = handle;
            return;
        }
        const QRectF plot = plotRect(rect());
        if (plot.contains(pos)) {
            m_drag = Drag::Cursor;
            placeCursor(pos.x());
        }
    } else if (event->button() == Qt::RightButton) {
        if (m_view->cursor() != 0) {
            m_view->clearCursor();
            update();
            emit ButtonEvent(2);
        }
    } else if (event->button() == Qt::MiddleButton) {
        m_drag = Drag::Pan;
        m_panX = pos.x();
        m_panOffset = m_view->offset();
    }
}

void StripChart::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    const QRectF plot = plotRect(rect());
    switch (m_drag) {
    case Drag::Cursor:
        placeCursor(pos.x());
        break;
    case Drag::Handle: {
        if (m_dragHandle + 1 >= TrackCount()) break;
        Track &above = m_tracks[m_dragHandle];
        Track &below = m_tracks[m_dragHandle + 1];
        const double half = m_handleHeight / 2;
        const double centre = std::clamp(strip::fPlotFraction(plot, pos.y()), above.band.top + kMinTrackHeight + half,
                                         below.band.bottom - kMinTrackHeight - half);
        const strip::TrackBand bar = strip::fHandleBand(centre, m_handleHeight);
        if (bar.top == above.band.bottom) break;
        above.band.bottom = bar.top;
        below.band.top = bar.bottom;
        invalidate();
        emit HandlesMoved();
        break;
    }
    case Drag::Pan:
        if (m_view->setOffset(m_panOffset - (pos.x() - m_panX) / plot.width() * m_view->span())) {
            invalidateView();
            emit ViewMoved();
        }
        break;
    case Drag::None:
        setCursor(m_handleMode == 3 && handleAt(pos) >= 0 ? Qt::SplitVCursor : Qt::ArrowCursor);
        break;
    }
}

void StripChart::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = Drag::None;
    m_dragHandle = -1;
}

void StripChart::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const QRectF plot = plotRect(rect());
    bool moved = false;
    if (delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier)) {
        const double notches = (delta.x() != 0 ? delta.x() : delta.y()) / 120.0;
        moved = m_view->setOffset(m_view->offset() - notches * kPanPerNotch * m_view->span());
    } else if (delta.y() != 0) {
        // Zoom about the time under the pointer, which stays where it is.
        const double x = std::clamp(event->position().x(), plot.left(), plot.right());
        const double fraction = (x - plot.left()) / plot.width();
        moved = m_view->zoomAbout(fraction, std::pow(kZoomPerNotch, -delta.y() / 120.0));
    }
    event->accept();
    if (!moved) return;
    invalidateView();
    emit ViewMoved();
}
