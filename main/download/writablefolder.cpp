/*
 * Checks that a folder is writable by opening a temporary probe file in it, and turns the error
 * text of a failure into the sentence that cancels a download.
 */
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

std::optional<QString> fFolderWriteRefusal(const QString &folder)
{
    const auto problem = fFolderWriteProblem(folder);
    if (!problem) return std::nullopt;
    return QStringLiteral("The folder %1 cannot be written (%2).  Download cancelled.")
        .arg(QDir::toNativeSeparators(folder), *problem);
}

}  // namespace download
