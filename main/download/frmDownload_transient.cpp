// The download window's transient capture.

#include "frmDownload.h"

#include "download/transientcapture.h"
#include "download/transientexchange.h"
#include "link/ComHandler.h"
#include "workspace/linkmessages.h"

#include "clock.h"
#include "dialogs.h"
#include "textfile.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace ComHandler;

namespace {

// Button captions: "&" marks the keyboard shortcut letter, and the one button switches between
// these two.
const QString kTransient = QStringLiteral("&Transient");
const QString kStop = QStringLiteral("S&top");

}  // namespace

// Stop restores the caption at once. m_stopRequested stays raised so that a Stop pressed before
// the unit has answered is applied again once the capture starts.
void frmDownload::cmdTransient_Click()
{
    if (m_transientRunning) {
        cmdTransient->setText(kTransient);
        m_stopRequested = true;
        m_link.stopCapture = true;
        return;
    }
    // The capture starts only when the link is free. Until then, the zShowExchangeState below
    // shows the press as waiting.
    zWhenLinkFree(QStringLiteral("transient"), [this] {
        m_transientRunning = true;
        m_stopRequested = false;
        zShowExchangeState();  // live as "Stop"
        zOscillograph();
    });
    zShowExchangeState();
}

void frmDownload::zTransientEnded()
{
    // The guard makes a second call, or a call when no capture ran, do nothing.
    if (!m_transientRunning) return;
    m_transientRunning = false;
    cmdTransient->setText(kTransient);
}

void frmDownload::zOscillograph()
{
    if (m_link.unitId.isEmpty()) {
        dialogs::inform(this, QStringLiteral("No connected unit.  Download cancelled."));
        return;
    }
    // The location names the file: checked now, and the capture keeps it.
    const auto location = fCheckedLocation(
        [](const QString &l) { return download::transientFileName(l, platform::now()); });
    // Returns quietly: fCheckedLocation has already told the user why.
    if (!location) return;
    // The capture runs for as long as the user lets it: said now, not when it is saved.
    if (!fFolderWritable(gSvDataPath)) return;

    // The first function runs the capture on the link. Its inner callback, sent through
    // zTellWindow, turns the button into "Stop" when capturing begins. The second function gets
    // the outcome and saves it under the location, which is copied so it outlives this call.
    zOnLink(
        [this] {
            return download::fCaptureTransient(m_link, [this] {
                zTellWindow([this] {
                    cmdTransient->setText(kStop);
                    lblDate->setText(QStringLiteral("Capturing: press Stop to end"));
                    // "Stop" pressed while the unit was still being asked ends the capture at once.
                    if (m_stopRequested) m_link.stopCapture = true;
                });
            });
        },
        [this, location = *location](const download::TransientOutcome &outcome) { zSaveTransient(outcome, location); });
}

void frmDownload::zSaveTransient(const download::TransientOutcome &outcome, const QString &location)
{
    using Refusal = download::TransientOutcome::Refusal;
    // The two known refusals each show their own message. Any refusal, including others, then
    // reports a communication error and saves nothing.
    if (outcome.refusal == Refusal::OlderVersion)
        dialogs::inform(this, QStringLiteral("Older version. Transient download not available."));
    if (outcome.refusal == Refusal::RecordMode)
        dialogs::inform(this, QStringLiteral("Record mode active.  Transient download not avaible."));
    if (outcome.refusal != Refusal::None) {
        workspace::zSayCommError(nullptr);
        return;
    }
    const QByteArray &captured = outcome.captured;
    const QDateTime &start = outcome.start;
    const download::TransientSetup &setup = outcome.setup;
    // The first cycle only calibrates: without a second there is nothing to keep.
    if (captured.size() < 2 * download::kTransientFrameBytes) {
        lblDate->setText(QStringLiteral("No cycles captured"));
        dialogs::inform(this,
                        QStringLiteral("The unit sent no cycles before Stop was pressed, so no file was saved."),
                        QStringLiteral("Transient"), dialogs::Icon::Warning);
        return;
    }

    // The name uses the capture's start time. The earlier check used the current time and only
    // tested whether the name fits.
    const QString name = download::transientFileName(location, start);
    conv::TextFileWriter file(QDir(gSvDataPath).filePath(name));
    file.write(download::transientFileText(setup, location, start, captured));
    // When commit fails, the label is cleared and the writer's error is shown.
    if (file.commit()) {
        lblDate->setText(QStringLiteral("Saved ") + name);
        return;
    }
    lblDate->setText(QString());
    dialogs::inform(this, QStringLiteral("The capture could not be written to %1: %2").arg(name, file.error()),
                    QStringLiteral("Transient"), dialogs::Icon::Critical);
}
