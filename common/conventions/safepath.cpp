/*
 * Checks and builds paths so that a name from outside stays one file or folder name inside a known
 * folder. nameProblem is the gate, and childPath refuses any name it faults. plainFileProblem
 * looks at what already stands at a path before a whole-file write replaces it. Each check gives a
 * message for the user, or nothing when the name or path passes.
 */
#include "safepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace conv {

std::optional<QString> nameProblem(const QString &name)
{
    if (name.isEmpty()) return QStringLiteral("The name is empty.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" cannot be used as a name.").arg(name);
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("\"%1\" contains the path separator \"%2\".").arg(name, c);
        if (c.unicode() < 32 || c.unicode() == 127)
            return QStringLiteral("\"%1\" contains a control character.").arg(name);
    }
    // The length is counted in the bytes the file system receives (QFile::encodeName), not in
    // characters, so a name of many multi-byte characters can fail with fewer than 248 characters.
    if (QFile::encodeName(name).size() > kLongestName)
        return QStringLiteral("The name is longer than %1 characters.").arg(kLongestName);
    return std::nullopt;
}

QString folderPath(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

std::optional<QString> childPath(const QString &folder, const QString &name)
{
    if (nameProblem(name)) return std::nullopt;
    return QDir(folder).filePath(name);
}

std::optional<QString> plainFileProblem(const QString &path)
{
    const QFileInfo info(path);
    // The link test comes before exists(), which follows links: a link to a missing target would
    // otherwise read as a free name.
    if (info.isSymLink()) return QStringLiteral("It is a link to %1.").arg(info.symLinkTarget());
    if (!info.exists() || info.isFile()) return std::nullopt;
    if (info.isDir()) return QStringLiteral("It is a folder.");
    return QStringLiteral("It is not a plain file (a FIFO, socket or device).");
}

}  // namespace conv
