/*
 * Starts the built zozi-collect binary in a test folder's environment, its working directory and
 * settings there and the display variables removed, then waits for it to end. It returns the exit
 * code and the standard output and error, each split into lines. If the process does not end
 * normally, the exit code stays -1 and both outputs stay empty.
 */
#pragma once

// Runs the zozi-collect program as a script would: no display, its settings
// in the test's folder, its two outputs and exit status kept.

#include "programundertest.h"
#include "testfolder.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

struct CollectorRun {
    int exitCode = -1;
    QStringList out;
    QStringList err;
};

inline QStringList outputLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'));
    // Drops the empty piece a final newline leaves: "a\nb\n" gives ["a", "b"], and empty output
    // gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

inline CollectorRun runCollector(const TestFolder &folder, const QStringList &arguments)
{
    QProcessEnvironment env = folder.environment();
    // With these gone the program finds no display server to use, as from a script.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path());
    process.start(ProgramUnderTest::binaryPath(QStringLiteral("zozi-collect")), arguments);
    CollectorRun run;
    // Waits at most 120000 ms (two minutes); a timeout or a crash is recorded as a test failure.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "zozi-collect did not end by itself";
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = outputLines(process.readAllStandardOutput());
    run.err = outputLines(process.readAllStandardError());
    return run;
}
