// Creating a folder path level by level.

#include "link/ComHandler.h"

#include <QDir>
#include <QFileInfo>

namespace ComHandler {

bool fMakePath(const QString &path, QString *problem)
{
    QString full = path;
    if (!full.endsWith(QLatin1Char('/'))) full += QLatin1Char('/');
    bool firstLevel = true;
    for (qsizetype from = 0; from < full.size();) {
        const qsizetype slash = full.indexOf(QLatin1Char('/'), from);
        const QString level = full.left(slash + 1);
        if (!QFileInfo(level).isDir()) {
            // Only a file system with drives has a first level that may be missing.
            if (firstLevel && QDir(level).isRoot()) {
                if (problem) *problem = QStringLiteral("Drive %1 does not exist.").arg(full.left(1));
                return false;
            }
            if (!QDir().mkdir(level)) {
                if (problem)
                    *problem = QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(level));
                return false;
            }
        }
        firstLevel = false;
        from = slash + 1;
    }
    return true;
}

}  // namespace ComHandler
