#pragma once

// Every harmonic capture downloaded for any unit: the ".hrm" files of the unit
// folders (the folders of the svdata folder whose names begin with a number
// other than 0), newest first.

#include <QDateTime>
#include <QList>
#include <QString>

namespace harmonics {

struct CaptureEntry {
    QString fileName;    // without folder
    QString unitFolder;  // its unit folder's name
    QDateTime modified;
};

// Newest first; captures modified at the same moment keep the order in which
// they were listed (unit folders and files by name).
QList<CaptureEntry> zStuffCombo(const QString &svDataPath);

}  // namespace harmonics
