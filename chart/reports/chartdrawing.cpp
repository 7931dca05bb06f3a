/*
 * Draws the strip chart into any rectangle of a painter by reshaping the chart's own layout for
 * that rectangle, drawing it, and then putting the screen layout back. zDrawChart saves the plot
 * top, each track's band, each label's place, the background and the current track and label. It
 * then lays out caption room for the rectangle's height, places captions and read-outs, and calls
 * drawChart on white with a frame around it. Last it restores every saved value, so the screen's
 * chart is left as it was. zDrawHeaderLines paints text lines and returns their height, and
 * zDrawChartPage stacks those lines above the chart.
 */
#include "chartdrawing.h"

#include "strip/readout.h"
#include "strip/stripchart.h"
#include "strip/stripgeometry.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace reports {

namespace {

// Painter units per screen pixel, as the chart draws its lines.
double deviceUnit(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    // At 96 dpi or less this gives 1; a 300 dpi printer gives 3.125; a painter without a device
    // gives 1.
    return device ? std::max(1.0, device->logicalDpiY() / 96.0) : 1.0;
}

struct LabelPlace {
    double x;
    double y;
};

}  // namespace

void zDrawChart(StripChart &chart, QPainter &painter, const QRectF &rect)
{
    // An empty rectangle returns before anything is saved or changed, so the chart is untouched.
    if (rect.width() <= 0 || rect.height() <= 0) return;
    // The loops below move the current track and label, and track and label getters and setters
    // act on that selection, so both are saved here and restored last.
    const int currentLabel = chart.CurrentLabel();
    const int currentTrack = chart.CurrentTrack();
    const QColor screenBack = chart.BackColor();
    const double screenPlotTop = chart.PlotTop();
    const double unit = deviceUnit(painter);
    const QFontMetricsF metrics(chart.font(), painter.device());
    const double line = metrics.height();

    std::vector<strip::TrackBand> screenBands;
    for (int i = 0; i < chart.TrackCount(); ++i) {
        chart.setCurrentTrack(i);
        screenBands.push_back({chart.TrackTop(), chart.TrackBottom()});
    }
    // A caption line reaches half a line above its centre, and a pixel more
    // keeps it off the frame of the track above.
    const double room = (strip::kCaptionLift + 0.5) * line + 2 * unit;
    // The bands come back in track order and are indexed by track number below; the screen bands
    // saved above are put back after drawing.
    const strip::CaptionRoom layout = strip::fCaptionRoom(screenBands, chart.plotEdges(), rect.height(), room);
    chart.setPlotTop(layout.plotTop);
    for (int i = 0; i < chart.TrackCount(); ++i) {
        chart.setCurrentTrack(i);
        chart.setTrackTop(layout.bands[static_cast<std::size_t>(i)].top);
        chart.setTrackBottom(layout.bands[static_cast<std::size_t>(i)].bottom);
    }

    // Captions (aligned at their start) begin the line at the plot's left
    // edge; read-outs (aligned at their end) end at the cursor, kept as far
    // from the left edge as the screen keeps them, in this drawing's font.
    const QRectF plot = strip::fPlotRect(QRectF(0, 0, 1, rect.height()), chart.plotEdges());
    const double cursorX =
        strip::TimeScale{chart.StartTime(), chart.SpanDays(), plot.left(), plot.width()}.x(chart.CursorTime());
    // The clearance is a run of 'X's in this drawing's font, taken as a fraction of the width. If
    // that run is 60 units in a 600-unit rectangle, a cursor at 0.05 still puts read-outs at 0.1.
    const double readoutX =
        std::max(cursorX, metrics.horizontalAdvance(QString(modSVChart::kReadoutClearance, QLatin1Char('X'))) / rect.width());
    std::vector<LabelPlace> screenLabels;
    for (int l = 0; l < chart.LabelCount(); ++l) {
        chart.setCurrentLabel(l);
        screenLabels.push_back({chart.LabelX(), chart.LabelY()});
        chart.setCurrentTrack(chart.LabelTrack());
        // The caption line sits kCaptionLift lines above its track's top; dividing by the height
        // below turns it into a fraction like the screen's.
        const double y = strip::fPlotY(plot, chart.TrackTop()) - strip::kCaptionLift * line;
        chart.setLabelY(y / rect.height());
        // Alignment 0 is a caption and 2 a read-out; labels with any other alignment keep their
        // screen X.
        if (chart.LabelAlign() == 0) chart.setLabelX(chart.PlotLeft());
        if (chart.LabelAlign() == 2) chart.setLabelX(readoutX);
    }
    chart.setBackColor(Qt::white);

    chart.drawChart(painter, rect);
    painter.save();
    // A cosmetic pen keeps the frame one device unit wide whatever transform the painter has.
    QPen frame(QColor(90, 90, 90), unit);
    frame.setCosmetic(true);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();

    chart.setBackColor(screenBack);
    for (int l = 0; l < chart.LabelCount(); ++l) {
        chart.setCurrentLabel(l);
        chart.setLabelX(screenLabels[static_cast<std::size_t>(l)].x);
        chart.setLabelY(screenLabels[static_cast<std::size_t>(l)].y);
    }
    chart.setPlotTop(screenPlotTop);
    for (int i = 0; i < chart.TrackCount(); ++i) {
        chart.setCurrentTrack(i);
        chart.setTrackTop(screenBands[static_cast<std::size_t>(i)].top);
        chart.setTrackBottom(screenBands[static_cast<std::size_t>(i)].bottom);
    }
    // Restored after the loops above, which left the last label and track selected.
    chart.setCurrentLabel(currentLabel);
    chart.setCurrentTrack(currentTrack);
}

// Each baseline sits an ascent below its line's top, so the first line's top is at topLeft; an
// empty list draws nothing and returns 0.
double zDrawHeaderLines(const StripChart &chart, QPainter &painter, const QPointF &topLeft, const QStringList &lines)
{
    // Save and restore keep the caller's font and pen.
    painter.save();
    painter.setFont(chart.font());
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), painter.device());
    for (qsizetype k = 0; k < lines.size(); ++k)
        painter.drawText(QPointF(topLeft.x(), topLeft.y() + static_cast<double>(k) * metrics.lineSpacing() + metrics.ascent()),
                         lines[k]);
    painter.restore();
    return static_cast<double>(lines.size()) * metrics.lineSpacing();
}

void zDrawChartPage(StripChart &chart, QPainter &painter, const QRectF &rect, const QStringList &header)
{
    painter.fillRect(rect, Qt::white);
    QRectF chartRect = rect;
    if (!header.isEmpty()) {
        // The header starts at the plot's left edge, which is a fraction of the page width.
        const double height = zDrawHeaderLines(chart, painter, QPointF(rect.left() + chart.PlotLeft() * rect.width(), rect.top()), header);
        // Half a line more between the last line and the chart's frame.
        chartRect.setTop(rect.top() + height * (1 + 0.5 / static_cast<double>(header.size())));
    }
    zDrawChart(chart, painter, chartRect);
}

}  // namespace reports
