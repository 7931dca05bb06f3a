#pragma once

// Two collectors never work on the same serial line at once: each holds a
// lock file for the line's device beside the unit folders in the svdata
// folder, taken before the line is opened, so that the second one waits for
// the line instead of failing to open it.

#include <QLockFile>
#include <QString>
#include <chrono>
#include <memory>

namespace collect {

// The device a line is opened on: the port table's device for "Com1" to
// "Com9", else `device` itself; its canonical path when it exists, so that
// two names of one device share a lock.
QString fLineDevice(const QString &port, const QString &device);

// The lock file of the line on `device`: ".collect-line-<device with its
// separators as "-">.lock" in the svdata folder, hidden and without a
// number at its start so that neither windows program lists it as a unit.
QString fLineLockPath(const QString &svdata, const QString &device);

// Waits up to `wait` for the line's lock; nothing, with `problem` set, when
// another collector held it all that time or the lock cannot be written.
std::unique_ptr<QLockFile> fLockLine(const QString &svdata, const QString &device, std::chrono::milliseconds wait,
                                     QString &problem);

}  // namespace collect
