#pragma once

// Starts one of the built programs (Zozizeroza, Dezezerezi, unitsim) for an
// end-to-end test: offscreen, its settings inside the test's folder, its
// output collected. The program is ended when the object goes.

#include "testfolder.h"

#include <QProcess>
#include <QString>
#include <QStringList>

class ProgramUnderTest {
public:
    // `name` is the executable's name in the build's bin folder.
    ProgramUnderTest(const TestFolder &folder, const QString &name, const QStringList &arguments = {});
    ~ProgramUnderTest();

    static QString binaryPath(const QString &name);

    bool started() const { return m_started; }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Waits, serving events, for the next line of its standard output.
    QString readLine(int timeoutMs);
    // Asks it to end (SIGTERM), then kills it after `graceMs`.
    void stop(int graceMs = 3000);
    int exitCode() const { return m_process.exitCode(); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    bool m_started = false;
};
