/*
 * Checks that the waits in eventwait keep Qt events flowing: timers fire during a fixed wait, and
 * a conditional wait returns true once its predicate holds or a watched device gets data, or false
 * once its time runs out.
 */
#include "eventwait.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

TEST(EventWait, TimersRunInsideAWait)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    // A 10 ms timer over a 200 ms wait could tick about 20 times; only 5 are required, so a slow
    // machine still passes.
    serveEventsFor(200);
    EXPECT_GE(ticks, 5);
}

TEST(EventWait, ReturnsAsSoonAsTheConditionHolds)
{
    bool raised = false;
    QTimer::singleShot(30, [&] { raised = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(serveEventsUntil([&] { return raised; }, 5000));
    EXPECT_LT(elapsed.elapsed(), 2500);  // woken by the guard, not by the end of the wait
}

TEST(EventWait, DeviceDataWakesTheWait)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QTimer::singleShot(30, [&] {
        buffer.write("x");
        buffer.seek(0);
    });
    EXPECT_TRUE(serveEventsUntil([&] { return buffer.bytesAvailable() > 0; }, 5000, &buffer));
}

TEST(EventWait, GivesUpAfterItsTime)
{
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(serveEventsUntil([] { return false; }, 150));
    EXPECT_GE(elapsed.elapsed(), 150);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    serveEventsFor(0);  // a wait of 0 still serves pending events
    EXPECT_TRUE(ran);
}
