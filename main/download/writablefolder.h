#pragma once

// Whether the download can save anything in a folder, found out before the
// unit is asked for minutes of data rather than when the files are written.

#include <QString>
#include <optional>

namespace download {

// Nothing when a file can be made in `folder`; else why not. Tried by making
// one (an empty temporary file, removed at once): the permission bits alone
// do not tell, as they do not bind the administrator, a read-only file
// system or a folder marked unchangeable.
std::optional<QString> fFolderWriteProblem(const QString &folder);

// Nothing when a file can be made in `folder`; else the sentence that
// cancels the download for it.
std::optional<QString> fFolderWriteRefusal(const QString &folder);

}  // namespace download
