#pragma once

// "Export COMTRADE" of the harmonics window: the capture's six channels,
// saved where the user chooses.

#include <QString>

class QWidget;

namespace transients {

// Asks where to save, then writes the .cfg and .dat of the harmonic capture
// `fileName` in `unitFolder`; every failure is told in a message.
void zExportCapture(QWidget *parent, const QString &unitFolder, const QString &fileName);

}  // namespace transients
