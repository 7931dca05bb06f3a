// The min/max and interruption tables: which lines are damaged, and the two
// readings of each table against a scripted unit.

#include "download/replytables.h"

#include "linkfixture.h"
#include "scriptedline.h"

#include <gtest/gtest.h>

using namespace download;
using S = ScriptedLine;

namespace {

// Appended after every scripted table reply; the "first cut off" case sends the table without it
// and gets CutOff.
const QByteArray kPrompt = "Enter Command: ";

}  // namespace

TEST(ReplyTables, ALineIsItsCountOfNumbersWithADateAndTimeThatCanBe)
{
    const struct {
        const char *line;
        // Held by reference, so a shape is told apart by identity, not value.
        const TableShape &shape;
        bool whole;
    } cases[] = {
        {"2037,26,12,10,10,4,0", kMinMaxTable, true},
        {"20377,26,12,10,10,4,0", kMinMaxTable, true},  // only a second reading shows this one
        {"2037,26,12,10,44,4,0", kMinMaxTable, false},  // an hour of 44
        {"2037,26,12,111,10,4,0", kMinMaxTable, false}, // a day of 111
        {"2037,26,13,10,10,4,0", kMinMaxTable, false},
        {"2037,26,2,29,10,4,0", kMinMaxTable, false},   // 2026 is no leap year
        {"2037,24,2,29,10,4,0", kMinMaxTable, true},
        {"2037,26,12,10,23,60,0", kMinMaxTable, false},
        {"2037,26,12,10,23,59,60", kMinMaxTable, false},
        {"2037,100,12,10,10,4,0", kMinMaxTable, false},
        {"2037,26,12,10,10.5,4,0", kMinMaxTable, false},
        {"2037,26,12,10,10,4", kMinMaxTable, false},
        {"2037,26,12,10,10,4,0,0", kMinMaxTable, false},
        {"2037,26,12,,10,4,0", kMinMaxTable, false},
        {"2037,26,1x,10,10,4,0", kMinMaxTable, false},
        {"27,13,11,39,49,36,1003,26,12,10,17,3,11", kInterruptionTable, true},
        {"0,0,0,0,0,0,-982,26,12,12,3,47,30", kInterruptionTable, true},
        {"0,0,0,0,0,0,-982,26,12,32,3,47,30", kInterruptionTable, false},
        {"0,0,0,0,0,0,-982,26,12,12,3,47", kInterruptionTable, false},
    };
    for (const auto &c : cases) {
        const QStringList lines = {"2037,26,12,10,10,4,0", c.line};
        const QStringList table = {"27,13,11,39,49,36,1003,26,12,10,17,3,11", c.line};
        // The first line is picked by comparing the shape's address with kMinMaxTable's, so only
        // that object selects the min/max lines; 2 is how many lines are checked.
        const auto damaged = fDamagedTableLine(&c.shape == &kMinMaxTable ? lines : table, 2, c.shape);
        // Damaged lines are numbered from one: the second line is 2, and a whole table yields no
        // number.
        EXPECT_EQ(damaged, c.whole ? std::nullopt : std::optional<int>(2)) << c.line;
    }
}

namespace {

// The scripted line is declared before the link because members are built in declaration order and
// the link is constructed on it.
class TableReadings : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // A port that fails to open stops the test here, before any command is sent.
        ASSERT_TRUE(ComHandler::zOpenPort(link, "Com1:"));
    }
    ScriptedLine line;
    ComHandler::Link link{line};
};

// Two min/max lines, each ended by a carriage return, with no prompt; cases add one only where the
// reply should end normally.
const QByteArray kTable = "2037,26,12,10,10,4,0\r1216,26,12,12,0,4,0\r";

}  // namespace

// The single "on" rule answers every "mm" alike, so both readings agree; two "mm" commands show
// the table is always read twice before it is taken.
TEST_F(TableReadings, ATableIsTakenWhenTwoReadingsAgree)
{
    line.on("mm", {S::bytes(kTable + kPrompt)});
    const TableReading r = fReadTable(link, "mm", kMinMaxTable);
    EXPECT_EQ(r.outcome, TableReading::Outcome::Whole);
    EXPECT_EQ(r.count, 2);
    // Only the first count lines are compared.
    EXPECT_EQ(r.lines.mid(0, r.count), (QStringList{"2037,26,12,10,10,4,0", "1216,26,12,12,0,4,0"}));
    EXPECT_EQ(line.commands.count("mm"), 2);
}

// The line field is the line at fault (0 where none is named). A first reading that is damaged or
// cut off is not asked again, so asked stays 1. The "Differed" cases show a doubled digit, a lost
// digit or a missing line each count as a difference.
TEST_F(TableReadings, ReadingsThatDifferOrCannotBeUsedAreNotTaken)
{
    using Outcome = TableReading::Outcome;
    const struct {
        const char *what;
        QList<S::Step> first, second;
        Outcome outcome;
        int line, count, asked;
    } cases[] = {
        {"a digit doubled in the second",
         {S::bytes(kTable + kPrompt)},
         {S::bytes("2037,26,12,10,10,4,0\r12116,26,12,12,0,4,0\r" + kPrompt)},
         Outcome::Differed, 2, 2, 2},
        {"a digit lost in the first",
         {S::bytes("2037,26,12,10,10,4,0\r126,26,12,12,0,4,0\r" + kPrompt)},
         {S::bytes(kTable + kPrompt)},
         Outcome::Differed, 2, 2, 2},
        {"a line fewer in the second",
         {S::bytes(kTable + kPrompt)},
         {S::bytes("2037,26,12,10,10,4,0\r" + kPrompt)},
         Outcome::Differed, 2, 2, 2},
        {"an hour of 44 in the first", {S::bytes("2037,26,12,10,44,4,0\r" + kPrompt)}, {}, Outcome::Damaged, 1, 1, 1},
        {"the first cut off", {S::bytes(kTable)}, {}, Outcome::CutOff, 0, 2, 1},
        {"a wrong echo the second time", {S::bytes(kTable + kPrompt)}, {}, Outcome::Unanswered, 0, 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so asked counts only this case's commands.
        line.commands.clear();
        line.once("mm", c.first);
        // Any "mm" past the queued replies gets "xx", which is not the command's echo; the last
        // case relies on this for its Unanswered outcome.
        line.onRaw("mm", {S::bytes("xx\r")});
        // Queued only where the case has a second reading of its own.
        if (!c.second.isEmpty()) line.once("mm", c.second);
        const TableReading r = fReadTable(link, "mm", kMinMaxTable);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(line.commands.count("mm"), c.asked);
    }
}
