#pragma once

// The chart saved as a picture: PNG, SVG or a one-page PDF, drawn by the
// same routine as the printed chart, at a size the user picks, with or
// without the lines printed above the chart; and the chart as an image for
// the clipboard.

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

class StripChart;

namespace reports {

enum class PictureKind { Png, Svg, Pdf };

// By the file's extension, in any case; nothing for another one.
std::optional<PictureKind> fPictureKind(const QString &path);
// "png", "svg", "pdf".
QString fPictureSuffix(PictureKind kind);

// Pictures are sized in pixels, pages in inches or millimetres; a pixel is
// a screen's, 1/96 in.
enum class SizeUnit { Pixels, Inches, Millimetres };
double fConvertLength(double length, SizeUnit from, SizeUnit to);

struct PictureSize {
    QSizeF size;
    SizeUnit unit = SizeUnit::Pixels;
};

// The chart under `header` (none: the chart alone) on a white image of `size`.
QImage fChartImage(StripChart &chart, QSize size, const QStringList &header);

// A PNG or SVG takes whole pixels of the size; a PDF page takes it as it is.
// The file is replaced whole: a failed save leaves an earlier file as it
// was. False with the reason when it could not be saved.
bool zSaveChartPicture(StripChart &chart, const QString &path, const PictureSize &size, const QStringList &header,
                       QString *error);

}  // namespace reports
