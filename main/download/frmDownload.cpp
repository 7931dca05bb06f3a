/*
 * The Historical Memory window downloads the unit's historical records and its harmonic capture
 * into the unit's folder, under a location name the user types. It shows the day, the date and a
 * percent as the records come. Each download first waits for the link through zWhenLinkFree, then
 * sets m_downloading (and m_capturing for a capture), runs its work on the link through zOnLink
 * and handles the result on the window. The exchangeEnded signal clears those flags. "All" is the
 * historical download with m_harmonicsNext set: when it ends without a cancel, the single-shot
 * tmrHarm starts the capture 550 ms later.
 */
#include "frmDownload.h"

#include "link/ComHandler.h"
#include "workspace/linkmessages.h"
#include "clock.h"
#include "dialogs.h"
#include "numbertext.h"
#include "download/locationcheck.h"
#include "download/memorydownload.h"
#include "download/writablefolder.h"
#include "harmonics/capturedownload.h"
#include "harmonics/capturefile.h"
#include "harmonics/capturesaving.h"
#include "recordfiles.h"
#include "rounding.h"
#include "settingsstore.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace ComHandler;

namespace {

// The placeholder text; a location equal to it counts as none.
const QString kEnterLocation = QStringLiteral("Enter Location");
// The last location a download took, offered when the window opens again.
const QString kDownloadSection = QStringLiteral("Download");
const QString kLocationKey = QStringLiteral("Location");

}  // namespace

frmDownload::frmDownload(ComHandler::Link &link, QWidget *parent) : UnitWindow(link, parent)
{
    setWindowTitle(QStringLiteral("Historical Memory"));
    setObjectName(QStringLiteral("frmDownload"));

    // Opens with the last location saved, or the placeholder when none was saved.
    txtLoc = new QLineEdit(settings::read(kDownloadSection, kLocationKey, kEnterLocation), this);
    Label1 = new QLabel(QStringLiteral("&Location"), this);
    Label1->setBuddy(txtLoc);

    fraDownload = new QGroupBox(QStringLiteral("Memory Download"), this);
    cmdDownload = new QPushButton(QStringLiteral("H&istorical"), fraDownload);
    cmdHarmonics = new QPushButton(QStringLiteral("Harmo&nics"), fraDownload);
    cmdTransient = new QPushButton(QStringLiteral("&Transient"), fraDownload);
    cmdAll = new QPushButton(QStringLiteral("&All"), fraDownload);
    auto *buttons = new QHBoxLayout(fraDownload);
    for (QPushButton *b : {cmdDownload, cmdHarmonics, cmdTransient, cmdAll}) buttons->addWidget(b);

    lblOf = new QLabel(this);
    lblDate = new QLabel(this);
    pgbDownload = new QProgressBar(this);
    pgbDownload->setRange(0, 100);
    pgbDownload->setValue(0);
    cmdCancel = new QPushButton(QStringLiteral("Canc&el"), this);
    cmdCancel->setEnabled(false);
    // The pause between the historical part of "All" and its harmonic capture; started only from
    // zExchangeEnded.
    tmrHarm = new QTimer(this);
    tmrHarm->setInterval(550);
    tmrHarm->setSingleShot(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(txtLoc, 0, 1);
    layout->addWidget(fraDownload, 1, 0, 1, 2);
    // Their texts change as the days come in; in a row of their own they do not move the boxes above.
    auto *status = new QHBoxLayout;
    status->addWidget(lblOf);
    status->addWidget(lblDate, 1);
    layout->addLayout(status, 2, 0, 1, 2);
    layout->addWidget(pgbDownload, 3, 0, 1, 2);
    layout->addWidget(cmdCancel, 4, 1, Qt::AlignRight);

    // Run now and again on each edit, so the buttons follow the location text.
    zShowExchangeState();
    txtLoc->selectAll();
    connect(txtLoc, &QLineEdit::textChanged, this, &frmDownload::zShowExchangeState);
    connect(cmdDownload, &QPushButton::clicked, this, [this] { zStartDownload(false); });
    connect(cmdAll, &QPushButton::clicked, this, [this] { zStartDownload(true); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmDownload::zCancel);
    connect(cmdTransient, &QPushButton::clicked, this, &frmDownload::cmdTransient_Click);
    connect(cmdHarmonics, &QPushButton::clicked, this, [this] { zStartHarmonics(false); });
    connect(tmrHarm, &QTimer::timeout, this, [this] { zStartHarmonics(true); });
    connect(this, &UnitWindow::exchangeEnded, this, &frmDownload::zExchangeEnded);
}

void frmDownload::zShowExchangeState()
{
    // A pending timer counts as busy, so the pause between the two parts of "All" cannot start
    // another download.
    const bool busy = isExchangeRunning() || isExchangeWaiting() || tmrHarm->isActive();
    const bool located = !txtLoc->text().isEmpty() && txtLoc->text() != kEnterLocation;
    for (QPushButton *button : {cmdDownload, cmdHarmonics, cmdAll}) button->setEnabled(located && !busy);
    // Transient needs no location; while busy, it stays enabled only when the transient run is the
    // one going.
    cmdTransient->setEnabled(!busy || m_transientRunning);
}

void frmDownload::zClosingDuringExchange()
{
    // A historical download stops after its current day; a capture cannot be cancelled, so the
    // window only says it will close after it.
    zCancel();
    if (m_capturing)
        lblOf->setText(QStringLiteral("Closing after the capture"));
    else if (m_downloading)
        lblOf->setText(QStringLiteral("Closing after this day"));
    if (m_transientRunning) cmdTransient_Click();
}

void frmDownload::zCancel()
{
    // Nothing to stop outside a download, and a harmonic capture is never cut short.
    if (!m_downloading || m_capturing) return;
    // The download sees the request through stopRequest(), which is passed to it in zDownload.
    zRequestStop();
    cmdCancel->setEnabled(false);
    lblOf->setText(QStringLiteral("Stopping after this day"));
}

void frmDownload::zQueryDaysAvailable()
{
    // Waits until the link is free, then reads the count.
    zWhenLinkFree(QStringLiteral("days"), [this] { zReadDaysAvailable(); });
}

void frmDownload::zReadDaysAvailable()
{
    zOnLink([&link = m_link] { return download::fReadDaysAvailable(link); },
            [this](const std::optional<int> &days) {
                // No answer shows Communications Error and counts as zero days, so the label then
                // says No Historical Records.
                if (!days) dialogs::inform(this, QStringLiteral("Communications Error"));
                m_daysAvailable = days.value_or(0);
                zShowDaysAvailable();
            });
}

void frmDownload::zShowDaysAvailable()
{
    if (m_daysAvailable == 0)
        lblDate->setText(QStringLiteral("No Historical Records"));
    else if (m_daysAvailable == 1)
        lblDate->setText(QStringLiteral("1 Day Available"));
    else
        lblDate->setText(QString::number(m_daysAvailable) + QStringLiteral(" Days Available"));
}

// m_downloading is set only once the link is free, inside the deferred call; the buttons are
// refreshed right away, as the exchange may now be waiting for the link.
void frmDownload::zStartExchange(const std::function<void()> &download)
{
    zWhenLinkFree(QStringLiteral("download"), [this, download] {
        m_downloading = true;
        download();
    });
    zShowExchangeState();
}

void frmDownload::zStartDownload(bool thenHarmonics)
{
    zStartExchange([this, thenHarmonics] {
        // Kept for zExchangeEnded, which starts the capture when this part ends.
        m_harmonicsNext = thenHarmonics;
        zDownload(thenHarmonics);
    });
}

void frmDownload::zStartHarmonics(bool afterHistorical)
{
    zStartExchange([this, afterHistorical] {
        m_capturing = true;
        zDownloadHarmonics(afterHistorical);
    });
}

void frmDownload::zExchangeEnded()
{
    // zTransientEnded runs on every exchange end, before the check for a download.
    zTransientEnded();
    if (!m_downloading) return;
    m_downloading = false;
    m_capturing = false;
    // Cancel stops the whole of "All".
    const bool cancelled = isStopRequested();
    cmdCancel->setEnabled(false);
    // std::exchange clears m_harmonicsNext in every case; the capture starts only when the user
    // neither cancelled nor is closing the window.
    if (std::exchange(m_harmonicsNext, false) && !cancelled && !isCloseRequested()) tmrHarm->start();
    zShowExchangeState();
}

std::optional<QString> frmDownload::fCheckedLocation(const std::function<QString(const QString &)> &fileNameOf)
{
    const download::CheckedLocation checked = download::fCheckLocation(txtLoc->text(), fileNameOf);
    // A refusal is shown and ends the download; a notice is shown and the download goes on, and
    // the location is stored for the next opening.
    if (checked.refusal) {
        dialogs::show(this, *checked.refusal);
        return std::nullopt;
    }
    if (checked.notice) dialogs::show(this, *checked.notice);
    settings::write(kDownloadSection, kLocationKey, *checked.location);
    return checked.location;
}

bool frmDownload::fUnitFolderReady(QString &unitFolder)
{
    // unitId comes from the identity check; without it there is no unit folder to save into.
    if (m_link.unitId.isEmpty()) {
        dialogs::inform(this, QStringLiteral("No connected unit.  Download cancelled."));
        return false;
    }
    QString refusal;
    const auto folder = download::fUnitFolder(gSvDataPath, m_link.unitId, &refusal);
    if (!folder) {
        dialogs::inform(this, refusal, QString(), dialogs::Icon::Warning);
        return false;
    }
    unitFolder = *folder;
    // The unit's identity is known from the identity check: both folders are
    // tried before the unit is asked for anything.
    if (!fFolderWritable(gSvDataPath)) return false;
    // A missing unit folder is made only when the user agrees; declining ends with a cancel
    // message.
    if (!QFileInfo(unitFolder).isDir()) {
        if (!dialogs::askYesNo(this,
                               QStringLiteral("Folder for Unit ") + m_link.unitId +
                                   QStringLiteral(" does not exist.\nWant to add it?"),
                               QStringLiteral("Missing Folder"))) {
            dialogs::inform(this, QStringLiteral("Download cancelled by user."));
            return false;
        }
        if (!workspace::fMakePath(this, unitFolder)) return false;
    }
    // The folder is checked for writing even when it was just made.
    return fFolderWritable(unitFolder);
}

bool frmDownload::fFolderWritable(const QString &folder)
{
    const auto refusal = download::fFolderWriteRefusal(folder);
    if (!refusal) return true;
    dialogs::inform(this, *refusal, QStringLiteral("Download"), dialogs::Icon::Critical);
    return false;
}

void frmDownload::zDownload(bool thenHarmonics)
{
    // A refused or failed attempt must not leave the last one's results showing.
    lblOf->clear();
    pgbDownload->setValue(0);
    zShowDaysAvailable();

    // One date for the whole download, so the summary file name checked here is made from the same
    // day the request carries.
    const QDate today = platform::today();
    // The check is given a way to turn a location into today's summary file name.
    const auto location = fCheckedLocation([&](const QString &l) { return records::summaryFileName(l, today); });
    if (!location) return;
    QString unitFolder;
    if (!fUnitFolderReady(unitFolder)) return;

    cmdCancel->setEnabled(true);
    const download::MemoryRequest request{gSvDataPath, unitFolder, m_link.unitId, *location,
                                          today,       m_daysAvailable, thenHarmonics};
    zOnLink(
        [this, request] {
            return download::zDownloadMemory(
                m_link, request,
                [this](const download::MemoryProgress &p) { zTellWindow([this, p] { zShowProgress(p); }); },
                stopRequest());
        },
        [this](const download::MemoryOutcome &outcome) {
            cmdCancel->setEnabled(false);
            zSayOutcome(outcome);
        });
}

void frmDownload::zShowProgress(const download::MemoryProgress &p)
{
    using Step = download::MemoryProgress::Step;
    switch (p.step) {
    // Day shows, for example, "3 of 10"; Date shows the day's date text; the two tables reuse
    // lblDate and also move the bar.
    case Step::Day: lblOf->setText(QString::number(p.day) + QStringLiteral(" of ") + QString::number(p.days)); break;
    case Step::Date: lblDate->setText(p.date); break;
    case Step::Percent: pgbDownload->setValue(p.percent); break;
    case Step::MinMax:
        lblOf->clear();
        lblDate->setText(QStringLiteral("Min / Max"));
        pgbDownload->setValue(p.percent);
        break;
    case Step::Blinks:
        lblDate->setText(QStringLiteral("Blinks"));
        pgbDownload->setValue(p.percent);
        break;
    }
}

void frmDownload::zSayOutcome(const download::MemoryOutcome &outcome)
{
    using End = download::MemoryOutcome::End;
    switch (outcome.end) {
    case End::Ended: return;
    case End::Unanswered: dialogs::inform(this, QStringLiteral("Communications Error")); return;
    case End::BadInterval:
        dialogs::inform(this,
                        QStringLiteral("The unit reports a recording interval of %1 minutes.  Download cancelled.")
                            .arg(outcome.interval),
                        QString(), dialogs::Icon::Warning);
        return;
    case End::Cancelled:
        lblDate->setText(QStringLiteral("Download cancelled"));
        // A cancel before the first day has no report to show, so a plain message tells it.
        dialogs::inform(this, QStringLiteral("Download cancelled.  No day had been received, so nothing was saved."));
        return;
    case End::Empty: dialogs::inform(this, QStringLiteral("Zozizeroza memory is empty.")); return;
    case End::Finished: break;
    }

    // Finished, whole or not: the label sums up, and the report is shown when there is one.
    lblOf->clear();
    if (outcome.ending.cancelled)
        lblDate->setText(QStringLiteral("Download cancelled"));
    else if (outcome.complete) {
        lblDate->setText(QStringLiteral("Download Complete"));
        // Full, or where the harmonic capture of "All" takes over.
        pgbDownload->setValue(outcome.completePercent);
    } else {
        lblDate->setText(QStringLiteral("Download incomplete"));
    }
    if (outcome.report) dialogs::show(this, *outcome.report);
}

void frmDownload::zDownloadHarmonics(bool afterHistorical)
{
    lblOf->clear();
    // The bar of "All" goes on from where its historical part left it.
    if (!afterHistorical) pgbDownload->setValue(0);
    lblDate->setText(QStringLiteral("Harmonics"));
    // The file is dated when the capture is in; any moment makes a name of the
    // same length, and the timed name is the longest it may be saved under.
    const auto location =
        fCheckedLocation([](const QString &l) { return harmonics::timedCaptureFileName(l, platform::now()); });
    if (!location) return;
    QString unitFolder;
    if (!fUnitFolderReady(unitFolder)) return;
    // The unit id is taken now, together with the folder and location, and handed to the save when
    // the capture is in.
    zOnLink([&link = m_link] { return harmonics::zReadCapture(link); },
            [this, unitFolder, location = *location, unit = m_link.unitId](const harmonics::CaptureReading &capture) {
                zSaveHarmonics(capture, unitFolder, location, unit);
            });
}

void frmDownload::zSaveHarmonics(const harmonics::CaptureReading &capture, const QString &unitFolder,
                                 const QString &location, const QString &unit)
{
    using End = harmonics::CaptureReading::End;
    switch (capture.end) {
    case End::Ended: return;
    case End::Unanswered: dialogs::inform(nullptr, QStringLiteral("Communications Error")); return;
    case End::Refused:
        lblDate->setText(QStringLiteral("Harmonics incomplete"));
        // A refusal carries its own message in capture.problem.
        dialogs::show(this, *capture.problem);
        return;
    case End::Read: break;
    }

    // The file name and the save share one moment, written, taken once the capture is in.
    dialogs::beep();
    const QDateTime written = platform::now();
    const auto name = harmonics::fNewCaptureName(this, unitFolder, location, written);
    // Without a name nothing is saved, and the label says so.
    if (!name) {
        lblDate->setText(QStringLiteral("Harmonics not saved"));
        return;
    }
    QString error;
    if (!harmonics::zSaveCapture(unitFolder, *name, location, capture, written, &error)) {
        lblDate->setText(QStringLiteral("Harmonics incomplete"));
        dialogs::inform(this, QStringLiteral("The harmonic capture could not be saved: %1").arg(error),
                        QStringLiteral("Harmonics"), dialogs::Icon::Critical);
        return;
    }
    lblDate->setText(QStringLiteral("Harmonics Complete"));
    // A saved capture fills the bar, whether it ran alone or after the historical part of "All".
    pgbDownload->setValue(100);
    // Carries the new file name and the unit the capture was read from.
    emit captureSaved(*name, unit);
}
