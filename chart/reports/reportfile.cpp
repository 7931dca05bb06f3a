/*
 * Names a text report beside its data file and writes report lines through a writer that replaces
 * the file only on commit.
 */
#include "reportfile.h"

#include "textfile.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

std::optional<QString> fReportPathBeside(const QString &dataFile)
{
    const QFileInfo info(dataFile);
    // completeBaseName drops only the last suffix, so "a.b.dat" gives "a.b.txt".
    const QString report = info.dir().filePath(info.completeBaseName() + QStringLiteral(".txt"));
    if (QFileInfo(report).absoluteFilePath() == info.absoluteFilePath()) return std::nullopt;
    return report;
}

bool zWriteReport(const QString &path, const QStringList &lines, bool lastLineEnded, QString *error)
{
    conv::TextFileWriter writer(path);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only the last line can be left unended; every earlier line is written with its line end.
        if (i + 1 == lines.size() && !lastLineEnded)
            writer.write(lines[i]);
        else
            writer.writeLine(lines[i]);
    }
    const bool written = writer.commit();
    // The writer's reason is copied only when the commit fails and a place for it was given.
    if (!written && error) *error = writer.error();
    return written;
}

}  // namespace reports
