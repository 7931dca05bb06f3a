#include "frmDownload.h"

#include "link/ComHandler.h"
#include "clock.h"
#include "dialogs.h"
#include "eventwait.h"
#include "numbertext.h"
#include "download/downloadprogress.h"
#include "download/downloadreport.h"
#include "download/recordwriter.h"
#include "download/replytables.h"
#include "download/writablefolder.h"
#include "harmonics/capturefile.h"
#include "harmonics/capturesaving.h"
#include "harmonics/frmHarmonics.h"
#include "recordfiles.h"
#include "rounding.h"
#include "safepath.h"
#include "serialline.h"
#include "settingsstore.h"
#include "textfile.h"
#include "workspace/subwindow.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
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

const QString kEnterLocation = QStringLiteral("Enter Location");
// The last location a download took, offered when the window opens again.
const QString kDownloadSection = QStringLiteral("Download");
const QString kLocationKey = QStringLiteral("Location");

}  // namespace

frmDownload::frmDownload(platform::SerialLine &port, QWidget *parent) : QWidget(parent), m_port(port)
{
    setWindowTitle(QStringLiteral("Historical Memory"));
    setObjectName(QStringLiteral("frmDownload"));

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

    zLocationChanged(txtLoc->text());
    txtLoc->selectAll();
    connect(txtLoc, &QLineEdit::textChanged, this, &frmDownload::zLocationChanged);
    connect(cmdDownload, &QPushButton::clicked, this, [this] { zStartDownload(false); });
    connect(cmdAll, &QPushButton::clicked, this, [this] { zStartDownload(true); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmDownload::zCancel);
    connect(cmdTransient, &QPushButton::clicked, this, &frmDownload::cmdTransient_Click);
    connect(cmdHarmonics, &QPushButton::clicked, this, [this] { zStartHarmonics(false); });
    connect(tmrHarm, &QTimer::timeout, this, [this] { zStartHarmonics(true); });
}

void frmDownload::zLocationChanged(const QString &text)
{
    const bool usable = !text.isEmpty() && text != kEnterLocation;
    cmdDownload->setEnabled(usable);
    cmdHarmonics->setEnabled(usable);
    cmdAll->setEnabled(usable);
}

bool frmDownload::zWhenLinkFree(const std::function<void()> &exchange)
{
    return ComHandler::zWhenLinkFree(this, [this, exchange] { zRunExchange(exchange); });
}

void frmDownload::zRunExchange(const std::function<void()> &exchange)
{
    m_exchangeRunning = true;
    exchange();
    m_exchangeRunning = false;
    if (m_closeRequested) workspace::closeSubWindow(this);
}

void frmDownload::closeEvent(QCloseEvent *event)
{
    // The exchange below this call still uses the window: let it stop at the
    // end of its day and close the window when it returns.
    if (m_exchangeRunning && !platform::programEnding()) {
        m_closeRequested = true;
        zCancel();
        if (m_capturing)
            lblOf->setText(QStringLiteral("Closing after the capture"));
        else if (m_downloading)
            lblOf->setText(QStringLiteral("Closing after this day"));
        // A transient capture ends now and is saved.
        if (m_transientRunning) cmdTransient_Click();
        event->ignore();
        return;
    }
    event->accept();
}

void frmDownload::zCancel()
{
    if (!m_downloading || m_capturing) return;
    m_cancelRequested = true;
    cmdCancel->setEnabled(false);
    lblOf->setText(QStringLiteral("Stopping after this day"));
}

void frmDownload::zQueryDaysAvailable()
{
    zWhenLinkFree([this] { zReadDaysAvailable(); });
}

void frmDownload::zReadDaysAvailable()
{
    LinkHold hold;
    zFlushInput(m_port);
    QStringList reply;
    QString answer = QStringLiteral("0");
    if (fQuery(m_port, QStringLiteral("ld"), 1, reply) == 1)
        answer = reply[0];
    else
        zCommError(m_port);
    m_daysAvailable = conv::int16Value(answer);
    zShowDaysAvailable();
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

void frmDownload::zStartExchange(const std::function<void()> &download)
{
    // One command sequence at a time on the one link; the capture that "All"
    // starts after the historical download counts as part of it.
    if (m_downloading || m_transientRunning || tmrHarm->isActive()) {
        dialogs::inform(this, QStringLiteral("A download is already running."));
        return;
    }
    if (m_downloadWaiting) return;  // pressed again while it waits for its turn
    m_downloadWaiting = true;
    const bool accepted = zWhenLinkFree([this, download] {
        m_downloadWaiting = false;
        m_downloading = true;
        download();
        m_downloading = false;
    });
    if (!accepted) m_downloadWaiting = false;
}

void frmDownload::zStartDownload(bool thenHarmonics)
{
    zStartExchange([this, thenHarmonics] {
        m_cancelRequested = false;
        zDownload(thenHarmonics);
        // Cancel stops the whole of "All".
        const bool cancelled = m_cancelRequested;
        m_cancelRequested = false;
        cmdCancel->setEnabled(false);
        if (thenHarmonics && !cancelled && !m_closeRequested && !platform::programEnding()) tmrHarm->start();
    });
}

void frmDownload::zStartHarmonics(bool afterHistorical)
{
    zStartExchange([this, afterHistorical] {
        m_capturing = true;
        zDownloadHarmonics(afterHistorical);
        m_capturing = false;
    });
}

std::optional<QString> frmDownload::fCheckedLocation(const std::function<QString(const QString &)> &fileNameOf)
{
    const QString typed = txtLoc->text();
    if (typed.isEmpty()) {
        dialogs::inform(this, QStringLiteral("Please enter a Location."), QStringLiteral("Missing Location"));
        return std::nullopt;
    }
    if (auto problem = conv::nameProblem(typed)) {
        dialogs::inform(this,
                        QStringLiteral("The location cannot be part of a file name: %1  Download cancelled.").arg(*problem),
                        QStringLiteral("Location"), dialogs::Icon::Warning);
        return std::nullopt;
    }
    const QString location = QString::fromLatin1(conv::toLatin1(typed));
    // Said now rather than when the file is written, minutes later: the date
    // and extension the name adds can only make it too long.
    const QString fileName = fileNameOf(location);
    if (conv::nameProblem(fileName)) {
        const qsizetype added = QFile::encodeName(fileName).size() - QFile::encodeName(location).size();
        dialogs::inform(this,
                        QStringLiteral("The location is too long to be part of a file name: shorten it to %1 "
                                       "characters or fewer.  Download cancelled.")
                            .arg(conv::kLongestName - added),
                        QStringLiteral("Location"), dialogs::Icon::Warning);
        return std::nullopt;
    }
    if (location != typed)
        dialogs::inform(this,
                        QStringLiteral("Some characters of the location cannot be stored and are written as \"?\": %1")
                            .arg(location),
                        QStringLiteral("Location"), dialogs::Icon::Information);
    settings::write(kDownloadSection, kLocationKey, location);
    return location;
}

bool frmDownload::fUnitFolderReady(QString &unitFolder)
{
    if (gUnitID.isEmpty()) {
        dialogs::inform(this, QStringLiteral("No connected unit.  Download cancelled."));
        return false;
    }
    const auto folder = conv::childPath(gSvDataPath, gUnitID);
    if (!folder) {
        dialogs::inform(this,
                        QStringLiteral("The unit's identity cannot be a folder name: %1  Download cancelled.")
                            .arg(*conv::nameProblem(gUnitID)),
                        QString(), dialogs::Icon::Warning);
        return false;
    }
    unitFolder = *folder;
    // The unit's identity is known from the identity check: both folders are
    // tried before the unit is asked for anything.
    if (!fFolderWritable(gSvDataPath)) return false;
    if (!QFileInfo(unitFolder).isDir()) {
        if (!dialogs::askYesNo(this,
                               QStringLiteral("Folder for Unit ") + gUnitID +
                                   QStringLiteral(" does not exist.\nWant to add it?"),
                               QStringLiteral("Missing Folder"))) {
            dialogs::inform(this, QStringLiteral("Download cancelled by user."));
            return false;
        }
        if (!fMakePath(unitFolder)) return false;
    }
    return fFolderWritable(unitFolder);
}

bool frmDownload::fFolderWritable(const QString &folder)
{
    const auto problem = download::fFolderWriteProblem(folder);
    if (!problem) return true;
    dialogs::inform(this,
                    QStringLiteral("The folder %1 cannot be written (%2).  Download cancelled.")
                        .arg(QDir::toNativeSeparators(folder), *problem),
                    QStringLiteral("Download"), dialogs::Icon::Critical);
    return false;
}

namespace {

// Where the line cut off a table's reply, for the message.
QString fCutOff(int linesReceived)
{
    return linesReceived == 0 ? QStringLiteral("cut off before its first line")
                              : QStringLiteral("cut off after line %1").arg(linesReceived);
}

}  // namespace

void frmDownload::zDownload(bool thenHarmonics)
{
    // A refused or failed attempt must not leave the last one's results showing.
    lblOf->clear();
    pgbDownload->setValue(0);
    zShowDaysAvailable();

    const QDate today = platform::today();
    const auto location = fCheckedLocation([&](const QString &l) { return records::summaryFileName(l, today); });
    if (!location) return;
    QString unitFolder;
    if (!fUnitFolderReady(unitFolder)) return;

    LinkHold hold;
    QStringList config;
    if (fQuery(m_port, QStringLiteral("rc"), 11, config) != 11) {
        zCommError(m_port);
        return;
    }
    download::DownloadValues values;
    values.recordBytes = conv::int16Value(config[1]);
    values.configCode = conv::int16Value(config[5]);
    values.intervalMinutes = conv::int16Value(config[2]);
    values.firmwareVersion = static_cast<float>(conv::numericValue(config[10]));
    FirmwareVersion = values.firmwareVersion;
    if (values.intervalMinutes <= 0) {
        dialogs::inform(this,
                        QStringLiteral("The unit reports a recording interval of %1 minutes.  Download cancelled.")
                            .arg(config[2]),
                        QString(), dialogs::Icon::Warning);
        return;
    }

    download::RecordWriter writer(gSvDataPath, unitFolder, gUnitID, *location, values, today);
    writer.beginSummary();
    cmdCancel->setEnabled(true);

    const int expectedLines = conv::toInt16(1440.0 / values.intervalMinutes).value_or(1440);
    // The unit says how many days it holds and, by its interval, how many
    // records a whole day has; each table is read twice.
    download::DownloadProgress progress;
    for (int day = 0; day < m_daysAvailable; ++day) progress.addStep(expectedLines);
    const int minMaxStep = progress.steps();
    progress.addStep(2 * download::kMinMaxTable.lines);
    const int blinksStep = progress.steps();
    progress.addStep(2 * download::kInterruptionTable.lines);
    const int tablesEnd = progress.steps();
    if (thenHarmonics) progress.addStep(harmonics::kCaptureSamples);
    const auto showProgress = [&](int step, double fraction) {
        pgbDownload->setValue(progress.percentAt(step, fraction));
    };

    int currentDay = 0;
    const ListingView view{[this](const QString &date) { lblDate->setText(date); },
                           [&](double percent) { showProgress(currentDay, percent / 100.0); }};
    download::DownloadEnding ending;
    ending.daysAvailable = m_daysAvailable;
    bool dataFound = false;
    for (int day = 0; day < m_daysAvailable && !m_cancelRequested; ++day) {
        currentDay = day;
        lblOf->setText(QString::number(day + 1) + QStringLiteral(" of ") + QString::number(m_daysAvailable));
        QStringList block;
        const int count = fReadListing(m_port, QStringLiteral("hi ") + QString::number(day), expectedLines, block, view);
        // Exit: the day in progress is cut short and nothing more is written.
        if (platform::programEnding()) return;
        ++ending.daysRead;
        if (count != 0) {
            writer.zStuffHist(block, count);
            dataFound = true;
        }
        // A device that went away (unplugged) is closed: nothing more can come.
        if (!m_port.isOpen()) {
            ending.lostDuringDay = day + 1;
            break;
        }
        // Not even the date line came: the unit stopped answering, which is
        // not the same as an empty memory.
        if (count == 0 && block.value(0).isEmpty())
            ++ending.unansweredDays;
        else if (count == 0 && !block.value(0).startsWith(QLatin1Char('@')))
            ending.undatedDays << block.value(0);
        showProgress(day + 1, 0.0);
    }
    cmdCancel->setEnabled(false);
    ending.cancelled = m_cancelRequested;

    if (!dataFound) {
        writer.discardSummary();
        if (ending.cancelled) {
            lblDate->setText(QStringLiteral("Download cancelled"));
            dialogs::inform(this, QStringLiteral("Download cancelled.  No day had been received, so nothing was saved."));
            return;
        }
        if (ending.unansweredDays > 0 || ending.lostDuringDay > 0) {
            zCommError(m_port);
            return;
        }
        dialogs::inform(this, QStringLiteral("Zozizeroza memory is empty."));
        return;
    }

    lblOf->clear();
    // A stopped download reads no min/max or interruption records: the files
    // of an earlier download today stay as they are. A table is written only
    // when it came whole, twice alike and undamaged: the earlier file is
    // better than a wrong one.
    const auto readTable = [&](const QString &command, const download::TableShape &shape, const QString &what,
                               void (download::RecordWriter::*stuff)(const QStringList &, int)) {
        const download::TableReading reading = download::fReadTable(m_port, command, shape);
        if (platform::programEnding()) return;
        if (!m_port.isOpen()) {
            ending.lostDuringTable = what;
            return;
        }
        const QString name = QStringLiteral("%1 (\"%2\"").arg(what, command);
        using Outcome = download::TableReading::Outcome;
        switch (reading.outcome) {
        case Outcome::Whole: (writer.*stuff)(reading.lines, reading.count); break;
        case Outcome::Unanswered: ending.unansweredTables << name + QLatin1Char(')'); break;
        case Outcome::CutOff: ending.damagedTables << name + QStringLiteral(", %1)").arg(fCutOff(reading.count)); break;
        case Outcome::Damaged: ending.damagedTables << name + QStringLiteral(", line %1)").arg(reading.line); break;
        case Outcome::Differed:
            ending.damagedTables << name + QStringLiteral(", read twice with line %1 differing)").arg(reading.line);
            break;
        }
    };
    const bool stopped = ending.cancelled || ending.lostDuringDay > 0;
    if (stopped) {
        ending.unreadTables << QStringLiteral("min/max") << QStringLiteral("interruption");
    } else {
        lblDate->setText(QStringLiteral("Min / Max"));
        showProgress(minMaxStep, 0.0);
        readTable(QStringLiteral("mm"), download::kMinMaxTable, QStringLiteral("min/max records"),
                  &download::RecordWriter::zStuffMinMax);
        if (platform::programEnding()) return;
        if (!ending.lostDuringTable.isEmpty()) {
            ending.unreadTables << QStringLiteral("interruption");
        } else {
            lblDate->setText(QStringLiteral("Blinks"));
            showProgress(blinksStep, 0.0);
            readTable(QStringLiteral("bk"), download::kInterruptionTable, QStringLiteral("interruption records"),
                      &download::RecordWriter::zStuffBlinks);
            if (platform::programEnding()) return;
        }
    }

    const bool whole = !stopped && ending.lostDuringTable.isEmpty() && ending.unansweredDays == 0 &&
                       ending.unansweredTables.isEmpty() && ending.damagedTables.isEmpty();
    const bool written = whole ? writer.finishSummary() : writer.finishPartialSummary();
    const bool damaged = !writer.damagedDays().isEmpty() || !writer.unnamedDays().isEmpty() ||
                         !ending.undatedDays.isEmpty();
    if (ending.cancelled)
        lblDate->setText(QStringLiteral("Download cancelled"));
    else if (whole && written && !damaged) {
        lblDate->setText(QStringLiteral("Download Complete"));
        // Full, or where the harmonic capture of "All" takes over.
        showProgress(tablesEnd, 0.0);
    } else {
        lblDate->setText(QStringLiteral("Download incomplete"));
    }
    if (const auto report = download::fDownloadReport(ending, writer)) dialogs::show(this, *report);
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
    const QString unit = gUnitID;

    harmonics::CaptureConfig config;
    QStringList capture;
    int count = 0;
    {
        LinkHold hold;
        zFlushInput(m_port);
        QStringList configuration;
        if (fQuery(m_port, QStringLiteral("rc"), harmonics::kConfigurationLines, configuration) !=
            harmonics::kConfigurationLines) {
            if (!platform::programEnding()) zCommError(m_port);
            return;
        }
        config = harmonics::fCaptureConfig(configuration);
        FirmwareVersion = config.firmwareVersion;
        zFlushInput(m_port);
        bool answered = false;
        count = fQuery(m_port, QStringLiteral("hm"), harmonics::kCaptureSamples, capture, &answered);
        // Exit while the capture came in: nothing is written.
        if (platform::programEnding()) return;
        if (!answered) {
            zCommError(m_port);
            return;
        }
    }
    // A short or damaged capture is not saved: its analysis would be wrong
    // without saying so.
    if (count < harmonics::kCaptureSamples) {
        lblDate->setText(QStringLiteral("Harmonics incomplete"));
        dialogs::inform(this,
                        QStringLiteral("The unit sent %1 of the %2 lines of the harmonic capture.  Nothing was saved; "
                                       "download it again.")
                            .arg(count)
                            .arg(harmonics::kCaptureSamples),
                        QStringLiteral("Harmonics"), dialogs::Icon::Warning);
        return;
    }
    if (const auto damaged = harmonics::fDamagedSampleLine(capture)) {
        lblDate->setText(QStringLiteral("Harmonics incomplete"));
        dialogs::inform(this,
                        QStringLiteral("Line %1 of the harmonic capture arrived damaged.  Nothing was saved; download "
                                       "it again.")
                            .arg(*damaged),
                        QStringLiteral("Harmonics"), dialogs::Icon::Warning);
        return;
    }

    dialogs::beep();
    const QDateTime written = platform::now();
    const auto name = harmonics::fNewCaptureName(this, unitFolder, *location, written);
    if (!name) {
        lblDate->setText(QStringLiteral("Harmonics not saved"));
        return;
    }
    const auto path = conv::childPath(unitFolder, *name);
    QString error = QStringLiteral("its name cannot be a file name");
    if (!path || !conv::writeTextFile(*path, harmonics::captureFileLines(*location, config, written, capture), &error)) {
        lblDate->setText(QStringLiteral("Harmonics incomplete"));
        dialogs::inform(this, QStringLiteral("The harmonic capture could not be saved: %1").arg(error),
                        QStringLiteral("Harmonics"), dialogs::Icon::Critical);
        return;
    }
    lblDate->setText(QStringLiteral("Harmonics Complete"));
    pgbDownload->setValue(100);
    frmHarmonics::zOpen(this, *name, unit);
}
