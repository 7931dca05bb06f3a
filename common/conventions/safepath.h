#pragma once

// Names that come from outside (the location typed by the user, the unit's
// identity, file names listed in a download summary, a list entry's text)
// become one file or folder name inside a known folder and nothing else.

#include <QString>
#include <optional>

namespace conv {

// The longest name a file can be written under, in bytes: the file systems
// take 255, and the whole-file writer's temporary file adds 7 to the name.
inline constexpr qsizetype kLongestName = 248;

// Why `name` cannot be one file or folder name, or nothing when it can: it
// must not be empty, ".", "..", contain "/" or "\", or control characters, or
// be longer than 248 bytes (a file system takes 255, and a whole-file write
// needs 7 more for its temporary file).
// Commas, quotes and leading blanks are allowed.
std::optional<QString> nameProblem(const QString &name);

// `folder` as a folder path: with a trailing "/" added when it has none.
// Data paths always end in one, so that names can be appended to them.
QString folderPath(const QString &folder);

// `folder` joined with `name`, or nothing when the name is not a plain name.
std::optional<QString> childPath(const QString &folder, const QString &name);

// Why a whole-file write at `path` would not replace a plain file of that
// name: a link stands there (the write would replace its target, wherever
// that is, a device included), or a folder, FIFO, socket or device. Nothing
// when the name is free or holds a plain file.
std::optional<QString> plainFileProblem(const QString &path);

}  // namespace conv
