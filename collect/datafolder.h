#pragma once

// The svdata folder the commands read, found as both windows programs find
// it: under the data folder of the shared settings (the current folder when
// they name none), or under the folder given with --data.

#include <QString>
#include <optional>

namespace collect {

// The svdata folder, ending in "/"; nothing, with `problem` set, when the
// settings cannot be read or the folder does not exist.
std::optional<QString> fSvdataFolder(const std::optional<QString> &dataOption, QString &problem);

}  // namespace collect
