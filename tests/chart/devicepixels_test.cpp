// Grid lines and frames lit as rectangles of device pixels must light
// exactly what the painter's one-pixel lines light, on an image (written
// straight into its pixels) and on any other raster painter, at whole and
// fractional scales, at coordinates on and between pixel edges.

#include "strip/devicepixels.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

const QColor kInk(10, 20, 30);

struct Drawing {
    std::vector<QLineF> lines;  // in painter units
    QRectF frame;
    QRect clip;  // device pixels
};

// What the painter's own lines light, or what the device-pixel drawing
// lights on `target` (an image, or a pixmap: a raster painter that is no
// image), on a white image of 80 x 60 device pixels.
QImage draw(const Drawing &d, double scale, bool byRects, bool onPixmap)
{
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPixmap pixmap = QPixmap::fromImage(image);
    {
        QPainter painter;
        if (onPixmap)
            painter.begin(&pixmap);
        else
            painter.begin(&image);
        painter.scale(scale, scale);
        if (byRects) {
            strip::fDrawAxisLines(painter, d.lines, kInk, 1, d.clip);
            strip::fDrawFrame(painter, d.frame, kInk, 1);
        } else {
            painter.setPen(strip::fHairline(kInk, 1));
            painter.save();
            painter.setClipRect(painter.deviceTransform().inverted().mapRect(QRectF(d.clip)));
            painter.drawLines(d.lines.data(), static_cast<int>(d.lines.size()));
            painter.restore();
            painter.drawRect(d.frame);
        }
    }
    return onPixmap ? pixmap.toImage().convertToFormat(QImage::Format_RGB32) : image;
}

TEST(DevicePixels, AxisLinesAndFramesLightWhatThePaintersLinesLight)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    // Between pixel edges, on them, and on half pixels.
    auto coordinate = [&](double from, double span, int kind) {
        const double v = from + unit(random) * span;
        return kind == 0 ? v : kind == 1 ? std::round(v) : std::round(v * 2) / 2;
    };
    for (double scale : {1.0, 1.5, 2.0}) {
        for (int k = 0; k < 60; ++k) {
            const int kind = k % 3;
            Drawing d;
            const double left = coordinate(2, 20, kind), right = coordinate(left + 1, 50, kind);
            const double top = coordinate(2, 15, kind), bottom = coordinate(top + 1, 35, kind);
            for (int n = 0; n < 3; ++n) {
                const double y = coordinate(top, bottom - top, kind);
                const double x = coordinate(left, right - left, kind);
                d.lines.emplace_back(QPointF(left, y) / scale, QPointF(right, y) / scale);
                d.lines.emplace_back(QPointF(x, top) / scale, QPointF(x, bottom) / scale);
            }
            d.frame = QRectF(QPointF(left, top) / scale, QPointF(right, bottom) / scale);
            d.clip = QRect(QPoint(int(left) + 2, int(top) + 1), QPoint(int(right) - 1, int(bottom) - 2));
            const QImage lines = draw(d, scale, false, false);
            ASSERT_NE(lines, draw(Drawing{}, scale, false, false));
            EXPECT_EQ(draw(d, scale, true, false), lines) << "image, scale " << scale << " case " << k;
            EXPECT_EQ(draw(d, scale, true, true), lines) << "pixmap, scale " << scale << " case " << k;
        }
    }
}

}  // namespace
