// One running copy per key: a later start brings the running copy's window
// to the front, a copy on another key runs beside it, and a copy that ended
// leaves the way free.

#include "singleinstance.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using platform::SingleInstance;

TEST(SingleInstance, ALaterStartBringsTheRunningCopyForward)
{
    QWidget window;
    window.setWindowTitle("Running copy");
    window.showMinimized();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    SingleInstance running("ZzCopies", "settings A");
    ASSERT_EQ(running.claim(), SingleInstance::Start::First);
    running.setWindow(&window);

    SingleInstance later("ZzCopies", "settings A");
    EXPECT_EQ(later.claim(), SingleInstance::Start::BroughtForward);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));

    SingleInstance beside("ZzCopies", "settings B");
    EXPECT_EQ(beside.claim(), SingleInstance::Start::First);
}

TEST(SingleInstance, ACopyThatEndedLeavesTheWayFree)
{
    {
        SingleInstance ended("ZzCopies", "settings C");
        ASSERT_EQ(ended.claim(), SingleInstance::Start::First);
    }
    SingleInstance next("ZzCopies", "settings C");
    EXPECT_EQ(next.claim(), SingleInstance::Start::First);
}
