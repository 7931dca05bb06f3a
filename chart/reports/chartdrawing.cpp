#include "chartdrawing.h"

#include "strip/stripchart.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace reports {

namespace {

struct LabelPlace {
    double x;
    double y;
};

}  // namespace

void zDrawChart(StripChart &chart, QPainter &painter, const QRectF &rect)
{
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const int currentLabel = chart.CurrentLabel();
    const int currentTrack = chart.CurrentTrack();
    const QColor screenBack = chart.BackColor();
    const QPaintDevice *device = painter.device();
    // Painter units per screen pixel, as the chart draws its lines.
    const double unit = device ? std::max(1.0, device->logicalDpiY() / 96.0) : 1.0;
    const QFontMetricsF metrics(chart.font(), device);
    const double plotTop = chart.PlotTop() * rect.height();
    const double plotHeight = (chart.PlotBottom() - chart.PlotTop()) * rect.height();

    std::vector<LabelPlace> screen;
    for (int l = 0; l < chart.LabelCount(); ++l) {
        chart.setCurrentLabel(l);
        screen.push_back({chart.LabelX(), chart.LabelY()});
        chart.setCurrentTrack(chart.LabelTrack());
        // The label's vertical centre half a line and a little below the track's top edge.
        const double y = plotTop + chart.TrackTop() * plotHeight + 3 * unit + metrics.height() / 2;
        chart.setLabelY(y / rect.height());
        if (chart.LabelAlign() == 0) chart.setLabelX(chart.PlotLeft() + 4 * unit / rect.width());
    }
    chart.setBackColor(Qt::white);

    chart.drawChart(painter, rect);
    painter.save();
    QPen frame(QColor(90, 90, 90), unit);
    frame.setCosmetic(true);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();

    chart.setBackColor(screenBack);
    for (int l = 0; l < chart.LabelCount(); ++l) {
        chart.setCurrentLabel(l);
        chart.setLabelX(screen[static_cast<std::size_t>(l)].x);
        chart.setLabelY(screen[static_cast<std::size_t>(l)].y);
    }
    chart.setCurrentLabel(currentLabel);
    chart.setCurrentTrack(currentTrack);
}

}  // namespace reports
