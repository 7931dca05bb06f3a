#pragma once

// Link tests make their own link over their line, closed and idle, and run
// with a short pace and time-out (no pacing, 0.3 s of silence), so that a
// table of exchanges takes milliseconds. The few tests that check the real values set them back.

#include "eventwait.h"
#include "link/ComHandler.h"

#include <gtest/gtest.h>

class LinkTest : public ::testing::Test {
protected:
    static constexpr float kShortTimeout = 0.3f;

    void SetUp() override
    {
        m_saved = ComHandler::linkTiming;
        ComHandler::linkTiming = {0, kShortTimeout, 0};
        platform::setProgramEnding(false);
    }
    void TearDown() override { ComHandler::linkTiming = m_saved; }

    static void useRealTiming() { ComHandler::linkTiming = {}; }

private:
    ComHandler::LinkTiming m_saved;
};
