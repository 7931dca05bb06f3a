#include "lockfile.h"

#include "safepath.h"

namespace collect {

std::unique_ptr<QLockFile> fTakeLock(const QString &path, const QString &what, std::chrono::milliseconds wait,
                                     QString &problem)
{
    // The lock's own reading would wait on a FIFO for ever, and taking over
    // a "stale" lock would delete a link or what stands there.
    if (const auto notPlain = conv::plainFileProblem(path)) {
        problem = QStringLiteral("the lock %1 of %2 cannot be used: %3").arg(path, what, *notPlain);
        return nullptr;
    }
    auto lock = std::make_unique<QLockFile>(path);
    // A collector may work for longer than any age that would call its lock
    // stale; only a holder that has died makes it so.
    lock->setStaleLockTime(0);
    if (lock->tryLock(static_cast<int>(wait.count()))) return lock;
    if (lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, application;
        lock->getLockInfo(&pid, &host, &application);
        problem = QStringLiteral("%1 is in use by another collector (process %2); gave up after %3 s (lock %4)")
                      .arg(what)
                      .arg(pid)
                      .arg(QString::number(static_cast<double>(wait.count()) / 1000.0))
                      .arg(lock->fileName());
    } else {
        problem = QStringLiteral("the lock %1 of %2 cannot be written").arg(lock->fileName(), what);
    }
    return nullptr;
}

}  // namespace collect
