/*
 * Draws axis-aligned lines, frames and filled rectangles either as ordinary painter calls or as
 * rectangles of device pixels. The device-pixel path is used when the painter is a raster engine
 * that only scales and shifts and the pen is at most one pixel wide; pixelLines decides which path
 * to take. On the pixel path each line's ends are mapped by the device transform and floored by
 * lineRect, and fFillDeviceRects fills the resulting rectangles. Those go straight into a 32-bit
 * image's rows through fillRects when fDirectImage allows it, and are otherwise drawn under a
 * world transform that cancels the device transform. Every change of painter state is wrapped in
 * save and restore.
 */
#include "devicepixels.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace strip {

namespace {

// Lines one device pixel wide on a raster painter that only scales and
// shifts: the case whose pixels are lit here as rectangles.
bool pixelLines(const QPainter &painter, double width)
{
    const QPaintEngine *engine = painter.paintEngine();
    // TxNone and TxTranslate rank below TxScale, so only these pass; rotation, shear or projection
    // goes to the ordinary line path, and so does a printer or picture engine.
    return width <= 1 && engine && engine->type() == QPaintEngine::Raster &&
           painter.deviceTransform().type() <= QTransform::TxScale;
}

// The pixels of rectangles, each cut to `inside`.
void fillRects(QImage &image, std::span<const QRect> rects, const QRect &inside, QRgb pixel)
{
    // Rows are addressed by bytesPerLine rather than width times four, since scan lines may be
    // padded; the one caller passes `inside` already cut to the image's rectangle, so each written
    // pixel lies in the image.
    uchar *bits = image.bits();
    const qsizetype line = image.bytesPerLine();
    for (const QRect &r : rects) {
        const int left = std::max(r.left(), inside.left());
        const int right = std::min(r.right(), inside.right());
        const int top = std::max(r.top(), inside.top());
        const int bottom = std::min(r.bottom(), inside.bottom());
        // A rectangle wholly outside `inside` gives left > right or top > bottom and writes
        // nothing. For example, columns 5..9 cut to an `inside` of 0..7 fill columns 5..7.
        for (int y = top; y <= bottom && left <= right; ++y) {
            auto *row = reinterpret_cast<QRgb *>(bits + y * line);
            std::fill(row + left, row + right + 1, pixel);
        }
    }
}

// The device pixels a line along an axis lights, given in device pixels.
QRect lineRect(const QLineF &l)
{
    // A QRect built from two points includes both corners. For example, the device line (2.5,
    // 3.7)-(7.2, 3.7) gives columns 2 to 7 of row 3, six pixels; a vertical line gives a
    // one-column rectangle, and ends in either order give the same result.
    return QRect(QPoint(static_cast<int>(std::floor(std::min(l.x1(), l.x2()))),
                        static_cast<int>(std::floor(std::min(l.y1(), l.y2())))),
                 QPoint(static_cast<int>(std::floor(std::max(l.x1(), l.x2()))),
                        static_cast<int>(std::floor(std::max(l.y1(), l.y2())))));
}

}  // namespace

QPen fHairline(const QColor &color, double width)
{
    QPen pen(color, width);
    // A cosmetic pen's width is not scaled by the painter's transform.
    pen.setCosmetic(true);
    return pen;
}

QImage *fDirectImage(const QPainter &painter, const QColor &color)
{
    QPaintDevice *device = painter.device();
    // Any device other than a QImage gets null, and so does a painter with clipping, because
    // writing into the pixels directly would bypass that clip.
    if (!device || device->devType() != QInternal::Image || painter.hasClipping()) return nullptr;
    auto *image = static_cast<QImage *>(device);
    // With alpha 255, full opacity and SourceOver, each drawn pixel ends up as the colour itself,
    // so writing color.rgba() gives the same result; an opaque value is also its own premultiplied
    // form.
    const bool plain = color.alpha() == 255 && painter.opacity() == 1 &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    const bool rgb32 = image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
                       image->format() == QImage::Format_ARGB32_Premultiplied;
    return plain && rgb32 ? image : nullptr;
}

void fFillDeviceRects(QPainter &painter, std::span<const QRect> rects, const QRect &clip, const QColor &color)
{
    if (QImage *image = fDirectImage(painter, color)) {
        // A null clip means the whole image; any other clip is cut to the image so that fillRects
        // stays inside it.
        fillRects(*image, rects, clip.isNull() ? image->rect() : clip & image->rect(), color.rgba());
        return;
    }
    painter.save();
    // Qt's device transform is the world transform followed by the device's own; putting the
    // inverse of the device transform in front leaves an identity overall, so the rectangles and
    // clip below are read as device pixels.
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    if (!clip.isNull()) painter.setClipRect(clip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // With no pen, each rectangle fills only its own pixels and gets no outline.
    painter.drawRects(rects.data(), static_cast<int>(rects.size()));
    painter.restore();
}

void fDrawAxisLines(QPainter &painter, std::span<const QLineF> lines, const QColor &color, double width,
                    const QRect &clip)
{
    if (!pixelLines(painter, width)) {
        painter.save();
        // The clip comes in device pixels while the painter clips in its logical units, so it is
        // mapped back through the inverted device transform.
        if (!clip.isNull()) painter.setClipRect(painter.deviceTransform().inverted().mapRect(QRectF(clip)));
        painter.setPen(fHairline(color, width));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        painter.restore();
        return;
    }
    const QTransform device = painter.deviceTransform();
    // Rectangles go in batches of 64 from a stack array: 150 lines make batches of 64, 64 and 22,
    // each filled by one call.
    QRect pixels[64];
    std::size_t done = 0;
    while (done < lines.size()) {
        const std::size_t count = std::min(lines.size() - done, std::size(pixels));
        for (std::size_t k = 0; k < count; ++k) {
            const QLineF &l = lines[done + k];
            // Both ends are mapped to device pixels before flooring, so the lit pixels follow the
            // device grid whatever the scale and shift.
            pixels[k] = lineRect(QLineF(device.map(l.p1()), device.map(l.p2())));
        }
        fFillDeviceRects(painter, std::span(pixels, count), clip, color);
        done += count;
    }
}

void fDrawFrame(QPainter &painter, const QRectF &rect, const QColor &color, double width)
{
    if (!pixelLines(painter, width)) {
        painter.save();
        painter.setPen(fHairline(color, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        painter.restore();
        return;
    }
    // Its corners as the engine's path has them: right = x + width, and
    // bottom likewise, each mapped on its own.
    const QTransform device = painter.deviceTransform();
    const QPointF topLeft = device.map(rect.topLeft());
    const QPointF bottomRight = device.map(rect.bottomRight());
    const QRect sides[] = {lineRect({topLeft.x(), topLeft.y(), bottomRight.x(), topLeft.y()}),
                           lineRect({topLeft.x(), bottomRight.y(), bottomRight.x(), bottomRight.y()}),
                           lineRect({topLeft.x(), topLeft.y(), topLeft.x(), bottomRight.y()}),
                           lineRect({bottomRight.x(), topLeft.y(), bottomRight.x(), bottomRight.y()})};
    // A null clip rectangle adds no clip of its own.
    fFillDeviceRects(painter, sides, QRect(), color);
}

}  // namespace strip
