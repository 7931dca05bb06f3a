#pragma once

// Lines along the axes and runs of pixels as rectangles of device pixels:
// the same pixels the raster engine lights for a line one pixel wide, for a
// fraction of the calls; on a 32-bit image written straight into its
// pixels. On any other painter (a printer, a picture, a wide pen) the lines
// are drawn as lines.

#include <QColor>
#include <QLineF>
#include <QPen>
#include <QRect>
#include <span>

class QImage;
class QPainter;

namespace strip {

// A line `width` painter units wide at any zoom: the charts' thin lines.
QPen fHairline(const QColor &color, double width);

// The image under the painter when `color` can be written into its pixels
// as they are: a 32-bit image, no clip, an opaque colour, plain
// composition, full opacity. Null otherwise.
QImage *fDirectImage(const QPainter &painter, const QColor &color);

// Rectangles of device pixels filled with `color`, only within `clip`
// (device pixels; a null rectangle: no clip), whatever the painter's
// transform.
void fFillDeviceRects(QPainter &painter, std::span<const QRect> rects, const QRect &clip, const QColor &color);

// Lines along the axes in fHairline(color, width), lit only within `clip`
// (device pixels; a null rectangle: no clip). One device pixel wide, they
// light what the raster engine lights: a horizontal line from x1 to x2 at y
// the row floor(y) from column floor(x1) to floor(x2), in device pixels,
// and a vertical one alike.
void fDrawAxisLines(QPainter &painter, std::span<const QLineF> lines, const QColor &color, double width,
                    const QRect &clip);

// The outline of `rect` in fHairline(color, width), as QPainter::drawRect
// draws it.
void fDrawFrame(QPainter &painter, const QRectF &rect, const QColor &color, double width);

}  // namespace strip
