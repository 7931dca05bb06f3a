#pragma once

// A data folder's files and their bytes, for tests that check what a failed
// or interrupted operation left behind.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

using FolderBytes = QMap<QString, QByteArray>;

// Every file under the folder, by its path inside it.
inline FolderBytes snapshot(const QString &folder)
{
    FolderBytes files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}
