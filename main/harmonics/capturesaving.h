#pragma once

// Where a new harmonic capture is saved in its unit folder. Its dated name is
// the name of any other capture of the same location that day, so a capture
// saved there before is never replaced without the user's word: a
// before-and-after comparison would lose its "before".

#include <QDateTime>
#include <QString>
#include <optional>

class QWidget;

namespace harmonics {

// The dated name when it is free. When a capture is saved under it, the user
// is asked: Yes keeps that one and saves the new capture under its timed name
// (which lists beside it by date), No replaces it. Nothing, with a message,
// when the timed name is taken too; nothing is replaced then.
std::optional<QString> fNewCaptureName(QWidget *parent, const QString &unitFolder, const QString &location,
                                       const QDateTime &written);

}  // namespace harmonics
