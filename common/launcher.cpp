/*
 * Starts helper programs and opens documents through one replaceable Launcher. The built-in
 * launcher starts programs detached and hands documents to the desktop. setLauncher installs
 * another launcher, as a test would, for every later call. startProgram turns a bare name into a
 * full path first, so the launcher gets a path that exists.
 */
#include "launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

class SystemLauncher final : public Launcher {
public:
    bool start(const QString &program, const QStringList &arguments, QString *error) override
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        // startDetached leaves the started program running on its own. The QProcess object only
        // carries the start and its error text.
        if (process.startDetached()) return true;
        if (error) *error = process.errorString();
        return false;
    }

    bool openDocument(const QString &path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

SystemLauncher systemLauncher;
Launcher *current = &systemLauncher;

}  // namespace

Launcher *setLauncher(Launcher *launcher)
{
    Launcher *previous = current;
    current = launcher ? launcher : &systemLauncher;
    // The built-in launcher is returned as nullptr, so passing the result back to setLauncher
    // restores it through the null case.
    return previous == &systemLauncher ? nullptr : previous;
}

QString findProgram(const QString &name)
{
    // This program's own folder is searched before PATH, so a copy installed beside it wins over
    // another program of the same name.
    QFileInfo beside(QDir(QCoreApplication::applicationDirPath()), name);
    if (beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(name);
}

bool startProgram(const QString &program, const QStringList &arguments, QString *error)
{
    QString path = program;
    // A name without "/" is searched for. A name with "/" is taken as a path, relative to the
    // working folder when it is not absolute.
    if (!program.contains(QLatin1Char('/'))) {
        path = findProgram(program);
        if (path.isEmpty()) {
            if (error) *error = QStringLiteral("%1 was not found beside this program or on the PATH.").arg(program);
            return false;
        }
    } else if (!QFileInfo(path).isFile()) {
        if (error) *error = QStringLiteral("%1 was not found.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return current->start(path, arguments, error);
}

bool openTextReport(const QString &path)
{
    const QString viewer = qEnvironmentVariable("ZEDADAVIRI_TEXT_VIEWER");
    // A viewer named in the environment variable is started with the report's path as its only
    // argument, and no error text is asked for.
    if (!viewer.isEmpty()) return current->start(viewer, {path}, nullptr);
    return current->openDocument(path);
}

void openHelp(const QString &path)
{
    // Whether the document opened is not passed on to the caller.
    current->openDocument(path);
}

}  // namespace platform
