/*
 * Draws the ITIC tolerance curve and the judged events onto any painter, so one routine serves the
 * window, the saved picture and the printout. Axes maps duration onto a logarithmic x axis and
 * percent of nominal onto a linear y axis inside the plot area. curve samples each limit function
 * at its breaks to build the outline. zDrawItic then paints the title, shaded region, grid,
 * labels, curve and markers in that order, so later layers sit on top. Text size, pen widths and
 * marker size all scale with the target rectangle's height.
 */
#include "iticplot.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// Where the curve changes; the impulse part between the first two is
// straight on the logarithmic axis, the rest are steps.
constexpr double kBreaks[] = {1e-4, 1e-3, 3e-3, 0.02, 0.5, 10, 1e4};

// Values outside the plotted range are clamped onto the area's edges, so an event longer, shorter
// or higher than the axes allow still shows on the border.
struct Axes {
    QRectF area;
    double x(double seconds) const
    {
        const double lo = std::log10(kPlotShortestSeconds);
        const double hi = std::log10(kPlotLongestSeconds);
        const double s = std::clamp(seconds, kPlotShortestSeconds, kPlotLongestSeconds);
        return area.left() + area.width() * (std::log10(s) - lo) / (hi - lo);
    }
    double y(double percent) const
    {
        return area.bottom() - area.height() * std::clamp(percent, 0.0, kPlotHighestPercent) / kPlotHighestPercent;
    }
};

// The limit just before and just after each break.
QPolygonF curve(const Axes &axes, double (*limit)(double))
{
    // Two points per break, the limit at the break and just after it, turn each step into a
    // vertical jump; at 3 ms the upper line drops straight from 140 % to 120 %. Between 0.1 ms and
    // 1 ms the upper limit is linear in log10 of time, like the x axis, so the straight segment
    // drawn there matches the formula exactly.
    QPolygonF points;
    for (double b : kBreaks) {
        points << QPointF(axes.x(b), axes.y(limit(b)));
        points << QPointF(axes.x(b), axes.y(limit(b * (1 + 1e-9))));
    }
    return points;
}

// Decade -4 reads 0.1 ms, -2 reads 10 ms, 0 reads 1 s, and 4 reads 10000 s.
QString durationText(int decade)
{
    if (decade < -3) return QStringLiteral("0.1 ms");
    if (decade < 0) return QStringLiteral("%1 ms").arg(std::pow(10.0, decade + 3));
    return QStringLiteral("%1 s").arg(std::pow(10.0, decade));
}

}  // namespace

void zDrawItic(QPainter &painter, const QRectF &rect, std::span<const EventJudgement> events)
{
    // The painter state is saved here and restored at the end, so the caller's font, pen and brush
    // come back unchanged.
    painter.save();
    QFont font = painter.font();
    // The font is one thirty-sixth of the target height, with a minimum of 8 pixels; a
    // 720-pixel-high target gets 20-pixel text.
    font.setPixelSize(std::max(8, static_cast<int>(rect.height() / 36)));
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double line = metrics.lineSpacing();
    const double unit = line / 12;  // pens and marks grow with the text

    painter.fillRect(rect, Qt::white);
    // The left margin fits the widest percent label plus a line. The top margin leaves room for
    // the title and the axis caption, and the bottom margin for tick labels, the axis title and
    // the summary line.
    const QRectF area = rect.adjusted(metrics.horizontalAdvance(QStringLiteral("200 %  ")) + line, 2.5 * line,
                                      -3 * line, -3.6 * line);
    const Axes axes{area};

    painter.setPen(QPen(Qt::black, unit));
    painter.drawText(QRectF(rect.left(), rect.top() + 0.3 * line, rect.width(), line), Qt::AlignCenter,
                     QStringLiteral("Events against the ITIC (CBEMA) curve"));

    // The tolerance region, between the two limits.
    const QPolygonF upper = curve(axes, fIticUpperPercent);
    const QPolygonF lower = curve(axes, fIticLowerPercent);
    QPolygonF region = upper;
    // Taking the upper limit left to right and then the lower limit right to left closes a single
    // polygon around the tolerance region.
    for (auto it = lower.crbegin(); it != lower.crend(); ++it) region << *it;
    painter.save();
    // Both limits start far outside the plotted range, so the filled region is clipped to the plot
    // area.
    painter.setClipRect(area);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 240, 220));
    painter.drawPolygon(region);
    painter.restore();

    // Grid and scales.
    painter.setPen(QPen(QColor(200, 200, 200), unit / 2));
    for (int decade = -4; decade <= 4; ++decade) {
        const double x = axes.x(std::pow(10.0, decade));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (int percent = 0; percent <= kPlotHighestPercent; percent += 20)
        painter.drawLine(QPointF(area.left(), axes.y(percent)), QPointF(area.right(), axes.y(percent)));
    painter.setPen(QPen(Qt::black, unit));
    painter.drawRect(area);
    for (int decade = -4; decade <= 4; ++decade) {
        const double x = axes.x(std::pow(10.0, decade));
        painter.drawText(QRectF(x - 3 * line, area.bottom() + 0.2 * line, 6 * line, line), Qt::AlignHCenter | Qt::AlignTop,
                         durationText(decade));
    }
    for (int percent = 0; percent <= kPlotHighestPercent; percent += 20)
        painter.drawText(QRectF(rect.left(), axes.y(percent) - line / 2, area.left() - rect.left() - 0.3 * line, line),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 %").arg(percent));
    painter.drawText(QRectF(area.left(), area.bottom() + 1.3 * line, area.width(), line), Qt::AlignCenter,
                     QStringLiteral("Duration (logarithmic)"));
    painter.drawText(QRectF(rect.left() + 0.3 * line, rect.top() + 1.3 * line, area.width(), line), Qt::AlignLeft,
                     QStringLiteral("Voltage, percent of nominal"));

    // The curve itself.
    painter.save();
    // The clip is widened slightly beyond the area so the thick curve lying along the border is
    // not cut in half.
    painter.setClipRect(area.adjusted(-unit, -unit, unit, unit));
    painter.setPen(QPen(QColor(0, 110, 0), 2 * unit));
    painter.drawPolyline(upper);
    painter.drawPolyline(lower);
    painter.restore();
    painter.setPen(QPen(QColor(90, 90, 90), unit));
    painter.drawText(QRectF(axes.x(0.01), axes.y(190), axes.x(10) - axes.x(0.01), line), Qt::AlignCenter,
                     QStringLiteral("Prohibited region"));
    painter.drawText(QRectF(axes.x(1), axes.y(40), axes.x(1e4) - axes.x(1), line), Qt::AlignCenter,
                     QStringLiteral("No-damage region"));
    painter.drawText(QRectF(axes.x(1e-4), axes.y(40), axes.x(0.02) - axes.x(1e-4), 2 * line),
                     Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("No interruption region"));

    // The events: inside as dots, outside as crosses.
    const double r = 4 * unit;
    for (const EventJudgement &e : events) {
        // An outage, with perUnit 0, sits on the 0 % line.
        const QPointF at(axes.x(e.seconds), axes.y(100 * e.perUnit));
        if (e.verdict == IticVerdict::Inside) {
            painter.setPen(QPen(QColor(0, 60, 200), unit));
            painter.setBrush(QColor(0, 60, 200));
            painter.drawEllipse(at, r, r);
        } else {
            painter.setPen(QPen(QColor(210, 0, 0), 2 * unit));
            painter.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
            painter.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
        }
    }
    painter.setPen(QPen(Qt::black, unit));
    // The outside count is drawn into the picture itself, so a saved or printed plot carries it
    // too.
    painter.drawText(QRectF(area.left(), area.bottom() + 2.4 * line, rect.right() - area.left(), line), Qt::AlignLeft,
                     QStringLiteral("%1 of %2 events outside the tolerance region (crosses)")
                         .arg(fOutsideCount(events))
                         .arg(static_cast<qsizetype>(events.size())));
    // Matches the save at the top of the function.
    painter.restore();
}

}  // namespace reports
