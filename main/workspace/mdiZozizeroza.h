#pragma once

// The main program's frame: every other window opens inside it. It owns the
// link over the serial line, which it hands to those windows, the status bar
// that names the connected unit, the identity timer and the menu.

#include "link/link.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QTimer;
class LiveWindow;

namespace platform {
class SerialLine;
}

class mdiZozizeroza : public QMainWindow {
    Q_OBJECT
public:
    // `line` is the line to the unit; `argument` the command-line folder.
    mdiZozizeroza(platform::SerialLine &line, const QString &argument, QWidget *parent = nullptr);
    ~mdiZozizeroza() override;

    // Shows the window, loads the settings, opens the port, clears the line
    // and starts the identity checks.
    void load();
    // The program's start: the load, then the realtime parameter viewer,
    // which opens this once and never again.
    void startUp();

    QMdiArea *mdiArea() const { return m_mdiArea; }
    // The link over the line, which every window that talks to the unit shares.
    ComHandler::Link &link() { return m_link; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void zEnvironment();
    // The main window's own short exchanges, the line's clearing and the
    // identity check: `work` on the link's thread, holding it as the identity
    // check does, then `then` with what it said.
    template <class Work, class Then> void zRunShortExchange(Work work, Then then)
    {
        auto [job, done] = ComHandler::fHandOver(std::move(work), std::move(then));
        zRunShortJob(job, done);
    }
    void zRunShortJob(const std::function<void()> &job, const std::function<void()> &done);
    void tmrID_Timer();
    void zShowSettings();
    void mnuComm_Click();
    void zRunTerminal();
    void mnuGlobals_Click();
    void mnuDownload_Click();
    void mnuDataFiles_Click();
    void mnuConficuration_Click();
    void zOpenViewer();
    void mnuViewer_Click();
    void mnuMeter_Click();
    void mnuCal_Click();
    // The window keeps the Communication menu unavailable until it closes.
    void zHoldCommunicationMenu(LiveWindow *window);
    // Activates an open child window; false when it is not open.
    bool fBringForward(QMdiSubWindow *child);
    void mnuHistRep_Click();
    void mnuTranRep_Click();
    void zHelp();
    void mnuAbout_Click();
    void startProgram(const QString &name);

    ComHandler::Link m_link;
    std::optional<ComHandler::LinkHold> m_shortHold;
    std::optional<ComHandler::LinkHold> m_terminalHold;
    QMetaObject::Connection m_closeOnFailure;
    QString m_argument;
    QMdiArea *m_mdiArea;
    QStatusBar *stbCV;
    QLabel *m_panels[3];
    QTimer *tmrID;
    QPointer<QMdiSubWindow> m_maintenance;
    QPointer<QMdiSubWindow> m_download;
    QPointer<QMdiSubWindow> m_units;
    QPointer<QMdiSubWindow> m_config;
    QPointer<QMdiSubWindow> m_realTime;
    QPointer<QMdiSubWindow> m_meter;
    QPointer<QMdiSubWindow> m_calibration;
    int m_menuHolders = 0;

    QMenu *mnuUnit = nullptr;
    QAction *mnuConficuration = nullptr;
    QAction *mnuDownload = nullptr;
    QAction *mnuViewer = nullptr;
    QAction *mnuCal = nullptr;
    QAction *mnuMeter = nullptr;
    QAction *mnuComm = nullptr;
    QMenu *mnuMaint = nullptr;
    QAction *mnuGlobals = nullptr;
    QAction *mnuDataFiles = nullptr;
    QMenu *mnuReports = nullptr;
    QAction *mnuHistRep = nullptr;
    QAction *mnuHarmRep = nullptr;
    QAction *mnuTranRep = nullptr;
    QAction *mnuTranView = nullptr;
    QMenu *mnuHelpMain = nullptr;
    QAction *mnuHelp = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuExit = nullptr;
};
