/*
 * Saves a chart as a PNG, SVG or PDF file, or renders it as an in-memory image. The file kind
 * comes from the path's extension. Lengths in any unit pass through inches at 96 pixels per inch.
 * zSaveChartPicture turns the chosen size into both whole pixels and an exact page size, then
 * hands zSavePicture a routine that draws through zDrawChartPage. That is the same routine
 * fChartImage uses for its image.
 */
#include "chartpicture.h"

#include "reports/chartdrawing.h"
#include "reports/picturefile.h"
#include "strip/stripchart.h"

#include <QFileInfo>
#include <QPainter>

namespace reports {

namespace {

constexpr double kScreenDpi = 96.0;
constexpr double kMillimetresPerInch = 25.4;

// False when the painter cannot open the device or cannot finish; the image path has already
// filled its image white, so it still returns a blank image then.
bool draw(StripChart &chart, QPaintDevice &device, const QRectF &rect, const QStringList &header)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    zDrawChartPage(chart, painter, rect, header);
    return painter.end();
}

// 960 pixels give 10 in, and 254 mm give 10 in.
double inches(double length, SizeUnit unit)
{
    switch (unit) {
    case SizeUnit::Pixels: return length / kScreenDpi;
    case SizeUnit::Inches: return length;
    case SizeUnit::Millimetres: return length / kMillimetresPerInch;
    }
    return length;
}

}  // namespace

std::optional<PictureKind> fPictureKind(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is lowered first, so "chart.PNG" gives Png; "chart.jpg" or a path without a
    // suffix gives nothing.
    for (PictureKind kind : {PictureKind::Png, PictureKind::Svg, PictureKind::Pdf})
        if (suffix == fPictureSuffix(kind)) return kind;
    return std::nullopt;
}

QString fPictureSuffix(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Png: return QStringLiteral("png");
    case PictureKind::Svg: return QStringLiteral("svg");
    case PictureKind::Pdf: return QStringLiteral("pdf");
    }
    return {};
}

// Every conversion passes through inches: 210 mm is 8.268 in, and as pixels 793.7.
double fConvertLength(double length, SizeUnit from, SizeUnit to)
{
    const double in = inches(length, from);
    switch (to) {
    case SizeUnit::Pixels: return in * kScreenDpi;
    case SizeUnit::Inches: return in;
    case SizeUnit::Millimetres: return in * kMillimetresPerInch;
    }
    return in;
}

QImage fChartImage(StripChart &chart, QSize size, const QStringList &header)
{
    // A new QImage holds no defined pixels, and RGB32 has no transparency, so it is filled white
    // before drawing.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    draw(chart, image, QRectF(QPointF(0, 0), QSizeF(size)), header);
    return image;
}

bool zSaveChartPicture(StripChart &chart, const QString &path, const PictureSize &size, const QStringList &header,
                       QString *error)
{
    const auto kind = fPictureKind(path);
    // The size is rounded to whole pixels: 100 mm gives 377.95, so 378 px; anything under half a
    // pixel rounds to 0 and is refused below.
    const QSize pixels(qRound(fConvertLength(size.size.width(), size.unit, SizeUnit::Pixels)),
                       qRound(fConvertLength(size.size.height(), size.unit, SizeUnit::Pixels)));
    if (!kind || pixels.isEmpty()) {
        if (error) *error = QStringLiteral("Pictures are saved as .png, .svg or .pdf files of at least one pixel.");
        return false;
    }
    // A millimetre size stays in millimetres, and others go in inches, so the PDF page is not
    // rounded through another unit; ExactMatch keeps the size from being snapped to a nearby
    // standard paper.
    const QPageSize page = size.unit == SizeUnit::Millimetres
                               ? QPageSize(size.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
                               : QPageSize(QSizeF(inches(size.size.width(), size.unit), inches(size.size.height(), size.unit)),
                                           QPageSize::Inch, QString(), QPageSize::ExactMatch);
    const DrawRoutine drawChart = [&](QPainter &painter, const QRectF &rect) { zDrawChartPage(chart, painter, rect, header); };
    return zSavePicture(drawChart, chart.window()->windowTitle(), path, pixels, page, error);
}

}  // namespace reports
