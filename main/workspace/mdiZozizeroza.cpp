#include "mdiZozizeroza.h"

#include "config/frmConfig.h"
#include "download/frmDownload.h"
#include "harmonics/frmHarmonics.h"
#include "transients/frmTransients.h"
#include "live/Meter.h"
#include "live/frmCalibration.h"
#include "live/frmRealTime.h"
#include "live/frmViewer.h"
#include "frmMaintenance.h"
#include "frmUnits.h"
#include "linkmessages.h"
#include "settings.h"
#include "subwindow.h"

#include "dialogs.h"
#include "eventwait.h"
#include "launcher.h"
#include "link/ComHandler.h"
#include "link/unitid.h"
#include "serialline.h"
#include "settingsstore.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

using namespace ComHandler;

namespace {

constexpr int kFirstCheckMs = 100;
constexpr int kCheckEveryMs = 5000;
// Lets the terminal program let go of the port before it is opened again.
constexpr int kPortReleaseMs = 300;

// Where the main window was when the program last ended, in the settings store.
const QString kWindowSection = QStringLiteral("Zozizeroza");
const QString kPlaceKey = QStringLiteral("Window");

}  // namespace

mdiZozizeroza::mdiZozizeroza(platform::SerialLine &line, const QString &argument, QWidget *parent)
    : QMainWindow(parent), m_link(line), m_argument(argument), m_mdiArea(new QMdiArea(this)), stbCV(statusBar()), tmrID(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Zozizeroza Companion Software"));
    setCentralWidget(m_mdiArea);
    workspace::scrollSubWindows(m_mdiArea);
    resize(1000, 720);
    // A place on a screen that is gone is brought back onto one that is there.
    const QByteArray place = QByteArray::fromBase64(settings::read(kWindowSection, kPlaceKey).toLatin1());
    if (!place.isEmpty()) restoreGeometry(place);
    buildMenu();

    // Port, data folder, unit.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(stbCV);
        m_panels[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        stbCV->addPermanentWidget(m_panels[i], i == 1 ? 1 : 0);
    }
    // Assistive tools read the panel's text, the value; the description says what it is.
    m_panels[0]->setAccessibleDescription(QStringLiteral("Port"));
    m_panels[1]->setAccessibleDescription(QStringLiteral("Data folder"));
    m_panels[2]->setAccessibleDescription(QStringLiteral("Unit"));
    m_panels[2]->setText(QStringLiteral("No Connection"));

    tmrID->setObjectName(QStringLiteral("tmrID"));
    tmrID->setInterval(kFirstCheckMs);
    connect(tmrID, &QTimer::timeout, this, &mdiZozizeroza::tmrID_Timer);
    // A device that went away (an adapter unplugged, the far end of a
    // pseudo-terminal ended) keeps reporting errors until it is closed.
    // Closed on the thread the line is on at the moment, the link's during an
    // exchange, so that the exchange sees it closed at once.
    m_closeOnFailure = connect(&line, &platform::SerialLine::failed, &line, [this] { zClosePort(m_link); });
}

mdiZozizeroza::~mdiZozizeroza()
{
    // The windows go first: they share the link, and the last step of an
    // exchange may still be using it.
    disconnect(m_closeOnFailure);
    m_link.zAwaitJob();
    delete m_mdiArea;
}

void mdiZozizeroza::buildMenu()
{
    const auto entry = [](QMenu *menu, const char *name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto title = [this](const char *name, const QString &caption) {
        QMenu *menu = menuBar()->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    mnuUnit = title("mnuUnit", QStringLiteral("&Communication"));
    mnuConficuration = entry(mnuUnit, "mnuConficuration", QStringLiteral("&Configuration"));
    mnuDownload = entry(mnuUnit, "mnuDownload", QStringLiteral("&Download"));
    mnuViewer = entry(mnuUnit, "mnuViewer", QStringLiteral("&Realtime Viewer"));
    mnuCal = entry(mnuUnit, "mnuCal", QStringLiteral("C&alibration"));
    mnuMeter = entry(mnuUnit, "mnuMeter", QStringLiteral("&Meter"));
    mnuComm = entry(mnuUnit, "mnuComm", QStringLiteral("Direct C&ommunications"));
    connect(mnuComm, &QAction::triggered, this, &mdiZozizeroza::mnuComm_Click);
    connect(mnuDownload, &QAction::triggered, this, &mdiZozizeroza::mnuDownload_Click);
    connect(mnuConficuration, &QAction::triggered, this, &mdiZozizeroza::mnuConficuration_Click);
    connect(mnuViewer, &QAction::triggered, this, &mdiZozizeroza::mnuViewer_Click);
    connect(mnuCal, &QAction::triggered, this, &mdiZozizeroza::mnuCal_Click);
    connect(mnuMeter, &QAction::triggered, this, &mdiZozizeroza::mnuMeter_Click);

    mnuMaint = title("mnuMaint", QStringLiteral("&Maintenance"));
    mnuGlobals = entry(mnuMaint, "mnuGlobals", QStringLiteral("&Globals"));
    mnuDataFiles = entry(mnuMaint, "mnuDataFiles", QStringLiteral("&Data Files"));
    connect(mnuGlobals, &QAction::triggered, this, &mdiZozizeroza::mnuGlobals_Click);
    connect(mnuDataFiles, &QAction::triggered, this, &mdiZozizeroza::mnuDataFiles_Click);

    mnuReports = title("mnuReports", QStringLiteral("&Reports"));
    mnuHistRep = entry(mnuReports, "mnuHistRep", QStringLiteral("&Historical"));
    mnuHarmRep = entry(mnuReports, "mnuHarmRep", QStringLiteral("H&armonics"));
    mnuTranRep = entry(mnuReports, "mnuTranRep", QStringLiteral("&Transients"));
    connect(mnuHistRep, &QAction::triggered, this, &mdiZozizeroza::mnuHistRep_Click);
    connect(mnuTranRep, &QAction::triggered, this, &mdiZozizeroza::mnuTranRep_Click);
    mnuTranView = entry(mnuReports, "mnuTranView", QStringLiteral("Transient &Viewer"));
    connect(mnuTranView, &QAction::triggered, this, [this] { frmTransients::zOpen(m_link, m_mdiArea); });
    connect(mnuHarmRep, &QAction::triggered, this, [this] { frmHarmonics::zOpen(m_mdiArea); });

    mnuHelpMain = title("mnuHelpMain", QStringLiteral("&Help"));
    mnuHelp = entry(mnuHelpMain, "mnuHelp", QStringLiteral("&Zozizeroza"));
    mnuAbout = entry(mnuHelpMain, "mnuAbout", QStringLiteral("&About"));
    connect(mnuHelp, &QAction::triggered, this, &mdiZozizeroza::zHelp);
    connect(mnuAbout, &QAction::triggered, this, &mdiZozizeroza::mnuAbout_Click);

    mnuExit = menuBar()->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
}

void mdiZozizeroza::load()
{
    show();
    zEnvironment();
    workspace::zOpenPort(m_link, m_link.portName + QLatin1Char(':'));
    zRunShortExchange([&link = m_link] { zClearOut(link); }, [] {});
    tmrID->start();
}

void mdiZozizeroza::startUp()
{
    load();
    // From the event loop, so that an Exit during the viewer's first read ends the program.
    QTimer::singleShot(0, this, &mdiZozizeroza::zOpenViewer);
}

void mdiZozizeroza::zEnvironment()
{
    const QString problem = workspace::zLoadSettings(m_link, m_argument);
    if (!problem.isEmpty()) dialogs::inform(nullptr, problem, {}, dialogs::Icon::Critical);
    zShowSettings();
    if (gCompany == workspace::kDefaultCompany) mnuGlobals_Click();
}

void mdiZozizeroza::zShowSettings()
{
    m_panels[0]->setText(m_link.portName);
    m_panels[1]->setText(gDataPath);
    if (m_units) static_cast<frmUnits *>(m_units->widget())->zFollowDataFolder();
}

void mdiZozizeroza::zRunShortJob(const std::function<void()> &job, const std::function<void()> &done)
{
    m_shortHold.emplace(m_link, LinkHold::Holder::IdentityCheck);
    m_link.zRunOnLinkThread(job, this, [this, done] {
        done();
        m_shortHold.reset();
    });
}

void mdiZozizeroza::tmrID_Timer()
{
    // Another window is talking to the unit: try again at the next tick.
    if (!m_link.isFree()) return;
    tmrID->setInterval(kCheckEveryMs);
    zRunShortExchange(
        [&link = m_link, port = m_link.portName + QLatin1Char(':')] {
            // A port that is not open (lost with its device, or missing at
            // start-up) is tried again quietly, so a unit plugged back in is found.
            if (!link.portOpen) zOpenPort(link, port);
            return fCheckID(link);
        },
        [this](const QString &unit) { m_panels[2]->setText(unit); });
}

void mdiZozizeroza::mnuComm_Click()
{
    workspace::zWhenLinkFree(m_link, this, [this] { zRunTerminal(); });
}

void mdiZozizeroza::zRunTerminal()
{
    // The terminal program has the port to itself for as long as it runs,
    // and the system a moment after to let go of it.
    m_terminalHold.emplace(m_link);
    mnuUnit->menuAction()->setEnabled(false);
    zClosePort(m_link);
    QString error;
    if (!platform::runProgram(gDataPath + QStringLiteral("Didizo"), {}, &error)) dialogs::inform(this, error);
    // Exit while it ran: the program ends with the port closed.
    if (platform::programEnding()) {
        m_terminalHold.reset();
        return;
    }
    QTimer::singleShot(kPortReleaseMs, this, [this] {
        workspace::zOpenPort(m_link, m_link.portName + QLatin1Char(':'));
        mnuUnit->menuAction()->setEnabled(true);
        m_terminalHold.reset();
    });
}

bool mdiZozizeroza::fBringForward(QMdiSubWindow *child)
{
    if (!child) return false;
    m_mdiArea->setActiveSubWindow(child);
    return true;
}

void mdiZozizeroza::mnuGlobals_Click()
{
    if (fBringForward(m_maintenance)) return;
    auto *form = new frmMaintenance(m_link);
    connect(form, &frmMaintenance::unloaded, this, &mdiZozizeroza::zShowSettings);
    m_maintenance = m_mdiArea->addSubWindow(form);
    m_maintenance->show();
}

void mdiZozizeroza::mnuDataFiles_Click()
{
    if (fBringForward(m_units)) return;
    m_units = m_mdiArea->addSubWindow(new frmUnits);
    m_units->move(0, 0);
    m_units->show();
}

void mdiZozizeroza::mnuDownload_Click()
{
    if (fBringForward(m_download)) return;
    auto *form = new frmDownload(m_link);
    connect(form, &frmDownload::captureSaved, this,
            [this](const QString &name, const QString &unit) { frmHarmonics::zOpen(m_mdiArea, name, unit); });
    m_download = m_mdiArea->addSubWindow(form);
    // Left 240, top 240 in twips.
    m_download->move(16, 16);
    m_download->show();
    form->zQueryDaysAvailable();
}

void mdiZozizeroza::mnuConficuration_Click()
{
    if (fBringForward(m_config)) return;
    auto *form = new frmConfig(m_link);
    // Each read of the unit's firmware decides whether the Meter entry is offered.
    connect(form, &frmConfig::meterAvailable, mnuMeter, &QAction::setVisible);
    connect(form, &frmConfig::downloadWanted, mnuDownload, &QAction::trigger);
    m_config = m_mdiArea->addSubWindow(form);
    m_config->move(0, 0);
    m_config->show();
    form->zLoad();
}

void mdiZozizeroza::zOpenViewer()
{
    if (platform::programEnding()) return;
    auto *form = new frmViewer(m_link);
    zHoldCommunicationMenu(form);
    QMdiSubWindow *frame = m_mdiArea->addSubWindow(form);
    frame->show();
    form->zStart();
}

void mdiZozizeroza::mnuViewer_Click()
{
    if (fBringForward(m_realTime)) return;
    m_realTime = m_mdiArea->addSubWindow(new frmRealTime(m_link));
    // Left 0, top 0, width 4020, height 7905 in twips, or taller when the
    // fixed-pitch font here needs more for the page's 35 lines.
    m_realTime->setGeometry(0, 0, 268, std::max(527, m_realTime->sizeHint().height()));
    m_realTime->show();
}

void mdiZozizeroza::mnuMeter_Click()
{
    if (fBringForward(m_meter)) return;
    m_meter = m_mdiArea->addSubWindow(new Meter(m_link));
    // Left 0, top 0, width 6795, height 3645 in twips.
    m_meter->setGeometry(0, 0, 453, 243);
    m_meter->show();
}

void mdiZozizeroza::mnuCal_Click()
{
    if (fBringForward(m_calibration)) return;
    auto *form = new frmCalibration(m_link);
    zHoldCommunicationMenu(form);
    m_calibration = m_mdiArea->addSubWindow(form);
    m_calibration->move(0, 0);
    m_calibration->show();
    form->zLoad();
}

void mdiZozizeroza::zHoldCommunicationMenu(LiveWindow *window)
{
    ++m_menuHolders;
    mnuUnit->menuAction()->setEnabled(false);
    connect(window, &LiveWindow::closed, this, [this] {
        if (--m_menuHolders == 0) mnuUnit->menuAction()->setEnabled(true);
    });
}

void mdiZozizeroza::startProgram(const QString &name)
{
    QString error;
    if (!platform::startProgram(name, {}, &error)) dialogs::inform(this, error);
}

void mdiZozizeroza::mnuHistRep_Click()
{
    startProgram(QStringLiteral("Dezezerezi"));
}

void mdiZozizeroza::mnuTranRep_Click()
{
    // Without the outside viewer the capture opens in the program's own.
    if (platform::findProgram(QStringLiteral("Vededuzuvu")).isEmpty()) frmTransients::zOpen(m_link, m_mdiArea);
    else startProgram(QStringLiteral("Vededuzuvu"));
}

void mdiZozizeroza::zHelp()
{
    platform::openUserGuide(gDataPath + QStringLiteral("Zozizeroza.hlp"), QStringLiteral("Zozizeroza.html"));
}

void mdiZozizeroza::mnuAbout_Click()
{
    dialogs::inform(this, QStringLiteral("Software Version %1.%2%3")
                              .arg(ZZ_VERSION_MAJOR)
                              .arg(ZZ_VERSION_MINOR)
                              .arg(ZZ_VERSION_PATCH));
}

void mdiZozizeroza::closeEvent(QCloseEvent *event)
{
    // The program ends here: open windows go without their own closing steps.
    // An exchange in progress is told the program is ending: its waits end at
    // once, it writes nothing more, and its step on the link's thread returns
    // promptly, giving the line back to be closed.
    tmrID->stop();
    settings::write(kWindowSection, kPlaceKey, QString::fromLatin1(saveGeometry().toBase64()));
    platform::setProgramEnding(true);
    m_link.zAwaitJob();
    zClosePort(m_link);
    event->accept();
}
