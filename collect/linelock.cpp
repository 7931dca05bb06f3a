/*
 * Finds the device a serial line is opened on and takes that line's lock file in the svdata folder
 * through fTakeLock.
 */
#include "linelock.h"

#include "lockfile.h"

#include "numbertext.h"
#include "porttable.h"

#include <QFileInfo>

namespace collect {

QString fLineDevice(const QString &port, const QString &device)
{
    // mid(3, 1) takes the single digit after "Com": "Com3" gives port 3.
    const QString named = port.isEmpty() ? device : platform::portDevice(int(conv::numericValue(QStringView(port).mid(3, 1))));
    if (named.isEmpty()) return port;
    const QString canonical = QFileInfo(named).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, and then the name is kept as
    // given.
    return canonical.isEmpty() ? named : canonical;
}

QString fLineLockPath(const QString &svdata, const QString &device)
{
    QString name = device;
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('_')) c = QLatin1Char('-');
    return svdata + QStringLiteral(".collect-line") + (name.startsWith(QLatin1Char('-')) ? name : QLatin1Char('-') + name) +
           QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> fLockLine(const QString &svdata, const QString &device, std::chrono::milliseconds wait,
                                     QString &problem)
{
    return fTakeLock(fLineLockPath(svdata, device), QStringLiteral("line ") + device, wait, problem);
}

}  // namespace collect
