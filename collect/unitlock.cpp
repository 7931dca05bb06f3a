/*
 * Names a unit's lock file in the svdata folder and takes it through fTakeLock, labelled "unit
 * <id>" in its problem text.
 */
#include "unitlock.h"

#include "lockfile.h"

namespace collect {

QString fUnitLockPath(const QString &svdata, const QString &unitId)
{
    // svdata must already end in a separator, because nothing is inserted between it and the name.
    return svdata + QStringLiteral(".collect-") + unitId + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> fLockUnitFolder(const QString &svdata, const QString &unitId, std::chrono::milliseconds wait,
                                           QString &problem)
{
    return fTakeLock(fUnitLockPath(svdata, unitId), QStringLiteral("unit ") + unitId, wait, problem);
}

}  // namespace collect
