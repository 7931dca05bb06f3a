#pragma once

// Two collectors never work on the same unit folder at once: each holds a
// lock file beside the unit folders in the svdata folder while it works. A
// lock whose holder has died (its process is gone) is taken over.

#include <QLockFile>
#include <QString>
#include <chrono>
#include <memory>

namespace collect {

// The lock file of `unitId`'s folder: ".collect-<unit>.lock" in the svdata
// folder, hidden and without a number at its start so that neither windows
// program lists it as a unit.
QString fUnitLockPath(const QString &svdata, const QString &unitId);

// Waits up to `wait` for the unit folder's lock; nothing, with `problem`
// set, when another collector held it all that time or the lock file
// cannot be written.
std::unique_ptr<QLockFile> fLockUnitFolder(const QString &svdata, const QString &unitId, std::chrono::milliseconds wait,
                                           QString &problem);

}  // namespace collect
