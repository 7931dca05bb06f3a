/*
 * Picks the file name for a new capture. When the dated name is taken, it asks the user, and it
 * warns when the timed name is taken too, so a saved capture is replaced only on the user's No.
 */
#include "capturesaving.h"

#include "capturedownload.h"
#include "capturefile.h"

#include "dialogs.h"

namespace harmonics {

namespace {

const QString kTitle = QStringLiteral("Harmonics");

}  // namespace

std::optional<QString> fNewCaptureName(QWidget *parent, const QString &unitFolder, const QString &location,
                                       const QDateTime &written)
{
    const QString dated = captureFileName(location, written.date());
    if (!fCaptureSaved(unitFolder, dated)) return dated;
    const QString timed = timedCaptureFileName(location, written);
    // Yes, the answer Enter gives, is the one that loses nothing.
    const bool keep = dialogs::askYesNo(
        parent,
        QStringLiteral("A harmonic capture is already saved as \"%1\".\nKeep it and save the new capture as "
                       "\"%2\"?\nNo replaces the saved capture with the new one.")
            .arg(dated, timed),
        kTitle);
    // No returns the dated name although a file exists there, so the caller's save replaces it.
    if (!keep) return dated;
    // Checked only after Yes. For example, a capture written in the same second as an earlier
    // timed one finds both names taken.
    if (!fCaptureSaved(unitFolder, timed)) return timed;
    dialogs::inform(parent,
                    QStringLiteral("A harmonic capture is already saved as \"%1\" too.  The new capture was not "
                                   "saved; download it again.")
                        .arg(timed),
                    kTitle, dialogs::Icon::Warning);
    return std::nullopt;
}

}  // namespace harmonics
