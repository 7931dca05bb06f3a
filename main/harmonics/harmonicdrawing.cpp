/*
 * Turns the twip-based descriptions of the chart and waveforms into QPainter calls. Each draw
 * function saves the painter, fills its target, maps twips into the target with zMapTwips and
 * restores the painter, so one painter can take several drawings. TwipPicture holds a draw
 * function and calls it with its own rectangle on every repaint; its fixed size comes from its
 * twip size.
 */
#include "harmonicdrawing.h"

#include <QPainter>

namespace harmonics {

namespace {

constexpr double kTwipsPerPixel = 15.0;  // at 96 dpi
constexpr int kLabelHeightTwips = 160;   // 8 points

QColor fColour(Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

// Maps `size` twips into `target`, its proportions kept, from the top left.
void zMapTwips(QPainter &painter, const QRectF &target, const QSizeF &size)
{
    // One factor for both axes keeps the proportions: an 888 x 580 pixel target for the 4440 x
    // 2900 bar chart gives min(0.2, 0.2) = 0.2, and any spare room is left at the right or the
    // bottom.
    const double scale = std::min(target.width() / size.width(), target.height() / size.height());
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
}

void zDrawLines(QPainter &painter, const QList<ColouredLine> &lines)
{
    for (const ColouredLine &l : lines) {
        // A cosmetic pen: one device pixel wide whatever the scale, as the surface drew.
        QPen pen(fColour(l.colour), 0, l.dashed ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLine(l.line);
    }
}

}  // namespace

void zDrawBars(QPainter &painter, const QRectF &target, const BarChart &chart)
{
    painter.save();
    painter.fillRect(target, Qt::black);
    zMapTwips(painter, target, kBarChartSize);
    // With antialiasing off, bar edges and ticks stay on whole pixels; the waveforms turn it on
    // for their curves.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The axes first in black, then the bars, then everything else over them.
    zDrawLines(painter, chart.lines.mid(0, 2));
    for (const Bar &b : chart.bars) {
        painter.setPen(QPen(fColour(b.colour), 0));
        painter.setBrush(fColour(b.colour));
        painter.drawRect(b.box);
    }
    painter.setBrush(Qt::NoBrush);
    zDrawLines(painter, chart.lines.mid(2));

    // Arial Narrow where it is installed, a narrow sans-serif otherwise.
    QFont font(QStringLiteral("Arial Narrow"));
    font.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")});
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::Condensed);
    // The painter is already scaled to twips, so 160 here is a height in twips: 8 points at 20
    // twips to the point.
    font.setPixelSize(kLabelHeightTwips);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (const ChartText &t : chart.texts) {
        painter.setPen(fColour(t.colour));
        const double width = metrics.horizontalAdvance(t.text);
        // A centred label moves left by half its advance: a label 400 twips wide at x 1000 starts
        // at 800.
        const QPointF topLeft = t.centred ? QPointF(t.at.x() - width / 2, t.at.y()) : t.at;
        painter.drawText(QRectF(topLeft, QSizeF(width + 20, metrics.height())), Qt::AlignLeft | Qt::AlignTop, t.text);
    }
    painter.restore();
}

void zDrawWaveforms(QPainter &painter, const QRectF &target, const Waveforms &waveforms)
{
    painter.save();
    painter.fillRect(target, fColour(colour::grey));
    zMapTwips(painter, target, kWaveformSize);
    painter.setRenderHint(QPainter::Antialiasing, true);
    zDrawLines(painter, waveforms.lines);
    painter.restore();
}

TwipPicture::TwipPicture(const QSizeF &twips, Draw draw, QWidget *parent)
    : QWidget(parent), m_twips(twips), m_draw(std::move(draw))
{
    setMinimumSize(sizeHint());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TwipPicture::setDrawing(Draw draw)
{
    m_draw = std::move(draw);
    update();
}

QSize TwipPicture::sizeHint() const
{
    // The bar chart asks for 296 x 193 pixels (2900 / 15 = 193.3, which toSize rounds) and the
    // waveform for 264 x 164.
    return (m_twips / kTwipsPerPixel).toSize();
}

void TwipPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_draw(painter, rect());
}

}  // namespace harmonics
