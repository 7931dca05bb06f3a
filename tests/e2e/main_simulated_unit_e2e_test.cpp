// The main program's windows with the simulated unit on the line, at the
// unit's own pace (9600 baud, one character per 100 ms sent, 2 seconds of
// silence): the identity in the status bar, a unit that stops and comes back,
// a line that goes dead, and the port search.

#include "download/frmDownload.h"
#include "link/ComHandler.h"
#include "workspace/frmMaintenance.h"
#include "workspace/mdiZozizeroza.h"

#include "eventwait.h"
#include "exchangewait.h"
#include "scripteddialogs.h"
#include "settingsstore.h"
#include "simulatedline.h"
#include "testfolder.h"

#include <QDateTime>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ComHandler;

namespace {

// Fixture on a simulated line seeded with 7, its clock set from the current local time and its
// replies paced at 9600 baud; link is a second link on the same line, used by the maintenance form
// test.
class SimulatedUnit : public ::testing::Test {
protected:
    SimulatedUnit() : line(sim::defaultSettings(7, sim::unitTime(QDateTime::currentDateTime())), sim::Pacing::Baud9600)
    {
    }

    void SetUp() override
    {
        dataPath = folder.makeDataFolder();
        TestFolder::configureInstallation(dataPath);
        // Read from the simulated unit before any window exists; the status bar is expected to
        // show it as stored, while the link's unitId is compared with it trimmed.
        identity = line.unit().state().identity;
    }

    static QString panel(const mdiZozizeroza &window) { return window.findChild<QLabel *>("panel3")->text(); }
    // Serves events until panel3 reads exactly text or ms milliseconds pass, and returns whether
    // the text matched.
    static bool panelShows(const mdiZozizeroza &window, const QString &text, int ms)
    {
        return platform::serveEventsUntil([&] { return panel(window) == text; }, ms);
    }

    TestFolder folder;
    QString dataPath;
    sim::SimulatedLine line;
    // Declared after line so that line is already constructed when link is built on it; members
    // initialize in declaration order.
    ComHandler::Link link{line};
    QString identity;
};

}  // namespace

TEST_F(SimulatedUnit, StatusBarNamesTheUnitUntilItStopsAndAgainWhenItAnswers)
{
    ASSERT_FALSE(identity.isEmpty());
    mdiZozizeroza window(line, {});
    window.load();
    ASSERT_TRUE(panelShows(window, "ID " + identity, 5000)) << panel(window).toStdString();
    EXPECT_EQ(window.link().unitId, identity.trimmed());

    // Set to the number of commands seen so far, so every command from here on goes unanswered
    // until the value is set back to -1.
    line.faults().silentAfter = int(line.commands().size());  // the unit stops answering
    ASSERT_TRUE(panelShows(window, "No Connection", 10000)) << panel(window).toStdString();
    EXPECT_EQ(window.link().unitId, QString());

    line.faults().silentAfter = -1;  // and is back
    ASSERT_TRUE(panelShows(window, "ID " + identity, 10000)) << panel(window).toStdString();
    EXPECT_EQ(window.link().unitId, identity.trimmed());
}

TEST_F(SimulatedUnit, LineThatGoesDeadIsOpenedAgainAtTheNextCheck)
{
    mdiZozizeroza window(line, {});
    window.load();
    ASSERT_TRUE(panelShows(window, "ID " + identity, 5000)) << panel(window).toStdString();

    // One past the commands seen so far, so the line drops while answering the next command; the
    // checks below expect it reopened on port 1.
    line.faults().disconnectOn = int(line.commands().size()) + 1;  // dies in the next reply
    ASSERT_TRUE(panelShows(window, "No Connection", 10000)) << panel(window).toStdString();
    ASSERT_TRUE(panelShows(window, "ID " + identity, 10000)) << panel(window).toStdString();
    EXPECT_EQ(line.port(), 1);
    EXPECT_TRUE(window.link().portOpen);
}

TEST_F(SimulatedUnit, PortSearchFindsTheUnitOnItsPortAndSavesIt)
{
    // The unit answers only on port 6, so the search has to move the link away from Com1 to find
    // it.
    line.answerOn({6});
    gCompany = "North Grid";
    gDataPath = dataPath;
    gSvDataPath = dataPath + "svdata/";
    link.portName = "Com1";
    frmMaintenance form(link);
    form.show();
    {
        // Scoped so the scripted dialogs end before the form's labels and the settings are
        // checked.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Zozizeroza found on Port 6");
        QTest::mouseClick(form.findChild<QPushButton *>("cmdSearch"), Qt::LeftButton);
        waitForExchange(form);
        EXPECT_EQ(dialogs.beeps(), 1);
    }
    EXPECT_EQ(form.findChild<QLabel *>("lblPort")->text(), "Port 6");
    EXPECT_EQ(link.portName, "Com6");
    EXPECT_EQ(line.port(), 6);
    // A single identity command shows the search asked the unit just once.
    EXPECT_EQ(line.commandCount("id"), 1);

    QTest::mouseClick(form.findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // Only pressing OK stores the found port under Data/Port.
    EXPECT_EQ(settings::read("Data", "Port"), "Com6");
}

TEST_F(SimulatedUnit, DownloadWindowOpensInsideAndAsksForTheDaysOnce)
{
    mdiZozizeroza window(line, {});
    window.load();
    ASSERT_TRUE(panelShows(window, "ID " + identity, 5000)) << panel(window).toStdString();
    QAction *download = window.findChild<QAction *>("mnuDownload");
    ASSERT_NE(download, nullptr);
    download->trigger();
    // A second trigger must not add a window, so the count of subwindows stays at one.
    download->trigger();  // an open window is only brought forward
    ASSERT_EQ(window.mdiArea()->subWindowList().size(), 1);
    auto *form = qobject_cast<frmDownload *>(window.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(form, nullptr);
    waitForExchange(form);
    EXPECT_EQ(form->lblDate->text(), QString::number(line.unit().daysAvailable()) + " Days Available");
    // One "ld" command means the days were asked for once despite the two triggers.
    EXPECT_EQ(line.commandCount("ld"), 1);
    EXPECT_FALSE(window.link().busy);
}
