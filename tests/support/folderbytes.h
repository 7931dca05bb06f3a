#pragma once

// A data folder's files and their bytes, to compare a folder before and after
// a download byte for byte, or to set one up as it was.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

using FolderBytes = QMap<QString, QByteArray>;

// Every file under the folder, by its path inside it.
inline FolderBytes snapshot(const QString &folder)
{
    FolderBytes files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

// Makes `folder` hold exactly these files.
inline bool restoreFolder(const QString &folder, const FolderBytes &files)
{
    QDir(folder).removeRecursively();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = QDir(folder).filePath(it.key());
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size()) return false;
    }
    return true;
}
