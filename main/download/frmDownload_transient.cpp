// The download window's transient capture.

#include "frmDownload.h"

#include "download/transientcapture.h"
#include "link/ComHandler.h"
#include "workspace/linkmessages.h"

#include "clock.h"
#include "dialogs.h"
#include "eventwait.h"
#include "numbertext.h"
#include "textfile.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace ComHandler;

namespace {

const QString kTransient = QStringLiteral("&Transient");
const QString kStop = QStringLiteral("S&top");

}  // namespace

void frmDownload::cmdTransient_Click()
{
    if (m_transientRunning) {
        cmdTransient->setText(kTransient);
        m_stopRequested = true;
        gStopCapture = true;
        return;
    }
    if (m_downloading || tmrHarm->isActive()) {
        dialogs::inform(this, QStringLiteral("A download is already running."));
        return;
    }
    zWhenLinkFree([this] {
        m_transientRunning = true;
        m_stopRequested = false;
        zOscillograph();
        m_transientRunning = false;
        cmdTransient->setText(kTransient);
    });
}

void frmDownload::zOscillograph()
{
    if (gUnitID.isEmpty()) {
        dialogs::inform(this, QStringLiteral("No connected unit.  Download cancelled."));
        return;
    }
    // The location names the file: checked now, and the capture keeps it.
    const auto location = fCheckedLocation(
        [](const QString &l) { return download::transientFileName(l, platform::now()); });
    if (!location) return;
    // The capture runs for as long as the user lets it: said now, not when it is saved.
    if (!fFolderWritable(gSvDataPath)) return;

    LinkHold hold;
    QStringList meter;
    fQuery(m_port, QStringLiteral("mt"), 12, meter);
    const auto reference = download::fReferenceVoltages(meter);
    if (!reference) {
        workspace::zCommError(nullptr, m_port);
        return;
    }
    QStringList config;
    const int configLines = fQuery(m_port, QStringLiteral("rc"), 12, config);
    if (configLines == 11) dialogs::inform(this, QStringLiteral("Older version. Transient download not available."));
    if (configLines == 12 && conv::numericValue(config[11]) != 0)
        dialogs::inform(this, QStringLiteral("Record mode active.  Transient download not avaible."));
    if (configLines != 12 || conv::numericValue(config[11]) != 0) {
        workspace::zCommError(nullptr, m_port);
        return;
    }
    const download::TransientSetup setup = download::fTransientSetup(config, *reference);

    cmdTransient->setText(kStop);
    if (!fSendCommand(m_port, QStringLiteral("os"))) {
        workspace::zCommError(nullptr, m_port);
        return;
    }
    const QDateTime start(platform::today(), QTime::fromMSecsSinceStartOfDay(int(platform::secondsOfDay() * 1000)));
    lblDate->setText(QStringLiteral("Capturing: press Stop to end"));
    QByteArray captured;
    // "Stop" pressed while the unit was still being asked ends the capture at once.
    if (m_stopRequested) QTimer::singleShot(0, this, [] { gStopCapture = true; });
    zCaptureUntilStop(m_port, captured);
    if (platform::programEnding()) return;
    // The first cycle only calibrates: without a second there is nothing to keep.
    if (captured.size() < 2 * download::kTransientFrameBytes) {
        lblDate->setText(QStringLiteral("No cycles captured"));
        dialogs::inform(this,
                        QStringLiteral("The unit sent no cycles before Stop was pressed, so no file was saved."),
                        QStringLiteral("Transient"), dialogs::Icon::Warning);
        return;
    }

    const QString name = download::transientFileName(*location, start);
    conv::TextFileWriter file(QDir(gSvDataPath).filePath(name));
    file.write(download::transientFileText(setup, *location, start, captured));
    if (file.commit()) {
        lblDate->setText(QStringLiteral("Saved ") + name);
        return;
    }
    lblDate->setText(QString());
    dialogs::inform(this, QStringLiteral("The capture could not be written to %1: %2").arg(name, file.error()),
                    QStringLiteral("Transient"), dialogs::Icon::Critical);
}
