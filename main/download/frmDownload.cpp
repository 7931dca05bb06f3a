#include "frmDownload.h"

#include "link/ComHandler.h"
#include "dialogs.h"
#include "numbertext.h"
#include "download/recordwriter.h"
#include "rounding.h"
#include "safepath.h"
#include "textfile.h"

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

const QString kEnterLocation = QStringLiteral("Enter Location");

int fRoundedInt16(const QString &text)
{
    return conv::toInt16(conv::numericValue(text)).value_or(0);
}

}  // namespace

frmDownload::frmDownload(platform::SerialLine &port, QWidget *parent) : QWidget(parent), m_port(port)
{
    setWindowTitle(QStringLiteral("Historical Memory"));
    setObjectName(QStringLiteral("frmDownload"));

    txtLoc = new QLineEdit(kEnterLocation, this);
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
    tmrHarm = new QTimer(this);
    tmrHarm->setInterval(550);
    tmrHarm->setSingleShot(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(txtLoc, 0, 1);
    layout->addWidget(fraDownload, 1, 0, 1, 2);
    layout->addWidget(lblOf, 2, 0);
    layout->addWidget(lblDate, 2, 1);
    layout->addWidget(pgbDownload, 3, 0, 1, 2);

    zLocationChanged(txtLoc->text());
    txtLoc->selectAll();
    connect(txtLoc, &QLineEdit::textChanged, this, &frmDownload::zLocationChanged);
    connect(cmdDownload, &QPushButton::clicked, this, &frmDownload::zRunDownload);
    connect(cmdAll, &QPushButton::clicked, this, [this] {
        if (zRunDownload()) tmrHarm->start();
    });
    connect(cmdHarmonics, &QPushButton::clicked, this, [this] { zCaptureNotAvailable(QStringLiteral("harmonics")); });
    connect(cmdTransient, &QPushButton::clicked, this, [this] { zCaptureNotAvailable(QStringLiteral("transient")); });
    connect(tmrHarm, &QTimer::timeout, this, [this] { zCaptureNotAvailable(QStringLiteral("harmonics")); });
}

void frmDownload::zLocationChanged(const QString &text)
{
    const bool usable = !text.isEmpty() && text != kEnterLocation;
    cmdDownload->setEnabled(usable);
    cmdHarmonics->setEnabled(usable);
    cmdAll->setEnabled(usable);
}

void frmDownload::zCaptureNotAvailable(const QString &what)
{
    dialogs::inform(this, QStringLiteral("The %1 capture download is not available in this version.").arg(what));
}

bool frmDownload::fLinkFree()
{
    // An identity check may be half-way through its exchange; let it finish.
    zWaitIdle();
    if (!gLinkBusy) return true;
    dialogs::inform(this, QStringLiteral("The unit is busy with another window.  Try again in a moment."));
    return false;
}

void frmDownload::zQueryDaysAvailable()
{
    if (!fLinkFree()) return;
    zFlushInput(m_port);
    QStringList reply;
    QString answer = QStringLiteral("0");
    if (fQuery(m_port, QStringLiteral("ld"), 1, reply) == 1)
        answer = reply[0];
    else
        zCommError(m_port);
    // The query's exchange ends here; the identity checks may use the link again.
    gLinkBusy = false;
    m_daysAvailable = fRoundedInt16(answer);
    if (m_daysAvailable == 0)
        lblDate->setText(QStringLiteral("No Historical Records"));
    else if (m_daysAvailable == 1)
        lblDate->setText(QStringLiteral("1 Day Available"));
    else
        lblDate->setText(QString::number(m_daysAvailable) + QStringLiteral(" Days Available"));
}

bool frmDownload::zRunDownload()
{
    // One command sequence at a time on the one link.
    if (m_downloading) {
        dialogs::inform(this, QStringLiteral("A download is already running."));
        return false;
    }
    m_downloading = true;
    zDownload();
    m_downloading = false;
    return true;
}

std::optional<QString> frmDownload::fCheckedLocation()
{
    QString location = txtLoc->text();
    if (location.isEmpty()) {
        dialogs::inform(this, QStringLiteral("Please enter a Location."), QStringLiteral("Missing Location"));
        return std::nullopt;
    }
    if (auto problem = conv::nameProblem(location)) {
        dialogs::inform(this,
                        QStringLiteral("The location cannot be part of a file name: %1  Download cancelled.").arg(*problem),
                        QStringLiteral("Location"), dialogs::Icon::Warning);
        return std::nullopt;
    }
    if (!conv::isLatin1(location)) {
        location = QString::fromLatin1(conv::toLatin1(location));
        dialogs::inform(this,
                        QStringLiteral("Some characters of the location cannot be stored and are written as \"?\": %1")
                            .arg(location),
                        QStringLiteral("Location"), dialogs::Icon::Information);
    }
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
    if (QFileInfo(unitFolder).isDir()) return true;
    if (!dialogs::askYesNo(this,
                           QStringLiteral("Folder for Unit ") + gUnitID + QStringLiteral(" does not exist.\nWant to add it?"),
                           QStringLiteral("Missing Folder"))) {
        dialogs::inform(this, QStringLiteral("Download cancelled by user."));
        return false;
    }
    return fMakePath(unitFolder);
}

void frmDownload::zDownload()
{
    if (!fLinkFree()) return;
    QString unitFolder;
    if (!fUnitFolderReady(unitFolder)) return;
    const auto location = fCheckedLocation();
    if (!location) return;

    QStringList config;
    if (fQuery(m_port, QStringLiteral("rc"), 11, config) != 11) {
        zCommError(m_port);
        return;
    }
    download::DownloadValues values;
    values.recordBytes = fRoundedInt16(config[1]);
    values.configCode = fRoundedInt16(config[5]);
    values.intervalMinutes = fRoundedInt16(config[2]);
    values.firmwareVersion = static_cast<float>(conv::numericValue(config[10]));
    FirmwareVersion = values.firmwareVersion;
    if (values.intervalMinutes <= 0) {
        gLinkBusy = false;
        dialogs::inform(this,
                        QStringLiteral("The unit reports a recording interval of %1 minutes.  Download cancelled.")
                            .arg(config[2]),
                        QString(), dialogs::Icon::Warning);
        return;
    }

    download::RecordWriter writer(gSvDataPath, unitFolder, gUnitID, *location, values, QDate::currentDate());
    writer.beginSummary();

    const int expectedLines = conv::toInt16(1440.0 / values.intervalMinutes).value_or(1440);
    const ListingView view{[this](const QString &date) { lblDate->setText(date); },
                           [this](double percent) { pgbDownload->setValue(static_cast<int>(percent)); }};
    bool dataFound = false;
    // Days for which not even the date line came: the unit stopped answering,
    // which is not the same as an empty memory.
    int unansweredDays = 0;
    for (int day = 0; day < m_daysAvailable; ++day) {
        lblOf->setText(QString::number(day + 1) + QStringLiteral(" of ") + QString::number(m_daysAvailable));
        QStringList block;
        const int count = fReadListing(m_port, QStringLiteral("hi ") + QString::number(day), expectedLines, block, view);
        if (count != 0) {
            writer.zStuffHist(block, count);
            dataFound = true;
        } else if (block.value(0).isEmpty()) {
            ++unansweredDays;
        }
    }

    if (!dataFound) {
        writer.discardSummary();
        if (unansweredDays > 0) {
            zCommError(m_port);
            return;
        }
        gLinkBusy = false;
        dialogs::inform(this, QStringLiteral("Zozizeroza memory is empty."));
        return;
    }

    lblOf->clear();
    lblDate->setText(QStringLiteral("Min / Max"));
    QStringList minMax;
    writer.zStuffMinMax(minMax, fQuery(m_port, QStringLiteral("mm"), 30, minMax));
    lblDate->setText(QStringLiteral("Blinks"));
    QStringList blinks;
    writer.zStuffBlinks(blinks, fQuery(m_port, QStringLiteral("bk"), 40, blinks));
    const bool complete = writer.finishSummary();
    gLinkBusy = false;
    if (complete && unansweredDays == 0) {
        lblDate->setText(QStringLiteral("Download Complete"));
        // The bar showed the last day, which is usually today and partly recorded.
        pgbDownload->setValue(100);
    } else {
        lblDate->setText(QStringLiteral("Download incomplete"));
    }
    if (!complete)
        dialogs::inform(this,
                        QStringLiteral("Some files of the download could not be written:\n") +
                            writer.problems().join(QLatin1Char('\n')),
                        QStringLiteral("Download"), dialogs::Icon::Critical);
    if (unansweredDays > 0)
        dialogs::inform(this,
                        QStringLiteral("The unit did not answer for %1 of the %2 days.  The days received are saved.")
                            .arg(unansweredDays)
                            .arg(m_daysAvailable),
                        QStringLiteral("Download"), dialogs::Icon::Warning);
    if (!writer.keptFiles().isEmpty())
        dialogs::inform(this,
                        QStringLiteral("The unit sent fewer records than are already saved for these days, so the "
                                       "saved files were kept:\n") +
                            writer.keptFiles().join(QLatin1Char('\n')),
                        QStringLiteral("Download"), dialogs::Icon::Information);
}
