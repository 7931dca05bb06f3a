// The identity check and the port search against a scripted unit.

#include "link/unitid.h"
#include "linkfixture.h"
#include "scriptedline.h"

using namespace ComHandler;
using S = ScriptedLine;

TEST_F(LinkTest, IdentityIsTrimmedWhileThePanelShowsTheReplyAsReceived)
{
    ScriptedLine line(S::Delivery::Bytes);
    ComHandler::Link link(line);
    line.on("id", {S::bytes("  A12 \rEnter Command>")});
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    // fCheckID returns "ID " and the reply as it came up to the carriage return, leading and
    // trailing spaces kept; only unitId is trimmed.
    EXPECT_EQ(fCheckID(link), "ID   A12 ");
    EXPECT_EQ(link.unitId, "A12");
    EXPECT_TRUE(link.busy);
}

TEST_F(LinkTest, NoReplyOrAWrongEchoIsNoConnection)
{
    struct Case {
        const char *name;
        bool raw;
        QList<S::Step> answer;
    };
    // A silent line, a reply echoing "ix" for "id", and an echo with nothing after it must all
    // fail the same way.
    const Case cases[] = {
        {"silent", true, {}},
        {"wrong echo", true, {S::bytes("ix\rA12\r")}},
        {"echo without identity", false, {}},
    };
    for (const Case &c : cases) {
        ScriptedLine line;
        ComHandler::Link link(line);
        if (c.raw)
            line.onRaw("id", c.answer);
        else
            line.on("id", c.answer);
        ASSERT_TRUE(zOpenPort(link, "Com1:"));
        // A stale id left from an earlier unit must be cleared when the check fails.
        link.unitId = "OLD";
        EXPECT_EQ(fCheckID(link), "No Connection") << c.name;
        EXPECT_EQ(link.unitId, QString()) << c.name;
    }
}

TEST_F(LinkTest, ClearOutSendsABareReturnAndDiscardsWhatCameBack)
{
    ScriptedLine line;
    ComHandler::Link link(line);
    line.onRaw("", {S::bytes("\rEnter Command>")});
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    zClearOut(link);
    // Only a bare carriage return is written, and the prompt it drew is read away and the line
    // cleared once.
    EXPECT_EQ(line.written, "\r");
    EXPECT_EQ(line.bytesAvailable(), 0);
    EXPECT_EQ(line.clears, 1);
}

TEST_F(LinkTest, SearchTriesEachPortInTurnUntilAUnitAnswers)
{
    ScriptedLine line;
    ComHandler::Link link(line);
    line.setPorts({1, 2, 3, 5});  // 4 does not exist; the unit hangs on 5
    line.setUnitPort(5);
    line.on("id", {S::bytes("B7\r")});
    EXPECT_EQ(fSearchPort(link), 5);
    // Port 4 fails to open, so it gets no commands: each of the four ports that open is sent a
    // bare return and then "id", and the search stops at 5.
    EXPECT_EQ(line.openAttempts, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(line.commands, (QStringList{"", "id", "", "id", "", "id", "", "id"}));
    EXPECT_EQ(line.lineSettings, "9600");
    EXPECT_TRUE(link.portOpen);
    EXPECT_TRUE(line.isOpen());
}

TEST_F(LinkTest, SearchWithoutAUnitTriesAllNinePorts)
{
    ScriptedLine line;
    ComHandler::Link link(line);
    line.setPorts({2, 9});
    EXPECT_EQ(fSearchPort(link), 0);
    // All nine ports are tried and 0 is returned when none answered, while only ports 2 and 9
    // actually opened.
    EXPECT_EQ(line.openAttempts, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(line.opened, (QList<int>{2, 9}));
    EXPECT_TRUE(link.portOpen);  // the last port that opened stays open
}
