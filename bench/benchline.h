#pragma once

// What the download benchmarks share: the process's CPU time, the real serial
// line with counters of what crosses it, and a responder that answers every
// dialog Yes and prints it.

#include "dialogs.h"
#include "exchangewait.h"
#include "link/ComHandler.h"
#include "serialline.h"
#include "settingsstore.h"
#include "systemserialline.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The real line, counting what crosses it and when the line was silent.
class CountingLine final : public platform::SerialLine {
public:
    CountingLine() : m_line(this)
    {
        connect(&m_line, &platform::SerialLine::readyRead, this, [this] {
            const qint64 now = m_clock.elapsed();
            if (m_lastTraffic >= 0 && now - m_lastTraffic >= 1900) ++silences;
            m_lastTraffic = now;
            emit readyRead();
        });
        connect(&m_line, &platform::SerialLine::failed, this, &platform::SerialLine::failed);
        m_clock.start();
    }
    bool open(int number, const QString &settings, QString *problem) override
    {
        return m_line.open(number, settings, problem);
    }
    void close() override { m_line.close(); }
    bool isOpen() const override { return m_line.isOpen(); }
    qint64 bytesAvailable() const override { return m_line.bytesAvailable(); }
    QByteArray read(qint64 maxBytes) override
    {
        const QByteArray bytes = m_line.read(maxBytes);
        received += bytes.size();
        return bytes;
    }
    bool write(const QByteArray &bytes) override
    {
        const qint64 now = m_clock.elapsed();
        // A command that follows a long silence waited for a reply time-out.
        if (m_lastTraffic >= 0 && now - m_lastTraffic >= 1900) ++silences;
        m_lastTraffic = now;
        sent += bytes.size();
        return m_line.write(bytes);
    }
    void clearInput() override
    {
        ++flushes;
        m_line.clearInput();
    }

    // A reply that ended the session in silence.
    void finish()
    {
        if (m_lastTraffic >= 0 && m_clock.elapsed() - m_lastTraffic >= 1900) ++silences;
    }

    qint64 sent = 0, received = 0;
    int flushes = 0, silences = 0;

private:
    platform::SystemSerialLine m_line;
    QElapsedTimer m_clock;
    qint64 m_lastTraffic = -1;
};

class AnswerYes final : public dialogs::Responder {
public:
    dialogs::Answer message(QWidget *, const dialogs::Message &m) override
    {
        std::printf("  message: %s\n", qPrintable(m.text));
        return dialogs::Answer::Yes;
    }
    QString file(QWidget *, const dialogs::FileRequest &) override { return {}; }
    void beep() override {}
};

// Starts the simulated unit at 9600 baud on a pseudo-terminal, makes it Com1,
// opens the line and learns the unit's identity into the link. The device,
// or empty (after saying why) when the unit could not be reached.
QString connectBenchUnit(QProcess &unit, const QString &bin, const QTemporaryDir &work, ComHandler::Link &link)
{
    unit.start(bin + "/unitsim", {"--paced", "--seed", "3"});
    if (!unit.waitForReadyRead(5000)) {
        std::fprintf(stderr, "unitsim did not start from %s\n", qPrintable(bin));
        return {};
    }
    const QString device = QString::fromLocal8Bit(unit.readLine()).trimmed();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.filePath("config"));
    settings::write("Ports", "Com1", device);
    ComHandler::gSvDataPath = work.filePath("svdata/");
    QDir().mkpath(ComHandler::gSvDataPath);
    QString problem;
    if (!ComHandler::zOpenPort(link, "Com1:", &problem)) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return {};
    }
    QStringList id;
    ComHandler::fQuery(link, "id", 1, id);
    link.busy = false;
    link.unitId = id.value(0).trimmed();
    return device;
}

// What a benchmark against the simulated unit sets up first: offscreen
// windows and settings inside `work`, before the application is made.
void useBenchSurroundings(const QTemporaryDir &work)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", work.filePath("config").toLocal8Bit());
}

// The build's bin folder: the argument at `index` when given, else beside the benchmarks.
QString benchBinFolder(int argc, char **argv, int index)
{
    return argc > index ? QString::fromLocal8Bit(argv[index]) : QCoreApplication::applicationDirPath() + "/../bin";
}

// The longest time the user-interface thread stood still while it ran: a
// timer every millisecond notes how late each of its ticks comes, wherever
// the thread serves events.
class StallProbe {
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last - kIntervalMs);
            m_last = now;
        });
        m_clock.start();
        m_timer.start(kIntervalMs);
    }
    qint64 longestMs() const { return m_longest; }

private:
    static constexpr int kIntervalMs = 1;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The same probe on a thread of its own that does nothing else: how long the
// machine itself held threads back meanwhile (a virtual machine's host, other
// programs), to read the user-interface thread's figure against.
class IdleThreadProbe {
public:
    IdleThreadProbe()
        : m_thread(QThread::create([this] {
              StallProbe probe;
              QEventLoop loop;
              QTimer stop;
              QObject::connect(&stop, &QTimer::timeout, [&] {
                  if (m_stop) loop.quit();
              });
              stop.start(50);
              loop.exec();
              m_longest = probe.longestMs();
          }))
    {
        m_thread->start();
    }
    ~IdleThreadProbe() { longestMs(); }
    // Ends the probe.
    qint64 longestMs()
    {
        m_stop = true;
        m_thread->wait();
        return m_longest;
    }

private:
    std::atomic<bool> m_stop = false;
    qint64 m_longest = 0;
    std::unique_ptr<QThread> m_thread;
};

// The simulated unit's program, the counted line to it, the link over that
// line, and every dialog answered Yes.
struct BenchUnit {
    QProcess process;
    CountingLine line;
    ComHandler::Link link{line};
    AnswerYes answers;

    // The device, or empty (after saying why) when the unit could not be reached.
    QString start(const QString &bin, const QTemporaryDir &work)
    {
        dialogs::setResponder(&answers);
        return connectBenchUnit(process, bin, work, link);
    }
    ~BenchUnit()
    {
        ComHandler::zClosePort(link);
        process.terminate();
        process.waitForFinished(3000);
    }
};

}  // namespace
