#pragma once

// The lock files through which two collectors never work on the same thing
// at once. A lock whose holder has died (its process is gone) is taken over.

#include <QLockFile>
#include <QString>
#include <chrono>
#include <memory>

namespace collect {

// Waits up to `wait` for the lock at `path`; nothing, with `problem` set,
// when another collector held it all that time, the lock file cannot be
// written, or something other than a plain file (a link, folder, FIFO or
// device) stands under its name, which is left as it is. `what` names what it guards: "unit 20417", "line /dev/ttyUSB0".
std::unique_ptr<QLockFile> fTakeLock(const QString &path, const QString &what, std::chrono::milliseconds wait,
                                     QString &problem);

}  // namespace collect
