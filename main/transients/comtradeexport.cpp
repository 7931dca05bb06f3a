/*
 * Exports the harmonic capture that the harmonics window analyses. It finds the file from
 * ComHandler's data path, the unit folder and the file name, reads it, and asks for a .cfg name
 * beside it. It then passes captureRecord's channels to writeComtrade, which writes the .cfg and
 * .dat under one base name.
 */
#include "transients/comtradeexport.h"

#include "dialogs.h"
#include "harmonics/capturefile.h"
#include "link/ComHandler.h"
#include "transients/comtrade.h"

#include <QFileInfo>

namespace transients {

void zExportCapture(QWidget *parent, const QString &unitFolder, const QString &fileName)
{
    const QString title = QStringLiteral("Export COMTRADE");
    const auto path = harmonics::capturePath(ComHandler::gSvDataPath, unitFolder, fileName);
    // This stays the reason when capturePath finds no file, because readCaptureFile is then not
    // called.
    QString problem = QStringLiteral("no capture is analysed");
    const auto capture = path ? harmonics::readCaptureFile(*path, &problem) : std::nullopt;
    if (!capture) {
        dialogs::inform(parent, QStringLiteral("The capture cannot be exported: %1.").arg(problem), title,
                        dialogs::Icon::Warning);
        return;
    }
    const QFileInfo source(*path);
    const QString chosen = dialogs::chooseFile(
        parent, {dialogs::FileKind::Save, title,
                 source.absolutePath() + QLatin1Char('/') + source.completeBaseName() + QStringLiteral(".cfg"),
                 QStringLiteral("COMTRADE Files (*.cfg)")});
    if (chosen.isEmpty()) return;
    const QFileInfo target(chosen);
    QString error;
    // The chosen name loses only its last suffix, so "x.cfg" gives the base "x", to which both
    // extensions are added.
    if (!writeComtrade(target.absolutePath() + QLatin1Char('/') + target.completeBaseName(),
                       captureRecord(*capture, unitFolder), &error))
        dialogs::inform(parent, QStringLiteral("The COMTRADE files could not be written: %1").arg(error), title,
                        dialogs::Icon::Warning);
}

}  // namespace transients
