// How close the memory download comes to the time its bytes and the link's
// mandated pacing take on the wire, and how much of a core it uses meanwhile.
// The simulated unit runs as its own program on a pseudo-terminal at the real
// 9600 baud; this process is the main program's download window on the real
// serial line code, with the real pace (100 ms a character) and time-out.
//
//   download_wire [build/bin folder]
//
// Wire time = characters sent x 100 ms + reply bytes (echoes left out, they
// arrive during the pacing) / 960 bytes/s + 100 ms per input flush + 2 s per
// reply that ends in silence (the unit's prompt ends no line).

#include "dialogs.h"
#include "download/frmDownload.h"
#include "link/ComHandler.h"
#include "settingsstore.h"
#include "systemserialline.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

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
    CountingLine()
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

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    qputenv("XDG_CONFIG_HOME", work.filePath("config").toLocal8Bit());
    QApplication app(argc, argv);
    const QString bin = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath() + "/../bin";

    QProcess unit;
    unit.start(bin + "/unitsim", {"--paced", "--seed", "3"});
    if (!unit.waitForReadyRead(5000)) {
        std::fprintf(stderr, "unitsim did not start from %s\n", qPrintable(bin));
        return 1;
    }
    const QString device = QString::fromLocal8Bit(unit.readLine()).trimmed();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.filePath("config"));
    settings::write("Ports", "Com1", device);

    AnswerYes answers;
    dialogs::setResponder(&answers);
    CountingLine line;
    ComHandler::gSvDataPath = work.filePath("svdata/");
    QDir().mkpath(ComHandler::gSvDataPath);
    if (!ComHandler::zOpenPort(line, "Com1:", false)) return 1;

    QStringList id;
    ComHandler::fQuery(line, "id", 1, id);
    ComHandler::gLinkBusy = false;
    ComHandler::gUnitID = id.value(0).trimmed();

    frmDownload window(line);
    window.show();
    window.zQueryDaysAvailable();
    window.txtLoc->setText("Bench");
    std::printf("unit %s on %s, %d days\n", qPrintable(ComHandler::gUnitID), qPrintable(device), window.daysAvailable());

    line.sent = line.received = line.flushes = line.silences = 0;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    window.cmdDownload->click();
    const double wallSeconds = wall.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpu0;
    line.finish();

    const double wire = line.sent * 0.1 + (line.received - line.sent) / 960.0 + line.flushes * 0.1 + line.silences * 2.0;
    std::printf("result: %s\n", qPrintable(window.lblDate->text()));
    std::printf("sent %lld chars, received %lld bytes, %d flushes, %d replies ended by silence\n", line.sent,
                line.received, line.flushes, line.silences);
    std::printf("wire time   %7.2f s\n", wire);
    std::printf("wall time   %7.2f s   ratio %.3f (goal at most 1.05)\n", wallSeconds, wallSeconds / wire);
    std::printf("cpu         %7.3f s   = %.2f %% of one core (goal under 5 %%)\n", cpu, 100.0 * cpu / wallSeconds);
    ComHandler::zClosePort(line);
    unit.terminate();
    unit.waitForFinished(3000);
    return 0;
}
