#pragma once

// The download window: copies the unit's recorded memory into record files,
// and the unit's harmonic capture into a capture file, which it announces for
// the harmonics window to show. While it talks to the unit it cannot go away: closing
// it, like "Cancel", stops the download after the day in progress (a capture,
// a few seconds long, is read to its end), and the window closes once the
// exchange has returned.

#include "download/memorydownload.h"
#include "download/transientexchange.h"
#include "harmonics/capturedownload.h"
#include "workspace/unitwindow.h"

#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace download {
struct MemoryOutcome;
}

class frmDownload : public UnitWindow {
    Q_OBJECT
public:
    // `link` is the main window's link; the window talks to the unit through it.
    explicit frmDownload(ComHandler::Link &link, QWidget *parent = nullptr);

    // Asks the unit how many days it holds; run once the window is shown.
    // When the identity check holds the link, the question waits for it.
    void zQueryDaysAvailable();

    int daysAvailable() const { return m_daysAvailable; }
    bool isDownloading() const { return m_downloading; }
    bool isCapturingTransient() const { return m_transientRunning; }

    QLineEdit *txtLoc;
    QLabel *Label1;
    QGroupBox *fraDownload;
    QPushButton *cmdDownload;
    QPushButton *cmdHarmonics;
    QPushButton *cmdTransient;
    QPushButton *cmdAll;
    QLabel *lblOf;
    QLabel *lblDate;
    QProgressBar *pgbDownload;
    QPushButton *cmdCancel;
    QTimer *tmrHarm;

signals:
    // A harmonic capture was saved as `fileName` in the folder of unit `unitId`.
    void captureSaved(const QString &fileName, const QString &unitId);

protected:
    // Cancel, "Closing after this day" or "after the capture"; a transient
    // capture ends and is saved.
    void zClosingDuringExchange() override;
    // One command sequence at a time: while one runs or a pressed one waits
    // for the link, and in the pause of "All" before its capture, the
    // download buttons are grey and only Cancel and the transient capture's
    // "Stop" stay live; the three that need a location also wait for one.
    void zShowExchangeState() override;

private:
    // "Historical" and "All": the download runs once the link is free.
    void zStartDownload(bool thenHarmonics);
    // "Harmonics", and the tick of tmrHarm after the historical part of "All".
    void zStartHarmonics(bool afterHistorical);
    // Runs `download` once the link is free.
    void zStartExchange(const std::function<void()> &download);
    // The historical download; with `thenHarmonics` ("All") its bar leaves
    // room for the harmonic capture that follows.
    void zDownload(bool thenHarmonics);
    void zShowProgress(const download::MemoryProgress &progress);
    // What the historical download read, kept and lost, as the user is told it.
    void zSayOutcome(const download::MemoryOutcome &outcome);
    // The harmonic capture into a capture file, then announced; after the
    // historical part of "All" its bar goes on from there.
    void zDownloadHarmonics(bool afterHistorical);
    void zSaveHarmonics(const harmonics::CaptureReading &capture, const QString &unitFolder, const QString &location,
                        const QString &unit);
    // The flags of the exchange that ended are lowered; after the historical
    // part of "All" the harmonic capture follows, unless it was cancelled.
    void zExchangeEnded();
    // The capture's button reads "Transient" again.
    void zTransientEnded();
    void zReadDaysAvailable();
    void zShowDaysAvailable();
    void zCancel();
    // "Transient" starts the capture and becomes "Stop"; "Stop" ends it.
    void cmdTransient_Click();
    // The transient capture, written to a .csv in the svdata folder.
    void zOscillograph();
    void zSaveTransient(const download::TransientOutcome &outcome, const QString &location);
    // The location as it will be stored, or nothing when the user was told
    // why it cannot be: it must also fit the file name `fileNameOf` makes of
    // it, which is known before the unit is asked for anything. The window
    // offers it again the next time it opens.
    std::optional<QString> fCheckedLocation(const std::function<QString(const QString &)> &fileNameOf);
    // The unit folder, created after asking when it is missing; false, after
    // saying why, when it or the svdata folder cannot be written.
    bool fUnitFolderReady(QString &unitFolder);
    // False, after saying so, when no file can be made in the folder.
    bool fFolderWritable(const QString &folder);
    int m_daysAvailable = 0;
    bool m_downloading = false;
    bool m_capturing = false;  // the harmonic capture, which cannot be cut short
    bool m_transientRunning = false;
    bool m_harmonicsNext = false;  // "All": the harmonic capture follows the historical download
    bool m_stopRequested = false;
};
