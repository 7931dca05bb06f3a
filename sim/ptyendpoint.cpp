// The pseudo-terminal side. The program holds the terminal side open itself,
// in raw mode: with no one on that side the master would report a hang-up on
// every poll, and a terminal in its default mode would echo the unit's own
// output back to it.

#include "endpoint.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

// Owns both ends of one pseudo-terminal. The master carries the unit's traffic, read and written
// through two socket notifiers, while the terminal end is held open only so the master stays
// usable. Its path is what callers hand to a client.
class PtyEndpoint final : public Endpoint {
public:
    ~PtyEndpoint() override { close(); }

    bool open(QString *error)
    {
        // Any failure in creating, granting or unlocking goes through fail(), which adds errno's
        // text to the error and closes whatever was already opened.
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return fail(error, QStringLiteral("No pseudo-terminal could be created"));
        const char *name = ptsname(m_master);
        if (!name) return fail(error, QStringLiteral("The pseudo-terminal has no name"));
        m_path = QString::fromLocal8Bit(name);
        // The master is non-blocking so that readAll and flush can loop until EAGAIN without
        // stalling the event loop.
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_terminal = ::open(name, O_RDWR | O_NOCTTY);
        termios mode{};
        if (m_terminal < 0 || tcgetattr(m_terminal, &mode) != 0)
            return fail(error, QStringLiteral("The pseudo-terminal %1 cannot be opened").arg(m_path));
        // Raw mode at a fixed 9600 baud, so the terminal side neither echoes nor translates the
        // bytes.
        cfmakeraw(&mode);
        cfsetispeed(&mode, B9600);
        cfsetospeed(&mode, B9600);
        tcsetattr(m_terminal, TCSANOW, &mode);

        m_reader = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
        connect(m_reader, &QSocketNotifier::activated, this, &PtyEndpoint::readAll);
        m_writer = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
        // Write notifications start off and are turned on by flush only while bytes remain
        // pending; a writable master would otherwise fire on every pass of the event loop.
        m_writer->setEnabled(false);
        connect(m_writer, &QSocketNotifier::activated, this, &PtyEndpoint::flush);
        return true;
    }

    QString path() const override { return m_path; }

    void write(const QByteArray &bytes) override
    {
        // Appending before flushing keeps new bytes in order behind anything still waiting.
        m_pending += bytes;
        flush();
    }

    void close() override
    {
        if (m_reader) m_reader->setEnabled(false);
        if (m_writer) m_writer->setEnabled(false);
        if (m_master >= 0) ::close(m_master);
        if (m_terminal >= 0) ::close(m_terminal);
        // Both descriptors are reset to -1, so the destructor's close after a hang-up closes
        // nothing twice.
        m_master = m_terminal = -1;
    }

    void hangUp() override
    {
        // Checks every 10 ms. The hang-up waits until nothing is pending and the terminal side has
        // nothing unread, but waits no longer than one second from this call.
        m_hangUpClock.start();
        connect(&m_drainTimer, &QTimer::timeout, this, &PtyEndpoint::hangUpWhenDrained);
        m_drainTimer.start(10);
    }

private:
    bool fail(QString *error, const QString &what)
    {
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
        close();
        return false;
    }

    void readAll()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                emit received(QByteArray(buffer, static_cast<qsizetype>(n)));
                continue;
            }
            // EINTR retries the read and EAGAIN means the master is drained. Any other error
            // reports the link as lost, while a read of 0 just ends the loop.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN) emit lost();
            return;
        }
    }

    void hangUpWhenDrained()
    {
        int unread = 0;
        // If the FIONREAD query itself fails, the terminal side is treated as drained.
        const bool drained = m_pending.isEmpty() && (ioctl(m_terminal, FIONREAD, &unread) != 0 || unread == 0);
        if (!drained && m_hangUpClock.elapsed() < 1000) return;
        m_drainTimer.stop();
        close();
        emit hungUp();
    }

    // Writes what the terminal side takes now; the rest waits until the
    // master can take more.
    void flush()
    {
        while (!m_pending.isEmpty() && m_master >= 0) {
            const ssize_t n = ::write(m_master, m_pending.constData(), static_cast<size_t>(m_pending.size()));
            if (n > 0) {
                m_pending.remove(0, static_cast<qsizetype>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno != EAGAIN) {
                // Any other write error discards everything pending and ends the loop, because the
                // master will not take those bytes.
                m_pending.clear();
            } else {
                break;
            }
        }
        // Write notifications stay on only while bytes remain and the master is still open.
        if (m_writer) m_writer->setEnabled(!m_pending.isEmpty() && m_master >= 0);
    }

    int m_master = -1;
    int m_terminal = -1;
    QString m_path;
    QByteArray m_pending;
    QSocketNotifier *m_reader = nullptr;
    QSocketNotifier *m_writer = nullptr;
    QTimer m_drainTimer;
    QElapsedTimer m_hangUpClock;
};

}  // namespace

// On failure the error is already set and null is returned; destroying the endpoint closes
// anything half-opened.
std::unique_ptr<Endpoint> openPseudoTerminal(QString *error)
{
    auto endpoint = std::make_unique<PtyEndpoint>();
    if (!endpoint->open(error)) return nullptr;
    return endpoint;
}

}  // namespace sim
