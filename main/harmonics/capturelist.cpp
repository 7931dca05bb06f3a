/*
 * Lists the .hrm files of every unit folder under svdata, skipping folders whose names read as the
 * number 0. It stable-sorts them by modification time, newest first, so equal times keep the name
 * order in which they were listed.
 */
#include "capturelist.h"

#include "numbertext.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace harmonics {

QList<CaptureEntry> zStuffCombo(const QString &svDataPath)
{
    QList<CaptureEntry> entries;
    const QDir svdata(svDataPath);
    for (const QString &unit : svdata.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (conv::numericValue(unit) == 0) continue;
        const QDir folder(svdata.filePath(unit));
        for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.hrm")}, QDir::Files, QDir::Name))
            entries << CaptureEntry{file.fileName(), unit, file.lastModified()};
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CaptureEntry &a, const CaptureEntry &b) { return a.modified > b.modified; });
    return entries;
}

}  // namespace harmonics
