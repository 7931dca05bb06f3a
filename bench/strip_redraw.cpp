// Prints how long the strip chart takes to redraw six tracks of 14,401 points
// (with the interruption overlay, scales, time axis, cursor and read-outs) on
// a 1600 x 1000 image, beside a plain polyline of every point of the same data
// on the same image, and how long a cursor move takes. Medians of many runs.

#include "strip/stripchart.h"
#include "strip/stripgeometry.h"

#include "timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kTracks = 6;
constexpr int kPoints = 14401;
constexpr int kRuns = 60;
constexpr double kStart = 40238.0;  // 03/01/2010
constexpr double kDays = 10.0;

// A voltage-like trace with a daily swing, noise and a few dips.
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

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    StripChart chart;
    chart.resize(1600, 1000);
    chart.setTrackCount(kTracks);
    chart.setChannelCount(kTracks);
    chart.setLabelCount(2 * kTracks);
    const QColor colors[kTracks] = {Qt::black, QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0), QColor(128, 0, 128), QColor(128, 128, 0)};
    std::vector<std::vector<strip::ChartPoint>> data;
    for (int i = 0; i < kTracks; ++i) {
        chart.setCurrentTrack(i);
        chart.setScaleMax(100);
        chart.setScaleMin(0);
        chart.setAxisMax(100);
        chart.setAxisMin(0);
        chart.setPenColor(colors[i]);
        chart.setCurrentLabel(i);
        chart.setLabelTrack(i);
        const QRectF plot = strip::fPlotRect(QRectF(0, 0, 1, 1), chart.plotEdges());
        chart.setLabelY(strip::fPlotY(plot, chart.TrackTop()) - 0.012);
        chart.setLabelX(plot.left());
        chart.setLabelCaption(QStringLiteral("Voltage - Phase %1").arg(QChar(u'A' + i % 3)));
    }
    chart.setSpanDays(kDays);
    for (int i = 0; i < kTracks; ++i) {
        data.push_back(trace(i));
        chart.AddBlock(i, data.back());
        // 80 interruptions of three points each, added singly as the chart window does.
        for (int e = 0; e < 80; ++e) {
            const double t = kStart + (e * 173 % 14400 + 0.5) / 1440.0;
            chart.AddPoint(i, t, 50);
            chart.AddPoint(i, t + 0.2 / 1440.0, 5);
            chart.AddPoint(i, t + 0.4 / 1440.0, 50);
        }
    }
    double cursor = kStart + 4.5;
    chart.setCursorTime(cursor);
    auto setReadouts = [&] {
        for (int i = 0; i < kTracks; ++i) {
            chart.setCurrentLabel(kTracks + i);
            chart.setLabelAlign(2);
            const QRectF plot = strip::fPlotRect(QRectF(0, 0, 1, 1), chart.plotEdges());
            chart.setLabelX(strip::TimeScale{chart.StartTime(), chart.SpanDays(), plot.left(), plot.width()}.x(chart.CursorTime()));
            chart.setLabelY(0.05 + i * 0.14);
            chart.setLabelTrack(i);
            chart.setLabelCaption(QString::number(chart.TrackValue(i), 'f', 1));
        }
    };
    setReadouts();

    QImage image(1600, 1000, QImage::Format_RGB32);
    const QRectF rect(0, 0, 1600, 1000);

    const double chartMs = medianMs<kRuns>([&] {
        QPainter painter(&image);
        chart.drawChart(painter, rect);
    });

    // The same data drawn plainly: every point, one polyline a track.
    const QRectF plot = strip::fPlotRect(rect, chart.plotEdges());
    const strip::TimeScale scale{kStart, kDays, plot.left(), plot.width()};
    QPolygonF line(kPoints);
    const double plainMs = medianMs<kRuns>([&] {
        QPainter painter(&image);
        painter.fillRect(rect, Qt::white);
        for (int i = 0; i < kTracks; ++i) {
            chart.setCurrentTrack(i);
            const QRectF track = strip::fTrackRect(plot, {chart.TrackTop(), chart.TrackBottom()});
            for (int k = 0; k < kPoints; ++k)
                line[k] = QPointF(scale.x(data[i][k].time), strip::fValueY(track, data[i][k].value, 0, 100));
            QPen pen(colors[i], 1);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawPolyline(line);
        }
    });

    // A cursor move: new time, new read-outs, the screen picture again.
    const double moveMs = medianMs<kRuns>([&] {
        cursor += 1.0 / 1440.0;
        chart.setCursorTime(cursor);
        setReadouts();
        QPainter painter(&image);
        chart.drawScreen(painter);
    });

    std::printf("Strip chart, %d tracks x %d points, overlay, axes and cursor, 1600 x 1000, median of %d runs\n",
                kTracks, kPoints, kRuns);
    std::printf("  chart redraw        %7.3f ms\n", chartMs);
    std::printf("  plain polyline      %7.3f ms\n", plainMs);
    std::printf("  redraw / plain      %7.3f   (goal at most 0.3, redraw under 5 ms)\n", chartMs / plainMs);
    std::printf("  cursor move         %7.3f ms\n", moveMs);
    std::printf("  cursor move / plain %7.3f   (goal at most 0.15)\n", moveMs / plainMs);
    return 0;
}
