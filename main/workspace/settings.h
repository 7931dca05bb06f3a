#pragma once

// The main program's three settings and its data folders.

#include <QString>

namespace ComHandler {
class Link;
}

namespace workspace {

// The company name until the user has entered one; while it stands, every
// start opens the maintenance window.
inline const QString kDefaultCompany = QStringLiteral("Enter Company Name");

// Fills gCompany, gDataPath, gSvDataPath and the link's port name from the
// settings and creates the svdata folder when missing. `argument` is the
// program's command-line folder, the data path on first use (else the current folder).
// Empty, or the sentence that says why the svdata folder could not be made.
QString zLoadSettings(ComHandler::Link &link, const QString &argument);

// Writes gCompany, gDataPath and the link's port name back.
void zSaveSettings(const ComHandler::Link &link);

}  // namespace workspace
