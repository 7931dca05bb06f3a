// Prints, side by side, how long the strip chart takes to draw six tracks of
// 14,401 points (with the interruption overlay, scales, time axis, cursor
// and read-outs) on a 1600 x 1000 image, and what costs what:
// - the full redraw (every layer, nothing kept: also how it prints) and a
//   redraw on the screen after new data (the scales' texts kept, the rest
//   drawn straight onto the image that stands for the screen);
// - the full redraw with the traces on scales of 30 to 70, which they pass
//   every few hours: pinned to the edges over the marks of data off the
//   scale;
// - a plain polyline of every point of the same data on the same image;
// - QCustomPlot's replot of the same data and layout (six axis rects, one
//   graph each, adaptive sampling), antialiasing off and on, when the
//   benchmark was built with it;
// - the screen's steps: a cursor move (the picture under the cursor copied
//   from the image kept once the view was shown), a zoom step (half the
//   span, or back), a pan step (a tenth of the span) and a resize, each
//   redrawn;
// - each layer's share of the full redraw, the reduction of the traces to
//   pixel columns apart from their drawing.
// Medians of many runs; the full redraw and the steps after a change of the
// data or the view are timed in turn, round after round, as they are
// compared with one another.

#include "strip/columnspans.h"
#include "strip/decimate.h"
#include "strip/stripchart.h"
#include "strip/stripgeometry.h"

#include "timing.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#ifdef STRIP_REDRAW_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

namespace {

constexpr int kTracks = 6;
constexpr int kPoints = 14401;
constexpr int kRuns = 101;
constexpr double kStart = 40238.0;  // 03/01/2010
constexpr double kDays = 10.0;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
const QColor kColors[kTracks] = {Qt::black, QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0), QColor(128, 0, 128), QColor(128, 128, 0)};

// A voltage-like trace with a daily swing, noise and, as the chart window
// adds them, 80 interruptions of three points each.
std::vector<strip::ChartPoint> trace(int track)
{
    std::vector<strip::ChartPoint> points(kPoints);
    unsigned seed = 12345u + track;
    for (int k = 0; k < kPoints; ++k) {
        seed = seed * 1103515245u + 12345u;
        const double noise = ((seed >> 16) % 1000) / 1000.0 - 0.5;
        const double t = kStart + k / 1440.0;
        points[k] = {t, 50 + 30 * std::sin(2 * M_PI * (t - kStart)) + 8 * noise};
    }
    return points;
}

std::vector<strip::ChartPoint> interruptions()
{
    std::vector<strip::ChartPoint> points;
    for (int e = 0; e < 80; ++e) {
        const double t = kStart + (e * 173 % 14400 + 0.5) / 1440.0;
        points.push_back({t, 50});
        points.push_back({t + 0.2 / 1440.0, 5});
        points.push_back({t + 0.4 / 1440.0, 50});
    }
    return points;
}

void print(const char *what, double ms, double share = -1)
{
    if (share < 0)
        std::printf("  %-44s %8.3f ms\n", what, ms);
    else
        std::printf("  %-44s %8.3f ms  %5.1f %%\n", what, ms, 100 * share);
}

void ratio(const char *what, double value, const char *goal)
{
    std::printf("  %-44s %8.3f     %s\n", what, value, goal);
}

#ifdef STRIP_REDRAW_QCUSTOMPLOT
// QCustomPlot's replot of the same tracks: six axis rects stacked, one graph
// each with every point (interruptions merged in time order), the time
// labels under the last; antialiasing off or on.
double qcustomplotReplot(const std::vector<std::vector<strip::ChartPoint>> &data, bool antialiased)
{
    QCustomPlot plot;
    plot.resize(kWidth, kHeight);
    plot.setViewport(QRect(0, 0, kWidth, kHeight));
    plot.plotLayout()->clear();
    auto *margins = new QCPMarginGroup(&plot);
    for (int i = 0; i < kTracks; ++i) {
        auto *rect = new QCPAxisRect(&plot);
        plot.plotLayout()->addElement(i, 0, rect);
        rect->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
        QCPAxis *time = rect->axis(QCPAxis::atBottom);
        QCPAxis *value = rect->axis(QCPAxis::atLeft);
        time->setRange(kStart, kStart + kDays);
        time->setTickLabels(i == kTracks - 1);
        value->setRange(0, 100);
        QCPGraph *graph = plot.addGraph(time, value);
        QVector<double> keys, values;
        for (const strip::ChartPoint &p : data[i]) {
            keys << p.time;
            values << p.value;
        }
        graph->setData(keys, values, true);
        graph->setAdaptiveSampling(true);
        graph->setPen(QPen(kColors[i]));
    }
    if (antialiased)
        plot.setAntialiasedElements(QCP::aeAll);
    else
        plot.setNotAntialiasedElements(QCP::aeAll);
    // Its fastest: immediate polylines, cached labels, no refresh of a screen.
    plot.setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    return medianMs<kRuns>([&] { plot.replot(QCustomPlot::rpQueuedRefresh); });
}
#endif

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    StripChart chart;
    chart.resize(kWidth, kHeight);
    chart.setTrackCount(kTracks);
    chart.setChannelCount(kTracks);
    chart.setLabelCount(2 * kTracks);
    for (int i = 0; i < kTracks; ++i) {
        chart.setCurrentTrack(i);
        chart.setScaleMax(100);
        chart.setScaleMin(0);
        chart.setAxisMax(100);
        chart.setAxisMin(0);
        chart.setPenColor(kColors[i]);
        chart.setCurrentLabel(i);
        chart.setLabelTrack(i);
        const QRectF plot = strip::fPlotRect(QRectF(0, 0, 1, 1), chart.plotEdges());
        chart.setLabelY(strip::fPlotY(plot, chart.TrackTop()) - 0.012);
        chart.setLabelX(plot.left());
        chart.setLabelCaption(QStringLiteral("Voltage - Phase %1").arg(QChar(u'A' + i % 3)));
    }
    chart.setSpanDays(kDays);
    // Every track's points as the chart holds them, in time order.
    std::vector<std::vector<strip::ChartPoint>> data;
    const std::vector<strip::ChartPoint> dips = interruptions();
    for (int i = 0; i < kTracks; ++i) {
        std::vector<strip::ChartPoint> points = trace(i);
        chart.AddBlock(i, points);
        for (const strip::ChartPoint &p : dips) chart.AddPoint(i, p.time, p.value);
        points.insert(points.end(), dips.begin(), dips.end());
        std::stable_sort(points.begin(), points.end(), [](const auto &a, const auto &b) { return a.time < b.time; });
        data.push_back(std::move(points));
    }
    double cursor = kStart + 4.5;
    chart.setCursorTime(cursor);
    auto setReadouts = [&] {
        const QRectF plot = strip::fPlotRect(QRectF(0, 0, 1, 1), chart.plotEdges());
        for (int i = 0; i < kTracks; ++i) {
            chart.setCurrentLabel(kTracks + i);
            chart.setLabelAlign(2);
            chart.setLabelX(strip::TimeScale{chart.StartTime(), chart.SpanDays(), plot.left(), plot.width()}.x(chart.CursorTime()));
            chart.setLabelY(0.05 + i * 0.14);
            chart.setLabelTrack(i);
            chart.setLabelCaption(QString::number(chart.TrackValue(i), 'f', 1));
        }
    };
    setReadouts();

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const QRectF rect(0, 0, kWidth, kHeight);


    // The same data drawn plainly: every point, one polyline a track.
    const QRectF plot = strip::fPlotRect(rect, chart.plotEdges());
    const strip::TimeScale scale{kStart, kDays, plot.left(), plot.width()};
    QPolygonF line;
    const double plainMs = medianMs<kRuns>([&] {
        QPainter painter(&image);
        painter.fillRect(rect, Qt::white);
        for (int i = 0; i < kTracks; ++i) {
            chart.setCurrentTrack(i);
            const QRectF track = strip::fTrackRect(plot, {chart.TrackTop(), chart.TrackBottom()});
            line.resize(static_cast<qsizetype>(data[i].size()));
            for (std::size_t k = 0; k < data[i].size(); ++k)
                line[k] = QPointF(scale.x(data[i][k].time), strip::fValueY(track, data[i][k].value, 0, 100));
            QPen pen(kColors[i], 1);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawPolyline(line);
        }
    });

    // What each layer of the full redraw costs; the traces' reduction to
    // pixel columns (as the chart reduces them) apart from their drawing.
    auto layerMs = [&](StripChart::Layer layer) {
        return medianMs<kRuns>([&] {
            QPainter painter(&image);
            chart.drawLayer(painter, rect, layer);
        });
    };
    const double backgroundMs = layerMs(StripChart::Layer::Background);
    const double scaleTextsMs = layerMs(StripChart::Layer::ScaleTexts);
    const double timeAxisMs = layerMs(StripChart::Layer::TimeAxis);
    const double tracesMs = layerMs(StripChart::Layer::Traces);
    const double overlayMs = layerMs(StripChart::Layer::Overlay);
    std::vector<strip::ColumnSpan> spans;
    std::vector<QLineF> joins;
    const double decimationMs = medianMs<kRuns>([&] {
        for (int i = 0; i < kTracks; ++i) {
            chart.setCurrentTrack(i);
            const QRectF track = strip::fTrackRect(plot, {chart.TrackTop(), chart.TrackBottom()});
            const strip::PixelMap map{kStart, plot.left(), plot.width() / kDays, 0, track.bottom(), track.height() / 100, 1};
            const auto visible = strip::fVisiblePoints(data[i], kStart, kStart + kDays);
            std::size_t next = 0;
            for (auto run = strip::fRecordedRun(visible, next); !run.empty(); run = strip::fRecordedRun(visible, next))
                strip::fColumnSpans(run, map, static_cast<int>(track.top()) - 1, static_cast<int>(track.bottom()) + 1, spans, joins);
        }
    });

    // The screen's steps, each ending in the picture the screen shows.
    auto screen = [&] {
        QPainter painter(&image);
        chart.drawScreen(painter);
    };
    screen();
    const double moveMs = medianMs<kRuns>([&] {
        cursor += 1.0 / 1440.0;
        chart.setCursorTime(cursor);
        setReadouts();
        screen();
    });
    // The full redraw and the screen's steps after a change of the data or
    // the view, in turn: the whole view drawn afresh, the same after new
    // data, zoomed in to its middle half, panned a tenth of that span right
    // and back, zoomed out again.
    const std::vector<double> steps = interleavedMedianMs<kRuns>({
        [&] {
            QPainter painter(&image);
            chart.drawChart(painter, rect);
        },
        [&] {
            chart.Redraw();
            screen();
        },
        [&] {
            chart.SetView(0.25, 0.75);
            screen();
        },
        [&] {
            chart.setTimeOffset(chart.TimeOffset() + 0.1 * chart.SpanDays());
            screen();
        },
        [&] {
            chart.setTimeOffset(chart.TimeOffset() - 0.1 * chart.SpanDays());
            screen();
        },
        [&] {
            chart.SetView(0, 1);
            screen();
        },
    });
    const double fullMs = steps[0];
    const double screenMs = steps[1];
    const double zoomMs = (steps[2] + steps[5]) / 2;
    const double panMs = (steps[3] + steps[4]) / 2;
    bool smaller = false;
    const double resizeMs = medianMs<kRuns>([&] {
        smaller = !smaller;
        chart.resize(smaller ? QSize(kWidth - 40, kHeight - 20) : QSize(kWidth, kHeight));
        screen();
    });
    chart.resize(kWidth, kHeight);

    // The same traces on scales they often pass: pinned to the edges over
    // the marks of data off the scale.
    auto setScales = [&](double maximum, double minimum) {
        for (int i = 0; i < kTracks; ++i) {
            chart.setCurrentTrack(i);
            chart.setScaleMax(maximum);
            chart.setScaleMin(minimum);
        }
    };
    setScales(70, 30);
    const double offScaleMs = medianMs<kRuns>([&] {
        QPainter painter(&image);
        chart.drawChart(painter, rect);
    });
    setScales(100, 0);

    // Each track with a shaded band beneath its trace, as Range A on voltage strips.
    auto setShades = [&](std::optional<StripChart::ValueBand> shade) {
        for (int i = 0; i < kTracks; ++i) {
            chart.setCurrentTrack(i);
            chart.setTrackShade(shade);
        }
    };
    setShades(StripChart::ValueBand{40, 60});
    const double shadedMs = medianMs<kRuns>([&] {
        QPainter painter(&image);
        chart.drawChart(painter, rect);
    });
    setShades(std::nullopt);

    std::printf("Strip chart, %d tracks x %d points, overlay, axes and cursor, %d x %d, median of %d runs\n", kTracks,
                kPoints, kWidth, kHeight, kRuns);
    print("full redraw (every layer, as printed)", fullMs);
    print("redraw on the screen after new data", screenMs);
    print("full redraw, traces past Max and Min by turns", offScaleMs);
    print("full redraw, a shaded band on every track", shadedMs);
    print("plain polyline of every point", plainMs);
#ifdef STRIP_REDRAW_QCUSTOMPLOT
    const double qcpPlainMs = qcustomplotReplot(data, false);
    const double qcpSmoothMs = qcustomplotReplot(data, true);
    print("QCustomPlot replot, antialiasing off", qcpPlainMs);
    print("QCustomPlot replot, antialiasing on", qcpSmoothMs);
#endif
    print("cursor move", moveMs);
    print("zoom step (in to half the span, out again)", zoomMs);
    print("pan step (a tenth of the span, right, left)", panMs);
    print("resize", resizeMs);
    std::printf("Shares of the full redraw\n");
    print("background and grid", backgroundMs, backgroundMs / fullMs);
    print("scale texts", scaleTextsMs, scaleTextsMs / fullMs);
    print("time axis", timeAxisMs, timeAxisMs / fullMs);
    print("decimation (reduction to pixel columns)", decimationMs, decimationMs / fullMs);
    print("traces (drawing, the decimation left out)", tracesMs - decimationMs, (tracesMs - decimationMs) / fullMs);
    print("overlay (cursor and labels)", overlayMs, overlayMs / fullMs);
    std::printf("Ratios\n");
    ratio("full redraw / plain polyline", fullMs / plainMs, "goal at most 0.25");
#ifdef STRIP_REDRAW_QCUSTOMPLOT
    ratio("full redraw / QCustomPlot fastest", fullMs / std::min(qcpPlainMs, qcpSmoothMs), "goal at most 0.5");
#else
    std::printf("  QCustomPlot: not found when the benchmark was built\n");
#endif
    ratio("cursor move / plain polyline", moveMs / plainMs, "goal at most 0.1");
    ratio("zoom step / full redraw", zoomMs / fullMs, "goal at most 1");
    ratio("pan step / full redraw", panMs / fullMs, "goal at most 1");
    return 0;
}
