// The download window's one bar: each step takes the share of its lines,
// the bar never goes back, and only the end of the last step fills it.

#include "download/downloadprogress.h"

#include <gtest/gtest.h>

TEST(DownloadProgress, EachDayTakesItsShareAndOnlyTheEndFillsTheBar)
{
    download::DownloadProgress bar;
    for (int day = 0; day < 5; ++day) bar.addStep(96);
    // "1 of 5" with 60 % of its day read, then "4 of 5" with 32 %.
    EXPECT_EQ(bar.percentAt(0, 0.6), 12);
    EXPECT_EQ(bar.percentAt(3, 0.32), 66);
    // A day read again from its start, or a fraction past the whole, moves nothing back or beyond.
    EXPECT_EQ(bar.percentAt(3, 0.0), 66);
    EXPECT_EQ(bar.percentAt(3, 1.5), 80);
    EXPECT_EQ(bar.percentAt(4, 0.999), 99);
    EXPECT_EQ(bar.percentAt(bar.steps(), 0.0), 100);
}

TEST(DownloadProgress, StepsCountByTheirLines)
{
    // A day of 1440 records, then a table of 60 lines.
    download::DownloadProgress bar;
    bar.addStep(1440);
    bar.addStep(60);
    EXPECT_EQ(bar.percentAt(1, 0.0), 96);
    EXPECT_EQ(bar.percentAt(1, 0.5), 98);
}
