/*
 * Tests the simulated serial line that puts a unit model behind the serial-line interface. collect
 * drains the line from inside the event loop until a stop condition holds or a time limit passes.
 * prompted tells when a reply has ended with the unit's prompt. The tests cover opening only on
 * the configured ports, replies delivered by the event loop rather than inside write, pacing at
 * 9600 baud, a pause followed by a disconnect, and a capture stream ended by q.
 */
#include "eventwait.h"
#include "exchange.h"
#include "simulatedline.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace sim;

namespace {

// Collects what the line delivers until `done` holds or the time is up.
QByteArray collect(SimulatedLine &line, const std::function<bool(const QByteArray &)> &done, int ms)
{
    QByteArray got;
    // The condition runs as events are served; each run reads everything available before asking
    // done, so a reply can be checked as it grows.
    platform::serveEventsUntil(
        [&] {
            got += line.read(line.bytesAvailable());
            return done(got);
        },
        ms, &line);
    return got;
}

bool prompted(const QByteArray &bytes)
{
    return bytes.endsWith(kPrompt);
}

}  // namespace

TEST(SimulatedLine, OpensOnlyOnThePortsItAnswersOn)
{
    SimulatedLine line(testSettings());
    // Only port 3 answers; the loop stops once port 3 is open, so ports 4 to 9 are never tried.
    line.answerOn({3});
    for (int n = 1; n <= 9; ++n) {
        QString problem;
        const bool opened = line.open(n, QStringLiteral("9600"), &problem);
        EXPECT_EQ(opened, n == 3) << n;
        if (!opened) {
            // A refused open names the port as Com followed by its number, for example Com2, and
            // leaves the line closed.
            EXPECT_TRUE(problem.contains(QStringLiteral("Com%1").arg(n))) << problem.toStdString();
            EXPECT_FALSE(line.isOpen());
        }
        if (n == 3) break;
    }
    EXPECT_EQ(line.port(), 3);
}

TEST(SimulatedLine, AnswersFromTheEventLoopNotInsideWrite)
{
    SimulatedLine line(testSettings());
    ASSERT_TRUE(line.open(1, QString(), nullptr));
    int wakes = 0;
    QObject::connect(&line, &platform::SerialLine::readyRead, [&] { ++wakes; });
    ASSERT_TRUE(line.write("id\r"));
    // write only queues the command: nothing is readable and readyRead has not fired until the
    // event loop runs.
    EXPECT_EQ(line.bytesAvailable(), 0);
    EXPECT_EQ(wakes, 0);
    const QByteArray reply = collect(line, prompted, 2000);
    EXPECT_EQ(reply, "id\r" + testSettings().identity.toLatin1() + "\r" + kPrompt);
    EXPECT_GT(wakes, 0);

    ASSERT_TRUE(line.write("rc\r"));
    platform::serveEventsUntil([&] { return line.bytesAvailable() > 0; }, 2000, &line);
    // clearInput discards whatever part of the rc reply has arrived, while the line still records
    // both commands in the order they were sent.
    line.clearInput();
    EXPECT_EQ(line.bytesAvailable(), 0);
    EXPECT_EQ(line.commands(), (QStringList{"id", "rc"}));
    EXPECT_EQ(line.commandCount("rc"), 1);

    line.close();
    // Once the line is closed, write refuses the bytes.
    EXPECT_FALSE(line.write("id\r"));
}

TEST(SimulatedLine, PacedAtNineThousandSixHundredBaud)
{
    SimulatedLine line(testSettings(), Pacing::Baud9600);
    ASSERT_TRUE(line.open(1, QString(), nullptr));
    int wakes = 0;
    QObject::connect(&line, &platform::SerialLine::readyRead, [&] { ++wakes; });
    QElapsedTimer clock;
    clock.start();
    line.write("cp\r");
    const QByteArray reply = collect(line, prompted, 5000);
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(prompted(reply));
    // Never faster than the line: 10 bits a character at 9600 baud.
    EXPECT_GE(elapsed, reply.size() * 1000 / 960 - 5);
    // More than 20 readyRead signals shows that the reply arrives a few characters at a time, not
    // all at once.
    EXPECT_GT(wakes, 20);
}

TEST(SimulatedLine, PauseThenDisconnect)
{
    SimulatedLine line(testSettings());
    line.faults().pauseOn = 1;
    line.faults().pauseMs = 300;
    line.faults().disconnectOn = 2;
    ASSERT_TRUE(line.open(1, QString(), nullptr));

    QElapsedTimer clock;
    clock.start();
    line.write("id\r");
    // The pause falls inside the first reply line, so the first four bytes arrive before it; at
    // least 250 ms must then pass before the prompt, against a 300 ms pause.
    const QByteArray first = collect(line, [](const QByteArray &b) { return b.size() >= 4; }, 2000);
    const qint64 firstAt = clock.elapsed();
    const QByteArray rest = collect(line, prompted, 2000);
    EXPECT_GE(clock.elapsed() - firstAt, 250);
    EXPECT_EQ(first + rest, "id\r" + testSettings().identity.toLatin1() + "\r" + kPrompt);

    bool lost = false;
    QObject::connect(&line, &platform::SerialLine::failed, [&] { lost = true; });
    line.write("cp\r");
    // The second command disconnects partway through its reply: failed fires, the line closes and
    // no partial reply is left to read.
    platform::serveEventsUntil([&] { return lost; }, 2000, &line);
    EXPECT_TRUE(lost);
    EXPECT_FALSE(line.isOpen());
    EXPECT_EQ(line.bytesAvailable(), 0);
    // Plugged in again, it answers.
    ASSERT_TRUE(line.open(1, QString(), nullptr));
    line.write("id\r");
    EXPECT_TRUE(prompted(collect(line, prompted, 2000)));
}

TEST(SimulatedLine, CaptureStreamsUntilQ)
{
    SimulatedLine line(testSettings());
    ASSERT_TRUE(line.open(1, QString(), nullptr));
    line.write("os\r");
    // Waits for the 3-byte echo plus twelve 12-byte frames.
    const QByteArray frames = collect(line, [](const QByteArray &b) { return b.size() >= 3 + 12 * 12; }, 2000);
    EXPECT_TRUE(frames.startsWith("os\r"));
    EXPECT_TRUE(line.unit().capturing());
    // q ends the capture on its own, with no carriage return.
    line.write("q");
    const QByteArray tail = collect(line, prompted, 2000);
    EXPECT_TRUE(prompted(tail));
    EXPECT_FALSE(line.unit().capturing());
    // After another 100 ms of events nothing more has arrived, so the stream has stopped.
    platform::serveEventsFor(100);
    EXPECT_EQ(line.bytesAvailable(), 0);
}
