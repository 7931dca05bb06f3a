#pragma once

// A drawing saved as a picture: PNG, SVG or a one-page PDF, by the file's
// extension (fPictureKind), from one routine that draws into a painter and a
// rectangle, as it draws on the screen and on paper.

#include <QPageSize>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace reports {

using DrawRoutine = std::function<void(QPainter &, const QRectF &)>;

// `size` in screen pixels; a PDF is one page of `pdfPage`. The file is
// replaced whole: a failed save leaves an earlier file as it was. False with
// the reason when it could not be saved.
bool zSavePicture(const DrawRoutine &draw, const QString &title, const QString &path, QSize size,
                  const QPageSize &pdfPage, QString *error);

// The same with the PDF page as large as `size` on a 96 dpi screen.
bool zSavePicture(const DrawRoutine &draw, const QString &title, const QString &path, QSize size, QString *error);

}  // namespace reports
