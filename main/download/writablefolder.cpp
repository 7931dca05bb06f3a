#include "writablefolder.h"

#include <QDir>
#include <QTemporaryFile>

namespace download {

std::optional<QString> fFolderWriteProblem(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
    if (probe.open()) return std::nullopt;
    return probe.errorString();
}

}  // namespace download
