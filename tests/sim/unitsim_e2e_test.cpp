// The unitsim program on a pseudo-terminal, talked to as a plain serial
// client would: termios at 9600 8-N-1, one character per 100 ms.

#include "programundertest.h"
#include "unitmodel.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Opens a terminal device as a serial port in raw mode at 9600 baud, 8 data bits, no parity and
// one stop bit. ok() is false if the open, the read of the current mode or the setting of the new
// one failed.
class SerialClient {
public:
    explicit SerialClient(const QString &path)
    {
        // O_NOCTTY keeps the device from becoming the test's controlling terminal. O_NONBLOCK
        // leaves all waiting to poll in readUntil.
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios mode{};
        if (m_fd < 0 || tcgetattr(m_fd, &mode) != 0) return;
        // cfmakeraw turns off echo and line editing, so bytes pass as sent and carriage returns
        // are not turned into line feeds.
        cfmakeraw(&mode);
        cfsetispeed(&mode, B9600);
        cfsetospeed(&mode, B9600);
        // CLOCAL ignores the modem control lines and CREAD enables the receiver.
        mode.c_cflag = (mode.c_cflag & ~(PARENB | CSTOPB | CSIZE)) | CS8 | CLOCAL | CREAD;
        m_ok = tcsetattr(m_fd, TCSANOW, &mode) == 0;
    }
    ~SerialClient()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool ok() const { return m_ok; }

    // As the computer sends a command: a character every 100 ms.
    void type(const QByteArray &text)
    {
        for (char c : text) {
            ASSERT_EQ(::write(m_fd, &c, 1), 1);
            // If a write fails, the assertion returns from type and the rest of the text is not
            // sent.
            usleep(100 * 1000);
        }
    }
    // Reads until `end` has come, the line stays silent for `silenceMs`, or it fails.
    QByteArray readUntil(const QByteArray &end, int silenceMs = 2000)
    {
        QByteArray got;
        pollfd p{m_fd, POLLIN, 0};
        // poll's timeout restarts after each read, so the wait ends only after silenceMs with no
        // data, not after silenceMs in total.
        while (!got.endsWith(end) && ::poll(&p, 1, silenceMs) > 0) {
            char buffer[512];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            // A read of zero or less after poll reported data means the far end closed or failed.
            // failed() reports it.
            if (n <= 0) {
                m_failed = true;
                break;
            }
            got.append(buffer, n);
        }
        return got;
    }
    bool failed() const { return m_failed; }

private:
    int m_fd = -1;
    bool m_ok = false;
    bool m_failed = false;
};

// Sends the command with its carriage return and reads up to the prompt. An answer without a
// prompt comes back after two seconds of silence.
QByteArray answerTo(SerialClient &client, const QByteArray &command)
{
    client.type(command + '\r');
    return client.readUntil(sim::kPrompt);
}

}  // namespace

TEST(UnitsimProgram, ExchangesIdAtNineThousandSixHundredBaudThenEndsOnRequest)
{
    TestFolder folder;
    ProgramUnderTest unit(folder, QStringLiteral("unitsim"), {QStringLiteral("--paced"), QStringLiteral("--seed"),
                                                              QStringLiteral("5")});
    ASSERT_TRUE(unit.started());
    // The program writes the path of its terminal device as its first line of output.
    const QString device = unit.readLine(5000);
    ASSERT_TRUE(device.startsWith(QLatin1String("/dev/"))) << device.toStdString();
    SerialClient client(device);
    ASSERT_TRUE(client.ok());

    const QByteArray id = answerTo(client, "id");
    // The seed 5 on the command line makes the identity match what defaultSettings(5, 0) builds.
    EXPECT_EQ(id, "id\r" + sim::defaultSettings(5, 0).identity.toLatin1() + "\r" + sim::kPrompt);

    QElapsedTimer clock;
    // At 9600 baud each byte takes 10 bits (start, 8 data, stop), which is 960 bytes a second. A
    // 1920-byte page therefore needs at least 2000 ms. The timer also includes the 300 ms of
    // typing.
    clock.start();
    client.type("cp\r");
    const QByteArray page = client.readUntil(sim::kPrompt);
    // One carriage return ends the echo, and one ends each of the 35 lines.
    EXPECT_EQ(page.count('\r'), 1 + 35);
    // The 35 lines come at the pace of the line, not at once.
    EXPECT_GE(clock.elapsed(), page.size() * 1000 / 960);

    unit.stop();
    EXPECT_FALSE(unit.running());
    // Stopped with SIGTERM, the program ends normally with code 0.
    EXPECT_EQ(unit.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(unit.exitCode(), 0);
}

TEST(UnitsimProgram, StateFileKeepsTheUnitBetweenRuns)
{
    TestFolder folder;
    const QString state = folder.file(QStringLiteral("unit.ini"));
    const QStringList arguments = {QStringLiteral("--state"), state};
    {
        ProgramUnderTest unit(folder, QStringLiteral("unitsim"), arguments);
        SerialClient client(unit.readLine(5000));
        ASSERT_TRUE(client.ok());
        // Each change is made in the first run and must be found in the state file once the
        // program has ended.
        answerTo(client, "id A12");
        answerTo(client, "rp 0,5,0");
        answerTo(client, "cl b 950");
        unit.stop();
        EXPECT_EQ(unit.exitCode(), 0);
    }
    EXPECT_EQ(QSettings(state, QSettings::IniFormat).value(QStringLiteral("Unit/Identity")).toString(), "A12");
    {
        ProgramUnderTest unit(folder, QStringLiteral("unitsim"), arguments);
        SerialClient client(unit.readLine(5000));
        ASSERT_TRUE(client.ok());
        EXPECT_EQ(answerTo(client, "id"), QByteArray("id\rA12\r") + sim::kPrompt);
        // Splitting on carriage returns puts the echo at index 0, so index 3 is rc's third line:
        // the interval set by rp 0,5,0.
        const QList<QByteArray> rc = answerTo(client, "rc").split('\r');
        ASSERT_GE(rc.size(), 4);
        EXPECT_EQ(rc[3], "5");
        EXPECT_TRUE(answerTo(client, "cl").contains("Phase B: 0.950"));
        // One day held matches the memory clear that followed the rp change in the first run.
        EXPECT_TRUE(answerTo(client, "ld").startsWith("ld\r1\r"));
    }
}

TEST(UnitsimProgram, LinkFaultsAndDisconnect)
{
    TestFolder folder;
    const QString link = folder.file(QStringLiteral("unit-port"));
    ProgramUnderTest unit(folder, QStringLiteral("unitsim"),
                          {QStringLiteral("--link"), link, QStringLiteral("--wrong-echo-on"), QStringLiteral("1"),
                           QStringLiteral("--disconnect-on"), QStringLiteral("2")});
    const QString device = unit.readLine(5000);
    // --link makes a symbolic link at the given path that points to the device the program
    // printed.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), device);
    SerialClient client(link);
    ASSERT_TRUE(client.ok());
    // The first command's echo is wrong, so the answer does not start with "id" and a carriage
    // return.
    EXPECT_FALSE(answerTo(client, "id").startsWith("id\r"));

    client.type("cp\r");
    // The second command's answer starts but no prompt follows, so readUntil returns after two
    // seconds of silence.
    const QByteArray cut = client.readUntil(sim::kPrompt);
    EXPECT_FALSE(cut.endsWith(sim::kPrompt));
    EXPECT_TRUE(cut.startsWith("cp\rPhase A\r")) << cut.toStdString();
    // After the cut the program ends by itself with code 0 and removes its link.
    EXPECT_TRUE(unit.process().waitForFinished(3000));
    EXPECT_EQ(unit.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(link));
}

TEST(UnitsimProgram, RefusesABadCommandLine)
{
    TestFolder folder;
    // --pause-on without --pause-ms ends the program with code 2 and a message on standard error
    // that names --pause-ms.
    ProgramUnderTest unit(folder, QStringLiteral("unitsim"), {QStringLiteral("--pause-on"), QStringLiteral("2")});
    ASSERT_TRUE(unit.process().waitForFinished(3000));
    EXPECT_EQ(unit.exitCode(), 2);
    EXPECT_TRUE(unit.process().readAllStandardError().contains("--pause-ms"));
}

TEST(UnitsimProgram, ServesASerialDeviceItIsGiven)
{
    // The far end of a null-modem cable, played by a pseudo-terminal.
    const int cable = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(cable, 0);
    ASSERT_EQ(grantpt(cable), 0);
    ASSERT_EQ(unlockpt(cable), 0);
    // ptsname gives the path of the pseudo-terminal's other end, which the program opens as its
    // device.
    const QString device = QString::fromLocal8Bit(ptsname(cable));
    TestFolder folder;
    ProgramUnderTest unit(folder, QStringLiteral("unitsim"), {QStringLiteral("--device"), device});
    // Given a device, the program prints that same path instead of making its own terminal.
    EXPECT_EQ(unit.readLine(5000), device);

    ASSERT_EQ(::write(cable, "ld\r", 3), 3);
    QByteArray got;
    pollfd p{cable, POLLIN, 0};
    // This is the same loop as readUntil, reading the master side directly until the prompt or two
    // seconds of silence.
    while (!got.endsWith(sim::kPrompt) && ::poll(&p, 1, 2000) > 0) {
        char buffer[256];
        const ssize_t n = ::read(cable, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, n);
    }
    EXPECT_TRUE(got.startsWith("ld\r")) << got.toStdString();
    EXPECT_TRUE(got.endsWith(sim::kPrompt));
    unit.stop();
    EXPECT_EQ(unit.exitCode(), 0);
    ::close(cable);
}
