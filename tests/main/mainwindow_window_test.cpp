// The main window: menu, start-up, identity checks, outside programs, exit.

#include "windowfixture.h"

#include "workspace/frmMaintenance.h"
#include "workspace/mdiZozizeroza.h"

#include "eventwait.h"
#include "scripteddialogs.h"
#include "shownhelp.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace ComHandler;
using S = ScriptedLine;

namespace {

QString panel(const mdiZozizeroza &window, int n)
{
    return window.findChild<QLabel *>(QStringLiteral("panel%1").arg(n))->text();
}

QAction *menuEntry(const mdiZozizeroza &window, const char *name)
{
    return window.findChild<QAction *>(QString::fromLatin1(name));
}

// An executable "Didizo" in the data folder, which the recording launcher "runs".
void placeTerminalProgram(const QString &dataPath)
{
    QFile terminal(dataPath + "Didizo");
    ASSERT_TRUE(terminal.open(QIODevice::WriteOnly));
    terminal.close();
    terminal.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool panelShows(const mdiZozizeroza &window, const QString &text)
{
    return platform::serveEventsUntil([&] { return panel(window, 3) == text; }, 3000);
}

// The control nearest the bottom of a window, which the keyboard reaches.
QWidget *lowestControl(QWidget *form)
{
    QWidget *lowest = nullptr;
    const auto bottom = [form](QWidget *w) { return w->mapTo(form, QPoint(0, w->height())).y(); };
    for (QWidget *w : form->findChildren<QWidget *>())
        if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && (!lowest || bottom(w) > bottom(lowest))) lowest = w;
    return lowest;
}


}  // namespace

TEST_F(WindowTest, MenuHasEveryEntryEnabled)
{
    mdiZozizeroza window(line, {});
    EXPECT_EQ(window.windowTitle(), "Zozizeroza Companion Software");
    struct Entry {
        const char *name;
        const char *caption;
    };
    const Entry entries[] = {
        {"mnuUnit", "Communication"},      {"mnuConficuration", "Configuration"},
        {"mnuDownload", "Download"},       {"mnuViewer", "Realtime Viewer"},
        {"mnuCal", "Calibration"},         {"mnuMeter", "Meter"},
        {"mnuComm", "Direct Communications"},
        {"mnuMaint", "Maintenance"},       {"mnuGlobals", "Globals"},
        {"mnuDataFiles", "Data Files"},
        {"mnuReports", "Reports"},         {"mnuHistRep", "Historical"},
        {"mnuHarmRep", "Harmonics"},       {"mnuTranRep", "Transients"},
        {"mnuTranView", "Transient Viewer"},
        {"mnuHelpMain", "Help"},           {"mnuHelp", "Zozizeroza"},
        {"mnuAbout", "About"},             {"mnuExit", "Exit"},
    };
    for (const Entry &e : entries) {
        QAction *action = menuEntry(window, e.name);
        ASSERT_NE(action, nullptr) << e.name;
        EXPECT_EQ(action->text().remove('&'), e.caption) << e.name;
        EXPECT_TRUE(action->isEnabled()) << e.name;
        EXPECT_TRUE(action->isVisible()) << e.name;
    }
}

TEST_F(WindowTest, StartUpOpensTheConfiguredPortClearsTheLineAndShowsTheUnit)
{
    configure("Com3");
    line.on("id", {S::bytes("  A12 \rEnter Command>")});
    mdiZozizeroza window(line, {});
    window.load();
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(panelShows(window, "ID   A12 "));
    EXPECT_EQ(window.link().unitId, "A12");
    EXPECT_FALSE(window.link().busy);
    EXPECT_EQ(line.opened, QList<int>{3});
    EXPECT_EQ(line.lineSettings, "");  // 9600 8-N-1
    EXPECT_TRUE(line.written.startsWith("\rid\r"));
    EXPECT_EQ(panel(window, 1), "Com3");
    EXPECT_EQ(panel(window, 2), dataPath);
    // Assistive tools read the values the panels show, not what they are for.
    for (int n : {1, 2, 3}) {
        auto *label = window.findChild<QLabel *>(QStringLiteral("panel%1").arg(n));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), label->text()) << n;
        EXPECT_FALSE(label->accessibleDescription().isEmpty());
    }
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(window.findChild<QTimer *>("tmrID")->interval(), 5000);
}

TEST_F(WindowTest, FirstStartOpensTheMaintenanceWindowAndSaysWhenThePortWillNotOpen)
{
    settings::write("Data", "Path", dataPath);
    line.setPorts({}, "No serial device is assigned to Com1.");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Error Opening Port\n\nNo serial device is assigned to Com1.");
    mdiZozizeroza window(line, {});
    window.load();
    ASSERT_EQ(window.mdiArea()->subWindowList().size(), 1);
    auto *form = qobject_cast<frmMaintenance *>(window.mdiArea()->subWindowList()[0]->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Maintenance");
    platform::serveEventsFor(300);  // the first check finds nobody
    EXPECT_EQ(panel(window, 3), "No Connection");

    menuEntry(window, "mnuGlobals")->trigger();  // brought forward, not opened twice
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1);
}

TEST_F(WindowTest, ChecksWaitWhileAnotherWindowHoldsTheLink)
{
    configure();
    line.on("id", {S::bytes("A12\r")});
    mdiZozizeroza window(line, {});
    std::optional<LinkHold> otherWindow;
    otherWindow.emplace(window.link());
    window.load();
    QTimer *tmrID = window.findChild<QTimer *>("tmrID");
    platform::serveEventsFor(400);
    EXPECT_EQ(panel(window, 3), "No Connection");
    EXPECT_EQ(tmrID->interval(), 100);
    EXPECT_FALSE(line.commandCount("id"));

    otherWindow.reset();
    ASSERT_TRUE(panelShows(window, "ID A12"));
    EXPECT_EQ(tmrID->interval(), 5000);
}

// Whatever exchange holds the link lies below the Exit on the stack and
// cannot end while Exit waits, so Exit does not wait: it closes the port and
// ends, and the exchange is told so.
TEST_F(WindowTest, ExitClosesThePortAtOnceAndSkipsTheOtherWindowsClosingSteps)
{
    configure();
    line.on("id", {S::bytes("A12\r")});
    mdiZozizeroza window(line, {});
    window.load();
    ASSERT_TRUE(panelShows(window, "ID A12"));
    menuEntry(window, "mnuGlobals")->trigger();
    window.link().portName = "Com7";  // would be saved if the maintenance window ran its closing steps

    LinkHold exchange(window.link());
    menuEntry(window, "mnuExit")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(window.link().portOpen);
    EXPECT_EQ(settings::read("Data", "Port"), "Com1");
    // The exchange underneath finds the port closed for good and no one to ask.
    EXPECT_FALSE(zOpenPort(window.link(), "Com1:"));
    EXPECT_FALSE(dialogs::askYesNo(nullptr, "Save the download?"));
}

TEST_F(WindowTest, ExitDuringDirectCommunicationsLeavesThePortClosed)
{
    configure();
    placeTerminalProgram(dataPath);
    line.on("id", {S::bytes("A12\r")});  // a unit that answers is checked seconds apart, not every 100 ms
    mdiZozizeroza window(line, {});
    window.load();
    ASSERT_TRUE(panelShows(window, "ID A12"));
    ASSERT_TRUE(waitUntilLinkFree(window.link()));  // the line cleared and the unit checked
    launcher.whileRunning = [&] { window.close(); };
    menuEntry(window, "mnuComm")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(window.link().busy);
}

TEST_F(WindowTest, DirectCommunicationsLendsThePortToTheTerminalProgram)
{
    configure();
    placeTerminalProgram(dataPath);
    line.on("id", {S::bytes("A12\r")});  // a unit that answers is checked seconds apart, not every 100 ms
    mdiZozizeroza window(line, {});
    window.load();
    ASSERT_TRUE(panelShows(window, "ID A12"));
    ASSERT_TRUE(waitUntilLinkFree(window.link()));  // the line cleared and the unit checked
    QAction *communication = menuEntry(window, "mnuUnit");
    bool busy = false, menuEnabled = true, portOpen = true;
    launcher.whileRunning = [&] {
        busy = window.link().busy;
        menuEnabled = communication->isEnabled();
        portOpen = line.isOpen();
    };
    menuEntry(window, "mnuComm")->trigger();
    ASSERT_EQ(launcher.runs.size(), 1);
    EXPECT_EQ(launcher.runs[0].program, dataPath + "Didizo");
    EXPECT_TRUE(launcher.runs[0].arguments.isEmpty());
    EXPECT_TRUE(busy);
    EXPECT_FALSE(menuEnabled);
    EXPECT_FALSE(portOpen);

    ASSERT_TRUE(waitUntilLinkFree(window.link()));  // the port given back a moment later
    EXPECT_TRUE(communication->isEnabled());
    EXPECT_FALSE(window.link().busy);
    EXPECT_EQ(line.opened, (QList<int>{1, 1}));

    // Without the terminal program the user is told, and the port comes back.
    QFile::remove(dataPath + "Didizo");
    ScriptedDialogs dialogs;
    dialogs.expectMessage(dataPath + "Didizo was not found.");
    menuEntry(window, "mnuComm")->trigger();
    ASSERT_TRUE(waitUntilLinkFree(window.link()));
    EXPECT_EQ(launcher.runs.size(), 1);
    EXPECT_EQ(line.opened, (QList<int>{1, 1, 1}));
    EXPECT_TRUE(communication->isEnabled());
}

TEST_F(WindowTest, HelpAboutAndTheOutsidePrograms)
{
    configure();
    mdiZozizeroza window(line, {});
    window.load();
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Software Version 3.04");
    menuEntry(window, "mnuAbout")->trigger();

    // The user guide beside the program, in the program's own help window:
    // no outside viewer is asked.
    menuEntry(window, "mnuHelp")->trigger();
    ASSERT_EQ(shownHelpWindows().size(), 1);
    EXPECT_EQ(shownHelpWindows()[0]->windowTitle(), "Zozizeroza — user guide");
    EXPECT_EQ(shownGuide(), QCoreApplication::applicationDirPath() + "/Zozizeroza.html");
    EXPECT_TRUE(launcher.documents.isEmpty());
    closeHelpWindows();
    EXPECT_TRUE(QFile::exists(QString(ZZ_BIN_DIR) + "/Zozizeroza.html"));

    // A help file placed in the data folder goes to the desktop's handler.
    QFile placed(dataPath + "Zozizeroza.hlp");
    ASSERT_TRUE(placed.open(QIODevice::WriteOnly));
    placed.close();
    menuEntry(window, "mnuHelp")->trigger();
    EXPECT_EQ(launcher.documents, QStringList{dataPath + "Zozizeroza.hlp"});
    EXPECT_TRUE(shownHelpWindows().isEmpty());

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    dialogs.expectMessage("Dezezerezi was not found beside this program or on the PATH.");
    menuEntry(window, "mnuHistRep")->trigger();
    // Without the outside transient viewer the program's own asks for a capture.
    dialogs.expectFile(dialogs::FileKind::Open, {});
    menuEntry(window, "mnuTranRep")->trigger();
    dialogs.verify();
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].directory, ComHandler::gSvDataPath);
    EXPECT_TRUE(launcher.starts.isEmpty());

    qputenv("PATH", QByteArray(ZZ_BIN_DIR) + ":" + path);
    menuEntry(window, "mnuHistRep")->trigger();
    qputenv("PATH", path);
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts[0].program, QString(ZZ_BIN_DIR) + "/Dezezerezi");
    EXPECT_TRUE(launcher.starts[0].arguments.isEmpty());

    // A user who has the outside viewer keeps it.
    QFile viewer(dataPath + "Vededuzuvu");
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
    viewer.setPermissions(viewer.permissions() | QFileDevice::ExeOwner);
    viewer.close();
    qputenv("PATH", dataPath.toLocal8Bit());
    menuEntry(window, "mnuTranRep")->trigger();
    qputenv("PATH", path);
    ASSERT_EQ(launcher.starts.size(), 2);
    EXPECT_EQ(launcher.starts[1].program, dataPath + "Vededuzuvu");
}

TEST_F(WindowTest, LostDeviceIsClosedAtOnceAndTheUnitIsFoundAgainWhenItComesBack)
{
    configure();
    line.on("id", {S::bytes("A12\r")});
    mdiZozizeroza window(line, {});
    window.load();
    ASSERT_TRUE(panelShows(window, "ID A12"));

    line.setPorts({});  // unplugged
    line.feed({S::fail()});
    platform::serveEventsFor(10);
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(window.link().portOpen);
    ASSERT_TRUE(platform::serveEventsUntil([&] { return panel(window, 3) == "No Connection"; }, 7000));
    EXPECT_EQ(window.link().unitId, QString());

    line.setPorts({1});  // plugged in again
    ASSERT_TRUE(platform::serveEventsUntil([&] { return panel(window, 3) == "ID A12"; }, 7000));
    EXPECT_EQ(line.opened, (QList<int>{1, 1}));
}

// At the main window's first size the tallest windows do not fit its area:
// the area scrolls to their last control, and Tab brings a control below the
// visible part into view.
TEST_F(WindowTest, WindowsLargerThanTheAreaScrollToTheirEnd)
{
    configure();
    mdiZozizeroza window(line, {});
    window.load();
    ASSERT_EQ(window.size(), QSize(1000, 720));
    QMdiArea *area = window.mdiArea();
    ScriptedDialogs dialogs;
    dialogs.expectMessage("No harmonic data available");
    for (const char *entry : {"mnuHarmRep", "mnuDataFiles"}) {
        menuEntry(window, entry)->trigger();
        platform::serveEventsFor(200);
        QMdiSubWindow *frame = area->activeSubWindow();
        ASSERT_NE(frame, nullptr) << entry;
        QWidget *last = lowestControl(frame->widget());
        ASSERT_NE(last, nullptr) << entry;
        const auto inView = [&](QWidget *w) {
            return area->viewport()->rect().contains(QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()));
        };
        ASSERT_GT(frame->height(), area->viewport()->height()) << entry;  // what the test is about
        EXPECT_EQ(frame->geometry().top(), 0) << entry;  // opens with its title bar in view
        EXPECT_FALSE(inView(last)) << entry;

        QScrollBar *down = area->verticalScrollBar();
        EXPECT_TRUE(down->isVisible()) << entry;
        QScrollBar *across = area->horizontalScrollBar();
        down->setValue(down->maximum());
        across->setValue(across->maximum());
        EXPECT_LT(frame->geometry().bottom(), area->viewport()->height()) << entry;
        EXPECT_LT(frame->geometry().right(), area->viewport()->width()) << entry;
        down->setValue(0);
        across->setValue(0);

        // From the keyboard: the control that takes the focus comes into view.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        last->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(inView(last)) << entry;
        frame->close();
    }
    dialogs.verify();
}

TEST_F(WindowTest, TheMainWindowStartsWhereItWasLeftAndOnAScreen)
{
    configure();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect left(available.topLeft() + QPoint(40, 30), QSize(600, 400));
    {
        mdiZozizeroza window(line, {});
        window.load();
        window.setGeometry(left);
        window.close();
    }
    platform::setProgramEnding(false);
    {
        mdiZozizeroza window(line, {});
        EXPECT_EQ(window.geometry(), left);
        window.load();
        EXPECT_EQ(window.geometry(), left);
        // The place on a screen that is no longer there.
        window.move(available.right() + 2000, available.bottom() + 2000);
        window.close();
    }
    platform::setProgramEnding(false);
    mdiZozizeroza window(line, {});
    window.load();
    EXPECT_TRUE(available.contains(window.geometry()));
    EXPECT_EQ(window.size(), left.size());
}
