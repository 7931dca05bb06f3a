#pragma once

// A drawing saved as a picture: PNG, SVG or a one-page PDF, by the file's
// extension (fPictureKind), from one routine that draws into a painter and a
// rectangle, as it draws on the screen and on paper.

#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace reports {

using DrawRoutine = std::function<void(QPainter &, const QRectF &)>;

// `size` in screen pixels (1/96 in on the PDF page). The file is replaced
// whole: a failed save leaves an earlier file as it was. False with the
// reason when it could not be saved.
bool zSavePicture(const DrawRoutine &draw, const QString &title, const QString &path, QSize size, QString *error);

}  // namespace reports
