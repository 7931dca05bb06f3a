// Opening and closing the port, the exit's idle wait, and the viewer's stamps.

#include "linkfixture.h"
#include "scripteddialogs.h"
#include "scriptedline.h"
#include "link/unitid.h"
#include "workspace/linkmessages.h"

#include <QElapsedTimer>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <QTimer>

using namespace ComHandler;

TEST_F(LinkTest, PortTextNamesOneDigitAndTheLineSettings)
{
    struct Case {
        const char *text;
        int number;
        const char *settings;
    };
    for (const Case &c : {Case{"Com10:9600", 1, "9600"}, Case{"Com3:", 3, ""}, Case{"Com7:9600,n,8,1", 7, "9600,n,8,1"},
                          Case{"Com2", 2, "Com2"}}) {
        ScriptedLine line;
        ComHandler::Link link(line);
        EXPECT_TRUE(zOpenPort(link, c.text)) << c.text;
        EXPECT_TRUE(link.portOpen);
        EXPECT_EQ(line.opened, QList<int>{c.number}) << c.text;
        EXPECT_EQ(line.lineSettings, c.settings) << c.text;
    }
}

TEST_F(LinkTest, OpeningAnOpenLinkAndClosingAClosedOneChangeNothing)
{
    ScriptedLine line;
    ComHandler::Link link(line);
    ASSERT_TRUE(zOpenPort(link, "Com2:"));
    EXPECT_TRUE(zOpenPort(link, "Com5:"));
    EXPECT_EQ(line.openAttempts, QList<int>{2});

    zClosePort(link);
    EXPECT_FALSE(link.portOpen);
    EXPECT_FALSE(line.isOpen());
    ASSERT_TRUE(line.open(4, {}, nullptr));
    zClosePort(link);  // the link is closed: the port is left alone
    EXPECT_TRUE(line.isOpen());

    // A port that is open on its own is closed before the link opens it again.
    EXPECT_TRUE(zOpenPort(link, "Com6:"));
    EXPECT_EQ(line.opened, (QList<int>{2, 4, 6}));
}

// The link says why in a sentence and shows nothing; the windows say it.
TEST_F(LinkTest, PortThatWillNotOpenSaysWhyOnlyThroughTheWindows)
{
    ScriptedLine line;
    ComHandler::Link link(line);
    line.setPorts({1}, "Com4 (/dev/ttyUSB3) does not exist.");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Error Opening Port\n\nCom4 (/dev/ttyUSB3) does not exist.");
        EXPECT_FALSE(workspace::zOpenPort(link, "Com4:"));
    }
    EXPECT_FALSE(link.portOpen);
    ScriptedDialogs none;
    QString problem;
    EXPECT_FALSE(zOpenPort(link, "Com4:", &problem));
    EXPECT_EQ(problem, "Error Opening Port\n\nCom4 (/dev/ttyUSB3) does not exist.");
    EXPECT_FALSE(zOpenPort(link, "Cxx:"));
    EXPECT_EQ(line.openAttempts, (QList<int>{4, 4, 0}));
}

TEST_F(LinkTest, HoldLowersTheLinkOnEveryWayOut)
{
    ScriptedLine line;
    Link link(line);
    const auto exchange = [&link](bool failEarly) {
        LinkHold hold(link);
        EXPECT_TRUE(link.busy);
        if (failEarly) throw std::runtime_error("no reply");
    };
    exchange(false);
    EXPECT_FALSE(link.busy);
    EXPECT_THROW(exchange(true), std::runtime_error);
    EXPECT_FALSE(link.busy);
}

// Each line has its own link: what one link's exchange holds, opens or learns
// leaves another line's link as it was.
TEST_F(LinkTest, EachLinkKeepsItsOwnState)
{
    ScriptedLine first, second;
    first.on("id", {ScriptedLine::bytes("A12\r")});
    Link firstLink(first), secondLink(second);
    ASSERT_TRUE(zOpenPort(firstLink, "Com1:"));
    EXPECT_FALSE(secondLink.portOpen);
    {
        LinkHold hold(firstLink);
        bool ran = false;
        EXPECT_TRUE(zWhenLinkFree(secondLink, nullptr, [&] { ran = true; }));
        EXPECT_TRUE(ran);
        EXPECT_FALSE(secondLink.busy);
        EXPECT_EQ(fCheckID(firstLink), "ID A12");
    }
    EXPECT_EQ(firstLink.unitId, "A12");
    EXPECT_TRUE(secondLink.unitId.isEmpty());
    firstLink.stopCapture = true;
    EXPECT_FALSE(secondLink.stopCapture);
}

// The waiting actions run from the event loop after the check; a link that
// is gone by then runs nothing.
TEST_F(LinkTest, AWaitingActionDiesWithItsLink)
{
    QObject window;
    bool ran = false;
    {
        ScriptedLine line;
        Link link(line);
        LinkHold check(link, LinkHold::Holder::IdentityCheck);
        EXPECT_TRUE(zWhenLinkFree(link, &window, [&] { ran = true; }));
    }
    platform::serveEventsFor(20);
    EXPECT_FALSE(ran);
}

// A click that comes while the identity check holds the link is served inside
// the check's own wait: it must not wait there (the check cannot end under
// it), and it must not be refused either. It runs once the check is over.
TEST_F(LinkTest, ActionMeetingTheIdentityCheckRunsWhenTheCheckEnds)
{
    ScriptedLine line;
    Link link(line);
    QStringList ran;
    QObject window;
    auto gone = std::make_unique<QObject>();
    {
        LinkHold check(link, LinkHold::Holder::IdentityCheck);
        EXPECT_TRUE(zWhenLinkFree(link, &window, [&] { ran << "download"; }));
        EXPECT_TRUE(zWhenLinkFree(link, gone.get(), [&] { ran << "closed window"; }));
        gone.reset();
        platform::serveEventsFor(20);
        EXPECT_TRUE(ran.isEmpty());
    }
    platform::serveEventsFor(20);
    EXPECT_EQ(ran, QStringList{"download"});

    {
        LinkHold otherWindow(link);
        ScriptedDialogs dialogs;
        dialogs.expectMessage("The unit is busy with another window.  Try again in a moment.");
        EXPECT_FALSE(workspace::zWhenLinkFree(link, &window, [&] { ran << "refused"; }));
        EXPECT_FALSE(zWhenLinkFree(link, &window, [&] { ran << "refused without a word"; }));
    }
    platform::serveEventsFor(20);
    EXPECT_TRUE(zWhenLinkFree(link, &window, [&] { ran << "at once"; }));
    EXPECT_EQ(ran, (QStringList{"download", "at once"}));
}

TEST(FormatStamp, MonthDayAndHourMinuteWithoutRangeChecks)
{
    const std::pair<const char *, const char *> cases[] = {
        {"312,945", "03/12  09:45"}, {"1025,1530", "10/25  15:30"}, {"1231,5", "12/31  00:05"},
        {"945,1200", "09/45  12:00"}, {" 101 , 0", "01/01  00:00"}, {"", "00/00  00:00"},
    };
    for (const auto &[text, stamp] : cases) EXPECT_EQ(fFormatStamp(text), stamp) << text;
}
