/*
 * Checks a typed location in a fixed order: empty, unusable in a file name, reduced to what
 * Latin-1 can hold, then the whole file name `fileNameOf` builds from it. The first check that
 * fails returns only its refusal message. A location that passes comes back as stored, with a
 * notice when characters changed. fUnitFolder names the unit's folder inside svdata after its
 * identity.
 */
#include "locationcheck.h"

#include "safepath.h"
#include "textfile.h"

#include <QFile>

namespace download {

CheckedLocation fCheckLocation(const QString &typed, const std::function<QString(const QString &)> &fileNameOf)
{
    CheckedLocation checked;
    if (typed.isEmpty()) {
        checked.refusal = dialogs::Message{QStringLiteral("Please enter a Location."), QStringLiteral("Missing Location")};
        return checked;
    }
    if (auto problem = conv::nameProblem(typed)) {
        checked.refusal =
            dialogs::Message{QStringLiteral("The location cannot be part of a file name: %1  Download cancelled.").arg(*problem),
                             QStringLiteral("Location"), dialogs::Icon::Warning};
        return checked;
    }
    // The round trip keeps only what can be stored, so the comparison at the end can tell the user
    // about any changed characters.
    const QString location = QString::fromLatin1(conv::toLatin1(typed));
    // Said now rather than when the file is written, minutes later: the date
    // and extension the name adds can only make it too long.
    const QString fileName = fileNameOf(location);
    if (conv::nameProblem(fileName)) {
        // Counts in encoded file-name bytes, not characters. If the name adds 20 bytes, the user
        // is told to shorten to kLongestName − 20.
        const qsizetype added = QFile::encodeName(fileName).size() - QFile::encodeName(location).size();
        checked.refusal = dialogs::Message{QStringLiteral("The location is too long to be part of a file name: shorten it to %1 "
                                                          "characters or fewer.  Download cancelled.")
                                               .arg(conv::kLongestName - added),
                                           QStringLiteral("Location"), dialogs::Icon::Warning};
        return checked;
    }
    if (location != typed)
        checked.notice = dialogs::Message{
            QStringLiteral("Some characters of the location cannot be stored and are written as \"?\": %1").arg(location),
            QStringLiteral("Location"), dialogs::Icon::Information};
    checked.location = location;
    return checked;
}

std::optional<QString> fUnitFolder(const QString &svdata, const QString &unitId, QString *refusal)
{
    const auto folder = conv::childPath(svdata, unitId);
    // The sentence is written only when a pointer is given. The optional folder is returned either
    // way.
    if (!folder && refusal)
        *refusal = QStringLiteral("The unit's identity cannot be a folder name: %1  Download cancelled.")
                       .arg(*conv::nameProblem(unitId));
    return folder;
}

}  // namespace download
