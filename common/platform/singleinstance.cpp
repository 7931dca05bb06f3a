#include "singleinstance.h"

#include "eventwait.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

namespace platform {

namespace {

// A running copy answers within its event loop; one still starting (loading
// its first days) may take a while to get there.
constexpr int kAnswerMs = 10000;
constexpr int kConnectMs = 100;
const QByteArray kBroughtForward = QByteArrayLiteral("forward\n");

}  // namespace

SingleInstance::SingleInstance(const QString &program, const QString &key)
{
    // The runtime folder belongs to the user alone; the key's digest keeps
    // the name short enough for a socket path.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    m_path = QDir(folder).filePath(program + QLatin1Char('-') + QString::fromLatin1(digest));
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    // Held for the whole run: only the lock of a copy that is gone is stale.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) return fAskRunningCopy();

    // A socket left behind by a copy that did not end normally.
    QLocalServer::removeServer(m_path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { zAnswer(); });
    // Without the socket this copy still runs; a later start then finds no answer.
    if (!m_server->listen(m_path))
        qWarning("Later starts cannot reach this program: %s", qPrintable(m_server->errorString()));
    return Start::First;
}

void SingleInstance::zAnswer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (m_window) {
            m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
            m_window->show();
            m_window->raise();
            m_window->activateWindow();
        }
        // The later start hangs up once it has read this.
        socket->write(kBroughtForward);
    }
}

SingleInstance::Start SingleInstance::fAskRunningCopy()
{
    QLocalSocket socket;
    QByteArray answer;
    QObject::connect(&socket, &QLocalSocket::readyRead, &socket, [&] { answer += socket.readAll(); });
    // The running copy may hold the lock a moment before its socket listens.
    const bool answered = serveEventsUntil(
        [&] {
            if (answer == kBroughtForward) return true;
            if (socket.state() == QLocalSocket::UnconnectedState) {
                answer.clear();
                socket.connectToServer(m_path);
                socket.waitForConnected(kConnectMs);
            }
            return false;
        },
        kAnswerMs, &socket);
    return answered ? Start::BroughtForward : Start::NoAnswer;
}

}  // namespace platform
