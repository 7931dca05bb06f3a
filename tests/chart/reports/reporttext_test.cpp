// The column texts the reports share.

#include "reports/reporttext.h"

#include <gtest/gtest.h>

using namespace reports;

// The value is rounded to `places` decimals and right-aligned to `width`. Text longer than the
// width keeps its first `width` characters, so "1234.5" becomes "1234.".
TEST(ReportText, LjdPadsOrCutsToItsWidth)
{
    struct Case {
        double value;
        int width;
        int places;
        const char *text;
    };
    for (const Case &c : {Case{120.04, 5, 1, "120.0"}, Case{1234.5, 5, 1, "1234."}, Case{7, 5, 1, "  7.0"},
                          Case{15, 7, 1, "   15.0"}, Case{0.25, 7, 3, "  0.250"}, Case{-3.25, 5, 1, " -3.3"},
                          Case{0.04, 5, 1, "  0.0"}, Case{123456.78, 7, 1, "123456."}})
        EXPECT_EQ(ljd(c.value, c.width, c.places), c.text) << c.value;
}

// Headers are right-aligned in twelve characters; any longer header becomes one blank and its
// first eleven. zFormatCol shows -0.04 as "0.0", with no minus sign.
TEST(ReportText, ColumnHeadersAreTwelveCharactersAndLongOnesAreCut)
{
    EXPECT_EQ(zFormatColHeader("Voltage A"), "   Voltage A");
    EXPECT_EQ(zFormatColHeader("Current 3Ph"), " Current 3Ph");       // 11: one leading blank
    EXPECT_EQ(zFormatColHeader("Max Ph-Ph AB"), " Max Ph-Ph A");      // 12: a blank and the first 11
    EXPECT_EQ(zFormatColHeader("Power Factor 3Ph"), " Power Facto");
    EXPECT_EQ(zFormatCol(240), "       240.0");
    EXPECT_EQ(zFormatCol(-0.04), "         0.0");
    EXPECT_EQ(zFormatCol(-12.25), "       -12.3");
}

// Pads with blanks so the text starts at the given column: "Date" gets eight blanks to reach
// column 13.
TEST(ReportText, TabPadsToTheColumnCountedFromOne)
{
    QString line = QStringLiteral("Date");
    zTab(line, 13, u"03/05/10");
    EXPECT_EQ(line, "Date        03/05/10");
    zTab(line, 21, u"x");  // already there: no padding
    EXPECT_EQ(line, "Date        03/05/10x");
}
