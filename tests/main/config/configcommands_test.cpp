// The commands that send the configuration window's groups.

#include "config/configcommands.h"

#include <gtest/gtest.h>

using namespace config;

// The command builders are checked against the exact text each puts on the link, including the
// edge cases where typed text is cleaned or kept as typed.
TEST(ConfigCommands, EachGroupsCommandText)
{
    // Each command is built once, when the table is made, then compared as a QString with a C
    // string, so blanks and signs must match character for character.
    const struct {
        QString command;
        const char *expected;
    } cases[] = {
        {fRecordCommand(0, "1 Minute", true), "rp 0,1,3"},
        {fRecordCommand(2, "15 Minute", false), "rp 2,15,0"},
        {fVoltageCommand(2, 1), "vc 2,1"},
        {fVoltageCommand(0, 0), "vc 0,0"},
        {fCurrentCommand(3, "2000", "0", true), "cc 3,20,0"},
        {fCurrentCommand(3, "2050", "0", true), "cc 3,20,0"},  // whole part, after the division
        {fCurrentCommand(5, "1000.75", "-2.5", false), "cc 5,1000,-2.5"},
        {fCurrentCommand(5, "abc", "0", false), "cc 5,0,0"},  // no number: 0
        {fCurrentCommand(1, "100", " 3 deg", false), "cc 1,100, 3 deg"},  // the offset exactly as typed
        {fNoteCommand("Feeder 3"), "nt Feeder 3"},
        {fNoteCommand(""), "nt "},
        {fIdentityCommand("  A12 "), "id A12"},
    };
    for (const auto &c : cases) EXPECT_EQ(c.command, c.expected);
}

TEST(ConfigCommands, NoteKeepsItsFirstFortyEightCharacters)
{
    // Exactly 48 characters, as asserted below, so the two checks sit on either side of the limit:
    // a longer note is cut back to these, and one of this length goes whole.
    const QString first48 = "Transformer T4 north side, panel B, breaker 17 -";
    ASSERT_EQ(first48.size(), 48);
    EXPECT_EQ(fNoteCommand(first48 + " lost"), "nt " + first48);
    EXPECT_EQ(fNoteCommand(first48), "nt " + first48);
}
