// Command exchanges against a scripted unit: every reply is played whole, in
// random chunks and one byte at a time, and must read the same.

#include "linkfixture.h"
#include "offsetclock.h"
#include "scripteddialogs.h"
#include "scriptedline.h"
#include "workspace/linkmessages.h"

#include "eventwait.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace ComHandler;
using S = ScriptedLine;

namespace {

// One row of the fQuery table: `count` is how many lines are asked for, `expected` what fQuery
// must return, `lines` what it must fill in. `ended` is the flag it must report.
struct QueryCase {
    const char *name;
    QByteArray command;
    int count;
    QList<S::Step> answer;  // after the echo; nullopt echo handled by `raw`
    bool raw;               // the answer carries its own (wrong) echo
    int expected;
    QStringList lines;
    bool ended;  // as the unit ends a reply: all lines asked for, or its prompt
};

const QList<QueryCase> &queryCases()
{
    // Static, so the list outlives the ValuesIn instantiation. The "\xE9" "3" split stops the hex
    // escape from swallowing the 3. Example: "\n  A1\t2\xE9" "3 \r" reads as "  A123 ", because
    // the line feed, tab and 0xE9 go while the spaces stay. The 200 ms pauses stay under the 0.3 s
    // time-out, but the 600 ms one does not, so only "first" is read.
    static const QList<QueryCase> cases = {
        {"FiltersLineFeedsTabsAndHighCharacters", "id", 1, {S::bytes("\n  A1\t2\xE9" "3 \r")}, false, 1, {"  A123 "}, true},
        {"EmptyLinesAreNotCounted", "id", 1, {S::bytes("\r\r"), S::bytes("X\r")}, false, 1, {"X"}, true},
        {"AllLinesWanted", "rc", 3, {S::bytes("1\r2\r3\rEnter Command>")}, false, 3, {"1", "2", "3"}, true},
        {"ShortReplyEndsInSilence", "mt", 12, {S::bytes("120.1\r-87.5\rEnter Command>")}, false, 2,
         {"120.1", "-87.5"}, true},
        {"SlowButSteadyReplyIsReadToTheEnd", "id",  1,
         {S::bytes("A"), S::pause(200), S::bytes("1"), S::pause(200), S::bytes("2\r")}, false, 1, {"A12"}, true},
        {"PauseLongerThanTheTimeOutEndsTheReply", "rc", 2,
         {S::bytes("first\r"), S::pause(600), S::bytes("second\r")}, false, 1, {"first"}, false},
        {"WrongEchoEndsAtOnce", "id", 1, {S::bytes("iD\rA12\r")}, true, 0, {}, false},
        {"EchoWithoutReplyCountsNothing", "id", 1, {}, false, 0, {}, false},
        {"DeviceFailureEndsTheRead", "rc", 2, {S::bytes("7\r3"), S::pause(50), S::fail()}, false, 1, {"7"}, false},
    };
    return cases;
}

// gtest prints the case by its name instead of dumping the struct's bytes.
void PrintTo(const QueryCase &c, std::ostream *os) { *os << c.name; }

// Each test gets a fresh link fixture plus one (case, delivery) pair.
class Query : public LinkTest,
              public ::testing::WithParamInterface<std::tuple<QueryCase, ScriptedLine::Delivery>> {};

TEST_P(Query, ReadsTheSameWhateverTheDelivery)
{
    const auto &[c, delivery] = GetParam();
    ScriptedLine line(delivery, 7);
    ComHandler::Link link(line);
    // With `raw` the scripted answer is the whole reply, its own echo included, as the "iD" echo
    // in WrongEchoEndsAtOnce shows.
    if (c.raw)
        line.onRaw(c.command, c.answer);
    else
        line.on(c.command, c.answer);
    ASSERT_TRUE(zOpenPort(link, "Com1:"));

    QStringList lines;
    // Starts as the opposite of the expected value, so the check below passes only if fQuery
    // writes the flag.
    bool ended = !c.ended;
    EXPECT_EQ(fQuery(link, QString::fromLatin1(c.command), c.count, lines, nullptr, &ended), c.expected);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(ended, c.ended);
    EXPECT_TRUE(link.busy);  // the owner of the exchange lowers it
    // Whatever the reply, the command must have gone out exactly once, ended by a carriage return.
    EXPECT_EQ(line.written, c.command + '\r');
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<QueryCase, ScriptedLine::Delivery>> &info)
{
    // Indexed by the Delivery value cast to int, so the names must stay in the enum's order.
    static const char *deliveries[] = {"Whole", "Chunks", "Bytes"};
    // Gives names such as "AllLinesWanted_Bytes". gtest allows only letters, digits and
    // underscores here, so case names must keep to those.
    return std::string(std::get<0>(info.param).name) + "_" + deliveries[int(std::get<1>(info.param))];
}

// Nine cases times three deliveries gives 27 tests.
INSTANTIATE_TEST_SUITE_P(Link, Query,
                         ::testing::Combine(::testing::ValuesIn(queryCases()),
                                            ::testing::Values(S::Delivery::Whole, S::Delivery::Chunks,
                                                              S::Delivery::Bytes)),
                         caseName);

}  // namespace

TEST_F(LinkTest, WrongEchoLeavesTheReplyUnread)
{
    ScriptedLine line;
    ComHandler::Link link(line);
    line.onRaw("id", {S::bytes("xx\rA12\r")});
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    // The scripted echo "xx" does not match "id", so the send fails.
    EXPECT_FALSE(fSendCommand(link, "id"));
    // Lets the scripted bytes arrive; read(100) then shows the reply after the echo still waiting
    // in the line, untouched by fSendCommand.
    platform::serveEventsFor(20);
    EXPECT_EQ(line.read(100), "A12\r");
}

TEST_F(LinkTest, ReadLineOnAClosedPortGivesAnEmptyTimedOutLineAtOnce)
{
    ScriptedLine line;
    ComHandler::Link link(line);
    int timedOut = 0;
    // The port was never opened, so the call gives an empty string and a time-out flag without
    // waiting the 2 seconds.
    EXPECT_EQ(fReadLine(link, 2.0f, timedOut), QString());
    EXPECT_EQ(timedOut, 1);
}

TEST_F(LinkTest, SilenceGivesTheTimeOutMarker)
{
    ScriptedLine line;
    ComHandler::Link link(line);
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    // No carriage return follows, so the part line never completes. Silence ends the read with the
    // marker instead of this text.
    line.feed({S::bytes("half a li")});
    int timedOut = 0;
    const QString read = fReadLine(link, kShortTimeout, timedOut);
    EXPECT_EQ(read, QString(QChar(255)));
    EXPECT_EQ(read, timeOutMarker());
    EXPECT_EQ(timedOut, 1);
}

TEST_F(LinkTest, SilenceAcrossMidnightIsCountedFromMidnight)
{
    // Without the restart the time of day would lie a day behind the start
    // and the read would never time out.
    OffsetClock clock(0, 86400.0 - 0.1);
    ScriptedLine line;
    ComHandler::Link link(line);
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    int timedOut = 0;
    EXPECT_EQ(fReadLine(link, kShortTimeout, timedOut), timeOutMarker());
    EXPECT_EQ(timedOut, 1);
}

TEST_F(LinkTest, WaitEndsWhenTheMillisecondCounterWraps)
{
    // The millisecond counter starts 30 below the int32 maximum and wraps within about 30 ms. The
    // 10 s wait must end well under 5 s.
    OffsetClock clock(std::numeric_limits<std::int32_t>::max() - 30, 0.0);
    QElapsedTimer elapsed;
    elapsed.start();
    zWait(10000);
    EXPECT_LT(elapsed.elapsed(), 5000);
}

TEST_F(LinkTest, WaitServesEventsEvenForZero)
{
    bool ran = false;
    // A zero timer only fires if zWait serves the event loop even when asked to wait for nothing.
    QTimer::singleShot(0, [&] { ran = true; });
    zWait(0);
    EXPECT_TRUE(ran);
}

TEST_F(LinkTest, RealPaceAndTimeOut)
{
    // The unit's own values: one character per 100 ms, 2 seconds of silence.
    useRealTiming();
    ScriptedLine line;
    ComHandler::Link link(line);
    line.on("rc", {S::bytes("1"), S::pause(1500), S::bytes("5\r")});
    ASSERT_TRUE(zOpenPort(link, "Com1:"));

    QStringList lines;
    QElapsedTimer elapsed;
    elapsed.start();
    // "1", the 1.5 s pause and "5\r" join into "15". The second line never comes, so the 2 s
    // silence ends the read with a count of 1.
    EXPECT_EQ(fQuery(link, "rc", 2, lines), 1);  // a 1.5 s pause is not silence; the missing line is
    EXPECT_EQ(lines, QStringList{"15"});
    EXPECT_GE(elapsed.elapsed(), 100 + 200 + 1500 + 2000);  // the last pace overlaps the pause
    // "rc\r" goes out one character at a time, three writes paced about 100 ms apart. 99 allows
    // for millisecond rounding.
    ASSERT_EQ(line.writtenAtMs.size(), 3);
    for (int i = 1; i < 3; ++i) EXPECT_GE(line.writtenAtMs[i] - line.writtenAtMs[i - 1], 99) << i;

    ScriptedLine silent;
    ComHandler::Link silentLink(silent);
    ASSERT_TRUE(zOpenPort(silentLink, "Com1:"));
    elapsed.restart();
    // No echo ever comes, so the send fails only after the full silence time-out.
    EXPECT_FALSE(fSendCommand(silentLink, "id"));
    EXPECT_GE(elapsed.elapsed(), 100 + 300 + 2000);
}

TEST_F(LinkTest, SendingNeedsAnOpenPortAndTurnsOtherCharactersIntoQuestionMarks)
{
    ScriptedLine line;
    ComHandler::Link link(line);
    // The port is closed, so nothing reaches the line.
    zSendReturn(link, "id");
    EXPECT_TRUE(line.written.isEmpty());
    ASSERT_TRUE(line.open(1, {}, nullptr));  // open on the port itself, not through zOpenPort
    // Text goes out as Latin-1: é stays as 0xE9, while € has no Latin-1 code and becomes '?'. The
    // empty zSendReturn adds only '\r'.
    zSendText(link, QString::fromUtf8("nt Caf\u00e9 \u20ac"));
    zSendReturn(link, "");
    EXPECT_EQ(line.written, QByteArray("nt Caf\xE9 ?\r"));
}

TEST_F(LinkTest, CaptureKeepsEveryByteUntilStopThenSendsQ)
{
    ScriptedLine line(S::Delivery::Chunks, 3);
    ComHandler::Link link(line);
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    // The explicit length of 11 keeps the bytes after the first NUL. The "\x7F" "abc" split stops
    // a, b and c being read as hex digits.
    const QByteArray frames("\x00\x01\xFF\r\n\x7F" "abc\x80\x00", 11);
    // The capture must keep reading across the 30 ms gap between the two parts.
    line.feed({S::bytes(frames.left(5)), S::pause(30), S::bytes(frames.mid(5))});
    link.stopCapture = true;  // a stale flag from an earlier capture does not end this one
    // The stop comes from a timer, so zCaptureUntilStop must serve events while it captures.
    QTimer::singleShot(150, [&link] { link.stopCapture = true; });
    QByteArray captured;
    zCaptureUntilStop(link, captured);
    EXPECT_EQ(captured, frames);
    // Stopping writes a single 'q' with no carriage return.
    EXPECT_EQ(line.written, "q");
}

TEST_F(LinkTest, CommErrorTellsTheUserFlushesAndFreesTheLink)
{
    ScriptedLine line;
    ComHandler::Link link(line);
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    line.feed({S::bytes("garbage")});
    // Lets the garbage arrive unread, so the test can show zCommError flushes it.
    platform::serveEventsFor(10);
    // Marks the link as held, as if an exchange were under way.
    link.busy = true;
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Communications Error");
    workspace::zCommError(nullptr, link);
    EXPECT_FALSE(link.busy);
    EXPECT_EQ(line.bytesAvailable(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].buttons, dialogs::Buttons::Ok);
    EXPECT_TRUE(dialogs.messages()[0].title.isEmpty());
}
