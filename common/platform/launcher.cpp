/*
 * Every start, run and open goes through the process-wide pointer `current`, which is the system
 * launcher unless setLauncher has put another Launcher in its place. Program names are resolved to
 * a path by locate before they reach the launcher, so a launcher only ever sees a path, or the
 * viewer named in the environment as it stands. run keeps the windows served while it waits, in
 * repeated slices, and openUserGuide prefers the user's help file, then falls back to the built-in
 * help window.
 */
#include "launcher.h"

#include "dialogs.h"
#include "eventwait.h"
#include "helpwindow.h"

#include <QApplication>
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
        // startDetached lets the program outlive the local QProcess, which is destroyed on return.
        if (process.startDetached()) return true;
        if (error) *error = process.errorString();
        return false;
    }

    bool openDocument(const QString &path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    bool run(const QString &program, const QStringList &arguments, QString *error) override
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        // Forwarded channels send the child's output to this program's own output, so nothing has
        // to read it while the wait goes on.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
        const auto ended = [&] { return process.state() == QProcess::NotRunning; };
        // Waits at most kStartMs for the process to leave the Starting state. A process that is
        // still starting after that is not Running either, so it is reported as a failure.
        serveEventsUntil([&] { return process.state() != QProcess::Starting; }, kStartMs);
        if (process.state() != QProcess::Running) {
            if (error) *error = process.errorString();
            return false;
        }
        // Ending the program ends the wait; the process goes with the program.
        while (!ended() && !programEnding()) serveEventsUntil(ended, kRunSliceMs);
        return true;
    }

private:
    // kStartMs is the time a program gets to start; kRunSliceMs is the length of one wait slice
    // while it runs.
    static constexpr int kStartMs = 10000;
    static constexpr int kRunSliceMs = 60000;
};

SystemLauncher systemLauncher;
Launcher *current = &systemLauncher;

}  // namespace

Launcher *setLauncher(Launcher *launcher)
{
    Launcher *previous = current;
    current = launcher ? launcher : &systemLauncher;
    // The real launcher is handed back as nullptr, so the return value can always be passed back
    // in to restore the state. For example, setLauncher(&fake) returns nullptr, and
    // setLauncher(nullptr) then returns &fake.
    return previous == &systemLauncher ? nullptr : previous;
}

QString findProgram(const QString &name)
{
    QFileInfo beside(QDir(QCoreApplication::applicationDirPath()), name);
    if (beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(name);
}

namespace {

// The program's path, or empty with a sentence naming what was not found.
QString locate(const QString &program, QString *error)
{
    // A name without a slash is looked up. Anything with a slash is taken as a path and is only
    // checked to be a file.
    if (!program.contains(QLatin1Char('/'))) {
        const QString path = findProgram(program);
        if (path.isEmpty() && error)
            *error = QStringLiteral("%1 was not found beside this program or on the PATH.").arg(program);
        return path;
    }
    if (QFileInfo(program).isFile()) return program;
    if (error) *error = QStringLiteral("%1 was not found.").arg(QDir::toNativeSeparators(program));
    return {};
}

}  // namespace

bool startProgram(const QString &program, const QStringList &arguments, QString *error)
{
    const QString path = locate(program, error);
    // Short-circuits: the launcher is not called when locate failed, and `error` already holds
    // locate's sentence.
    return !path.isEmpty() && current->start(path, arguments, error);
}

bool runProgram(const QString &program, const QStringList &arguments, QString *error)
{
    const QString path = locate(program, error);
    return !path.isEmpty() && current->run(path, arguments, error);
}

bool openTextReport(const QString &path)
{
    const QString viewer = qEnvironmentVariable("ZEDADAVIRI_TEXT_VIEWER");
    // The viewer is passed to start without being located, and any error is dropped.
    if (!viewer.isEmpty()) return current->start(viewer, {path}, nullptr);
    return current->openDocument(path);
}

QString userGuidePath(const QString &programFolder, const QString &guideName)
{
    const QDir programs(programFolder);
    const QString beside = programs.filePath(guideName);
    if (QFileInfo(beside).isFile()) return beside;
    const QString installed =
        QDir::cleanPath(programs.filePath(QStringLiteral("../share/doc/zozizeroza/") + guideName));
    // When the guide is in neither place, the path beside the programs is returned, so the
    // caller's message names that place.
    return QFileInfo(installed).isFile() ? installed : beside;
}

void openUserGuide(const QString &helpFile, const QString &guideName)
{
    QWidget *parent = QApplication::activeWindow();
    // A missing help file is skipped without a word. One that exists but cannot be opened is
    // reported, and then the guide is shown after all.
    if (QFileInfo(helpFile).isFile()) {
        if (current->openDocument(helpFile)) return;
        dialogs::inform(parent, QStringLiteral("No program on this computer opens the help file %1.")
                                    .arg(QDir::toNativeSeparators(helpFile)));
    }
    const QString guide = userGuidePath(QCoreApplication::applicationDirPath(), guideName);
    if (!showGuide(guide))
        dialogs::inform(parent, QStringLiteral("The user guide %1 was not found.").arg(QDir::toNativeSeparators(guide)));
}

}  // namespace platform
