/*
 * Saves a drawing routine's output as a PNG, SVG or PDF file, chosen by the path's extension. Each
 * kind gets its own paint device, and drawInto runs the routine on it with antialiasing. Output
 * goes through a QSaveFile that is committed only when both drawing and writing succeeded, so a
 * failure leaves any earlier file untouched.
 */
#include "picturefile.h"

#include "reports/chartpicture.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace reports {

namespace {

constexpr double kScreenDpi = 96.0;

// Returns false when the painter cannot start on the device or cannot finish on it.
bool drawInto(const DrawRoutine &draw, QPaintDevice &device, const QRectF &rect)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, rect);
    return painter.end();
}

}  // namespace

bool zSavePicture(const DrawRoutine &draw, const QString &title, const QString &path, QSize size, QString *error)
{
    // The page is the pixel size at 96 dpi: 960 x 480 pixels give a 10 x 5 inch page.
    return zSavePicture(draw, title, path, size,
                        QPageSize(QSizeF(size) / kScreenDpi, QPageSize::Inch, QString(), QPageSize::ExactMatch), error);
}

bool zSavePicture(const DrawRoutine &draw, const QString &title, const QString &path, QSize size,
                  const QPageSize &pdfPage, QString *error)
{
    const auto kind = fPictureKind(path);
    // A zero or negative width or height is refused, as is an unknown extension.
    if (!kind || size.isEmpty()) {
        if (error) *error = QStringLiteral("Pictures are saved as .png, .svg or .pdf files of at least one pixel.");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    bool drawn = false;
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    switch (*kind) {
    case PictureKind::Png: {
        // The image's pixels start undefined and RGB32 has no transparency, so the image is filled
        // white before drawing.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        drawn = drawInto(draw, image, whole);
        QImageWriter writer(&file, "png");
        drawn = drawn && writer.write(image);
        break;
    }
    case PictureKind::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        // The view box matches the pixel size, so the routine draws in the same coordinates as it
        // does for a PNG.
        svg.setViewBox(whole);
        svg.setResolution(static_cast<int>(kScreenDpi));
        svg.setTitle(title);
        drawn = drawInto(draw, svg, whole);
        break;
    }
    case PictureKind::Pdf: {
        QPdfWriter pdf(&file);
        pdf.setPageSize(pdfPage);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(300);
        pdf.setTitle(title);
        // At 300 dpi the routine draws in device pixels over the whole margin-free page: a 10 x 5
        // inch page gives a 3000 x 1500 rectangle.
        drawn = drawInto(draw, pdf, QRectF(0, 0, pdf.width(), pdf.height()));
        break;
    }
    }
    if (!drawn) {
        file.cancelWriting();
        if (error) *error = QStringLiteral("The drawing could not be put into the file.");
        return false;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace reports
