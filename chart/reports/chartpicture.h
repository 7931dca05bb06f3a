#pragma once

// The chart saved as a picture: PNG, SVG or a one-page PDF, drawn by the
// same routine as the printed chart, at a size the user picks.

#include <QSize>
#include <QString>
#include <optional>

class StripChart;

namespace reports {

enum class PictureKind { Png, Svg, Pdf };

// By the file's extension, in any case; nothing for another one.
std::optional<PictureKind> fPictureKind(const QString &path);

// `size` in screen pixels (1/96 in on the PDF page). The file is replaced
// whole: a failed save leaves an earlier file as it was. False with the
// reason when it could not be saved.
bool zSaveChartPicture(StripChart &chart, const QString &path, QSize size, QString *error);

}  // namespace reports
