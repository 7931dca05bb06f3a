/*
 * Runs a built program as a child process inside a test folder. A test can read its output line by
 * line and end it, with SIGTERM first and a kill if that fails.
 */
#include "programundertest.h"

#include "eventwait.h"

#include <QDir>

#ifndef ZZ_BIN_DIR
#error "ZZ_BIN_DIR must name the folder of the built programs"
#endif

ProgramUnderTest::ProgramUnderTest(const TestFolder &folder, const QString &name, const QStringList &arguments)
{
    // The folder's environment and working directory keep the program's files inside the test's
    // folder.
    m_process.setProcessEnvironment(folder.environment());
    m_process.setWorkingDirectory(folder.path());
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(binaryPath(name), arguments);
    // started() stays false if the program has not started within 5 seconds.
    m_started = m_process.waitForStarted(5000);
}

ProgramUnderTest::~ProgramUnderTest()
{
    stop();
}

QString ProgramUnderTest::binaryPath(const QString &name)
{
    return QDir(QStringLiteral(ZZ_BIN_DIR)).filePath(name);
}

QString ProgramUnderTest::readLine(int timeoutMs)
{
    // Stops waiting once a whole line is buffered or the program has ended. Otherwise whatever
    // text is there, possibly none, is returned trimmed.
    platform::serveEventsUntil([this] { return m_process.canReadLine() || !running(); }, timeoutMs, &m_process);
    return QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

void ProgramUnderTest::stop(int graceMs)
{
    if (m_process.state() == QProcess::NotRunning) return;
    // If SIGTERM does not end it within graceMs, it is killed and waited for again.
    m_process.terminate();
    if (!m_process.waitForFinished(graceMs)) {
        m_process.kill();
        m_process.waitForFinished(graceMs);
    }
}
