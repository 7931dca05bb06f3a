#pragma once

// The location a download is stored under, checked before the unit is asked
// for anything: every program that downloads refuses and warns alike.

#include "dialogs.h"

#include <QString>
#include <functional>
#include <optional>

namespace download {

struct CheckedLocation {
    std::optional<QString> location;          // as it is stored; nothing when refused
    std::optional<dialogs::Message> refusal;  // why it is refused
    std::optional<dialogs::Message> notice;   // stored, with characters replaced: says which
};

// `typed` checked as the start of the file name `fileNameOf` makes of it.
CheckedLocation fCheckLocation(const QString &typed, const std::function<QString(const QString &)> &fileNameOf);

// The unit's folder in `svdata`, named by its identity; nothing, with the
// sentence that says why, when the identity cannot name a folder.
std::optional<QString> fUnitFolder(const QString &svdata, const QString &unitId, QString *refusal);

}  // namespace download
