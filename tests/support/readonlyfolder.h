#pragma once

// Makes a folder one in which no file can be made, for as long as the object
// lives, as a read-only data folder is. Permission bits do not stop the
// administrator, under whom tests may run: the folder is also marked
// immutable, which binds everyone on the file systems that keep the mark
// (ext4, xfs, btrfs, tmpfs). holds() says whether it worked here, with the
// reason a write is refused.

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &path) : m_path(path), m_permissions(QFile::permissions(path))
    {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        setImmutable(true);
        QTemporaryFile probe(QDir(path).filePath(QStringLiteral("probe-XXXXXX")));
        m_holds = !probe.open();
        m_reason = probe.errorString();
    }
    ~ReadOnlyFolder()
    {
        setImmutable(false);
        QFile::setPermissions(m_path, m_permissions);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool holds() const { return m_holds; }
    QString reason() const { return m_reason; }

private:
    void setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }

    QString m_path;
    QFileDevice::Permissions m_permissions;
    bool m_holds = false;
    QString m_reason;
};
