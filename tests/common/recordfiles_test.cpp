/*
 * Covers the names of downloaded record files: each table file is a letter plus a two-digit year,
 * month and day with a .dat ending, and a summary is the location, a blank and a month-day-year
 * date with .dnl. The reverse parsers give an empty optional for any name that does not fit. It
 * also checks the slash-separated header triple and the trend record line.
 */
#include "recordfiles.h"

#include <gtest/gtest.h>

using namespace records;

TEST(RecordFiles, NamesAndDates)
{
    const QDate download(2010, 3, 7);
    // The second argument picks the compact year-month-day form or the dashed month-day-year form.
    EXPECT_EQ(fDate(download, true), "100307");
    EXPECT_EQ(fDate(download, false), "03-07-2010");
    EXPECT_EQ(fDate(QDate(1999, 12, 31), true), "991231");
    EXPECT_EQ(fTime(QTime(14, 5, 9)), "14-05-09");
    EXPECT_EQ(fTime(QTime(0, 0, 0)), "00-00-00");
    EXPECT_EQ(trendFileName(QDate(2010, 3, 5)), "H100305.dat");
    EXPECT_EQ(minMaxFileName(download), "M100307.dat");
    EXPECT_EQ(interruptionFileName(download), "I100307.dat");
    EXPECT_EQ(setupFileName(download), "S100307.dat");
    EXPECT_EQ(summaryFileName("Plant 2", download), "Plant 2 03-07-2010.dnl");
    EXPECT_EQ(summaryFileName(" North, \"B\"", download), " North, \"B\" 03-07-2010.dnl");

    EXPECT_EQ(dateOfRecordFileName("H100305.dat"), QDate(2010, 3, 5));
    EXPECT_EQ(dateOfRecordFileName("H991231.dat"), QDate(1999, 12, 31));
    // Month 13 is refused, and a date part of only five digits fails as well.
    EXPECT_EQ(dateOfRecordFileName("H101305.dat"), std::nullopt);
    EXPECT_EQ(dateOfRecordFileName("H10030.dat"), std::nullopt);
    EXPECT_EQ(dateOfSummaryFileName("Plant 2 03-07-2010.dnl"), download);
    EXPECT_EQ(dateOfSummaryFileName("Sub-station 4 12-31-2009.dnl"), QDate(2009, 12, 31));
    EXPECT_EQ(dateOfSummaryFileName("x.dnl"), std::nullopt);
    EXPECT_EQ(dateOfSummaryFileName("Plant 2 3-7-2010x.dnl"), std::nullopt);
    EXPECT_EQ(locationOfSummaryFileName("Plant 2 03-07-2010.dnl"), "Plant 2");
    EXPECT_EQ(locationOfSummaryFileName("Sub-station 4 12-31-2009.dnl"), "Sub-station 4");
    EXPECT_EQ(locationOfSummaryFileName(" 03-07-2010.dnl"), std::nullopt);  // too short to hold a date
    EXPECT_EQ(locationOfSummaryFileName("A 03-07-2010.dnl"), "A");
    // The location must be followed by a blank before the date, and a name with no date gives
    // nothing.
    EXPECT_EQ(locationOfSummaryFileName("Plant03-07-2010.dnl"), std::nullopt);
    EXPECT_EQ(locationOfSummaryFileName("Plant 2.dnl"), std::nullopt);
}

TEST(RecordFiles, TheSetupFileOfADownloadIsNamedByItsTables)
{
    const struct {
        const char *table;
        std::optional<QString> setup;
    } cases[] = {
        {"I100307.dat", "S100307.dat"}, {"M100307.dat", "S100307.dat"}, {"i991231.DAT", "S991231.dat"},
        {"H100305.dat", std::nullopt},  {"I101307.dat", std::nullopt},  {"I100307.txt", std::nullopt},
        {"S100307.dat", std::nullopt},  {"I10030.dat", std::nullopt},
    };
    // Only interruption and min-max tables lead to a setup name, matched without regard to letter
    // case; as the third row shows, the result has an upper-case S and a lower-case .dat.
    for (const auto &c : cases) EXPECT_EQ(setupFileNameBeside(c.table), c.setup) << c.table;
}

TEST(RecordFiles, HeaderTriple)
{
    // The writer takes no width, yet puts 50 in the middle; parsing accepts blanks around each
    // field but needs exactly three numbers.
    EXPECT_EQ(headerTripleLine(2, 15), "2/50/15");
    const struct {
        const char *line;
        bool ok;
        int config, width, interval;
    } cases[] = {
        {"2/50/15", true, 2, 50, 15}, {" 9/50/1", true, 9, 50, 1}, {"2 / 50 / 15", true, 2, 50, 15},
        {"2/50", false, 0, 0, 0},     {"2/50/x", false, 0, 0, 0},  {"2/50/15/3", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        auto triple = parseHeaderTriple(c.line);
        ASSERT_EQ(triple.has_value(), c.ok) << c.line;
        if (triple) {
            EXPECT_EQ(triple->configCode, c.config);
            EXPECT_EQ(triple->recordWidth, c.width);
            EXPECT_EQ(triple->intervalMinutes, c.interval);
        }
    }
}

TEST(RecordFiles, TrendRecordLineDividesByTenWithOneDecimal)
{
    TrendValues v{};
    v[0] = 1200;
    v[3] = 8333.333;
    v[4] = -5;
    v[24] = -0.4;
    // Each of the 25 values is divided by ten and given one decimal: 8333.333 gives 833.3, -5
    // gives -0.5, and -0.4 becomes -0.04, which prints as 0.0 with no sign.
    EXPECT_EQ(trendRecordLine(v), "120.0,0.0,0.0,833.3,-0.5,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,"
                                  "0.0,0.0,0.0,0.0,0.0");
}
