#pragma once

// Paints the harmonics window's drawings on any painter (screen, printer,
// image): the twip coordinates of harmonicchart.h are mapped into `target`
// by the painter's transform, keeping their proportions.

#include "harmonicchart.h"

#include <QRectF>
#include <QWidget>
#include <functional>

class QPainter;

namespace harmonics {

void zDrawBars(QPainter &painter, const QRectF &target, const BarChart &chart);
void zDrawWaveforms(QPainter &painter, const QRectF &target, const Waveforms &waveforms);

// A drawing surface of the window: it paints what `draw` paints, scaled to
// its size, and is sized in twips (15 to a pixel at 96 dpi).
class TwipPicture : public QWidget {
    Q_OBJECT
public:
    using Draw = std::function<void(QPainter &, const QRectF &)>;
    TwipPicture(const QSizeF &twips, Draw draw, QWidget *parent = nullptr);
    void setDrawing(Draw draw);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF m_twips;
    Draw m_draw;
};

}  // namespace harmonics
