// Each injected fault does what it says, and only that: a unit with the
// fault is compared with the same unit without it.

#include "exchange.h"

#include <gtest/gtest.h>

using namespace sim;

namespace {

QByteArray send(UnitModel &unit, const char *command)
{
    // Appends the carriage return that ends a command line, then joins the output's pieces into
    // one byte string, so any pause between them is dropped.
    return unit.receive(QByteArray(command) + '\r').bytes();
}

// What the line reader keeps: carriage returns and the codes 32 to 127.
QByteArray printable(const QByteArray &bytes)
{
    QByteArray kept;
    for (char c : bytes)
        if (c == '\r' || (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 127)) kept += c;
    return kept;
}

}  // namespace

TEST(Faults, SilenceAfterNCommands)
{
    UnitModel unit(testSettings());
    // With silentAfter at 2 the first two commands are answered, and every later one, even a bare
    // carriage return, produces no bytes at all.
    unit.faults().silentAfter = 2;
    EXPECT_FALSE(send(unit, "id").isEmpty());
    EXPECT_FALSE(send(unit, "rc").isEmpty());
    EXPECT_EQ(send(unit, "id"), "");
    EXPECT_EQ(unit.receive("\r").bytes(), "");
    // The second id got no reply, yet the count is 2.
    EXPECT_EQ(unit.commandCount("id"), 2);  // still counted
}

TEST(Faults, WrongEchoOnOneCommand)
{
    UnitModel unit(testSettings());
    // Commands count from 1: only the second id gets a wrong echo, which still has the right
    // length and its one reply line, and the third id is normal again.
    unit.faults().wrongEchoOn = 2;
    EXPECT_EQ(splitAnswer(send(unit, "id")).echo, "id");
    const Answer wrong = splitAnswer(send(unit, "id"));
    EXPECT_NE(wrong.echo, "id");
    EXPECT_EQ(wrong.echo.size(), 2);
    EXPECT_EQ(wrong.lines.size(), 1);
    EXPECT_EQ(splitAnswer(send(unit, "id")).echo, "id");
}

TEST(Faults, DroppedDuplicatedAndNoiseCharacters)
{
    UnitModel clean(testSettings());
    const QByteArray expected = send(clean, "rc");

    UnitModel dropping(testSettings());
    dropping.faults().dropEvery = 5;
    const QByteArray dropped = send(dropping, "rc");
    // Dropping every fifth character removes size/5 of them with integer division; a 43-byte
    // reply, for example, loses 8.
    EXPECT_EQ(dropped.size(), expected.size() - expected.size() / 5);

    UnitModel doubling(testSettings());
    doubling.faults().duplicateEvery = 5;
    const QByteArray doubled = send(doubling, "rc");
    EXPECT_EQ(doubled.size(), expected.size() + expected.size() / 5);

    // Noise is what the reader drops: above 127, line feeds, tabs. Once it is
    // dropped the reply is the clean one.
    UnitModel noisy(testSettings());
    noisy.faults().noiseEvery = 3;
    const QByteArray withNoise = send(noisy, "rc");
    // Noise goes in after every third character, so size/3 bytes are added.
    EXPECT_EQ(withNoise.size(), expected.size() + expected.size() / 3);
    EXPECT_TRUE(withNoise.contains('\n'));
    EXPECT_TRUE(withNoise.contains('\t'));
    EXPECT_TRUE(withNoise.contains('\xB0'));
    EXPECT_EQ(printable(withNoise), expected);
}

TEST(Faults, LongLineCarriesTwoRecords)
{
    UnitModel clean(testSettings());
    UnitModel faulty(testSettings());
    faulty.faults().longLine = true;
    const Answer a = splitAnswer(send(clean, "hi 1"));
    const Answer b = splitAnswer(send(faulty, "hi 1"));
    ASSERT_EQ(b.lines.size(), a.lines.size() - 1);
    EXPECT_EQ(b.lines[1], a.lines[1] + a.lines[2]);
    EXPECT_GT(b.lines[1].size(), 102);
    EXPECT_EQ(b.lines.mid(2), a.lines.mid(3));
}

TEST(Faults, PauseInTheFirstReplyLine)
{
    UnitModel clean(testSettings());
    const QByteArray expected = send(clean, "nt");
    for (int ms : {1500, 2500}) {
        UnitModel faulty(testSettings());
        faulty.faults().pauseOn = 2;
        faulty.faults().pauseMs = ms;
        // pauseOn counts commands from 1, so the first command, id, ends its last piece with no
        // pause and the second, nt, is split into two pieces.
        EXPECT_EQ(faulty.receive("id\r").pieces.back().pauseMs, 0);
        const Output out = faulty.receive("nt\r");
        ASSERT_EQ(out.pieces.size(), 2u);
        EXPECT_EQ(out.pieces[0].pauseMs, ms);
        // The pause falls after the echo, inside the note line.
        EXPECT_EQ(out.pieces[0].bytes, "nt\rMain serv");
        EXPECT_EQ(out.bytes(), expected);
    }
}

TEST(Faults, DisconnectHalfWayThroughAReply)
{
    UnitModel clean(testSettings());
    const QByteArray expected = send(clean, "cp");
    UnitModel faulty(testSettings());
    faulty.faults().disconnectOn = 1;
    const Output out = faulty.receive("cp\r");
    // The connection drops partway through: what was sent is a prefix of the clean reply, between
    // one and two thirds of its length.
    EXPECT_TRUE(out.hangsUp());
    EXPECT_TRUE(expected.startsWith(out.bytes()));
    EXPECT_GT(out.bytes().size(), expected.size() / 3);
    EXPECT_LT(out.bytes().size(), expected.size() * 2 / 3);
}
