// The identity check and the port search against a scripted unit.

#include "link/unitid.h"
#include "linkfixture.h"
#include "scriptedline.h"

using namespace ComHandler;
using S = ScriptedLine;

TEST_F(LinkTest, IdentityIsTrimmedWhileThePanelShowsTheReplyAsReceived)
{
    ScriptedLine line(S::Delivery::Bytes);
    line.on("id", {S::bytes("  A12 \rEnter Command>")});
    ASSERT_TRUE(zOpenPort(line, "Com1:"));
    EXPECT_EQ(fCheckID(line), "ID   A12 ");
    EXPECT_EQ(gUnitID, "A12");
    EXPECT_TRUE(gLinkBusy);
}

TEST_F(LinkTest, NoReplyOrAWrongEchoIsNoConnection)
{
    struct Case {
        const char *name;
        bool raw;
        QList<S::Step> answer;
    };
    const Case cases[] = {
        {"silent", true, {}},
        {"wrong echo", true, {S::bytes("ix\rA12\r")}},
        {"echo without identity", false, {}},
    };
    for (const Case &c : cases) {
        ScriptedLine line;
        if (c.raw)
            line.onRaw("id", c.answer);
        else
            line.on("id", c.answer);
        gPortOpen = false;
        ASSERT_TRUE(zOpenPort(line, "Com1:"));
        gUnitID = "OLD";
        EXPECT_EQ(fCheckID(line), "No Connection") << c.name;
        EXPECT_EQ(gUnitID, QString()) << c.name;
    }
}

TEST_F(LinkTest, ClearOutSendsABareReturnAndDiscardsWhatCameBack)
{
    ScriptedLine line;
    line.onRaw("", {S::bytes("\rEnter Command>")});
    ASSERT_TRUE(zOpenPort(line, "Com1:"));
    zClearOut(line);
    EXPECT_EQ(line.written, "\r");
    EXPECT_EQ(line.bytesAvailable(), 0);
    EXPECT_EQ(line.clears, 1);
}

TEST_F(LinkTest, SearchTriesEachPortInTurnUntilAUnitAnswers)
{
    ScriptedLine line;
    line.setPorts({1, 2, 3, 5});  // 4 does not exist; the unit hangs on 5
    line.setUnitPort(5);
    line.on("id", {S::bytes("B7\r")});
    EXPECT_EQ(fSearchPort(line), 5);
    EXPECT_EQ(line.openAttempts, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(line.commands, (QStringList{"", "id", "", "id", "", "id", "", "id"}));
    EXPECT_EQ(line.lineSettings, "9600");
    EXPECT_TRUE(gPortOpen);
    EXPECT_TRUE(line.isOpen());
}

TEST_F(LinkTest, SearchWithoutAUnitTriesAllNinePorts)
{
    ScriptedLine line;
    line.setPorts({2, 9});
    EXPECT_EQ(fSearchPort(line), 0);
    EXPECT_EQ(line.openAttempts, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(line.opened, (QList<int>{2, 9}));
    EXPECT_TRUE(gPortOpen);  // the last port that opened stays open
}
