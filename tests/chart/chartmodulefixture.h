#pragma once

// The chart module as the chart program finds it when it starts, for the
// tests of the windows that read and write it: each such test starts from
// it, whatever the tests before it left there.

#include "trend/modSVChart.h"

#include <gtest/gtest.h>

class ChartModuleTest : public ::testing::Test {
protected:
    void SetUp() override { resetChartModule(); }

    // Also what a second start of the program within one test finds.
    static void resetChartModule()
    {
        using namespace modSVChart;
        utilityName.clear();
        dataPath.clear();
        svdataPath.clear();
        workFolder.clear();
        trendSamples.fill(TrendSample{});
        recordedSamples.reset();
        trendFormat = TrendFormat{};
        eventPoints.fill(EventPoint{});
        eventPointCount = 0;
        interruptions.fill(InterruptionEntry{});
        interruptionCount = 0;
        reportLocation.clear();
        reportConfiguration.clear();
        reportDownloadDate.clear();
        chartFormat = ChartFormat{};
        trackHeaders.fill(QString());
    }
};
