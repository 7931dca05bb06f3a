#include "itemreader.h"

#include <gtest/gtest.h>

using namespace conv;

TEST(ItemReader, ReadsAFormatFileItemByItem)
{
    ItemReader r("Daily load\r\n 3 \r\n\"Voltage\",\"A\",130,100,0.25\r\n\"Current\",\"N\",50,0,0.5\r\n");
    EXPECT_EQ(r.readText(), "Daily load");
    EXPECT_EQ(r.readNumber(), 3.0);
    EXPECT_EQ(r.readText(), "Voltage");
    EXPECT_EQ(r.readText(), "A");
    EXPECT_EQ(r.readNumber(), 130.0);
    EXPECT_EQ(r.readNumber(), 100.0);
    EXPECT_EQ(r.readNumber(), 0.25);
    EXPECT_EQ(r.readText(), "Current");
    EXPECT_EQ(r.readText(), "N");
    EXPECT_EQ(r.readNumber(), 50.0);
    EXPECT_EQ(r.readNumber(), 0.0);
    EXPECT_EQ(r.readNumber(), 0.5);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.readText(), std::nullopt);
    EXPECT_NE(r.error().indexOf("end of file"), -1);
}

TEST(ItemReader, ItemBoundaries)
{
    ItemReader r("  abc  ,  12  \n\"a,b\"junk,5\r\"\",-0.5e1\r\n\n\nlast");
    EXPECT_EQ(r.readText(), "abc");      // blanks skipped and trimmed
    EXPECT_EQ(r.readNumber(), 12.0);
    EXPECT_EQ(r.readText(), "a,b");      // a quoted item ends at its closing quote
    EXPECT_EQ(r.readNumber(), 5.0);      // LF and CR alone end lines too
    EXPECT_EQ(r.readText(), "");
    EXPECT_EQ(r.readNumber(), -5.0);
    EXPECT_EQ(r.readText(), "last");     // blank lines are no items
}

TEST(ItemReader, WholeLineKeepsCommasAndQuotes)
{
    ItemReader r("Plant, \"North\"\r\n 1 \r\n");
    EXPECT_EQ(r.readLine(), "Plant, \"North\"");
    EXPECT_EQ(r.readNumber(), 1.0);
}

TEST(ItemReader, MalformedItemsFailClearly)
{
    // Each text is read as `texts` text items, then numbers until a read fails.
    const struct {
        const char *text;
        int texts;
        const char *why;
    } cases[] = {
        {"Plant, North\r\n 1 \r\n", 1, "\"North\" is not a number"},  // a title with a comma
        {"1,,3", 0, "\"\" is not a number"},
        {"\"12\"", 0, "\"12\" is not a number"},
        {"12abc", 0, "\"12abc\" is not a number"},
        {"\"open quote,5\r\n", 1, "unterminated quoted item"},
        {"1,2", 0, "unexpected end of file"},
    };
    for (const auto &c : cases) {
        ItemReader r{QByteArray(c.text)};
        for (int i = 0; i < c.texts; ++i) r.readText();
        int reads = 0;
        while (r.readNumber() && ++reads < 5) {
        }
        EXPECT_NE(r.error().indexOf(QLatin1String(c.why)), -1) << c.text << " -> " << r.error().toStdString();
    }
}

TEST(ItemReader, ErrorNamesTheLine)
{
    ItemReader r("Title\r\n 7 \r\n\"Voltage\",\"A\",x,100,0.25\r\n");
    r.readLine();
    r.readNumber();
    r.readText();
    r.readText();
    EXPECT_EQ(r.readNumber(), std::nullopt);
    EXPECT_TRUE(r.error().startsWith("line 3:")) << r.error().toStdString();
}

TEST(ItemReader, MissingFileGivesNothing)
{
    EXPECT_FALSE(ItemReader::fromFile(QStringLiteral("/nonexistent/folder/SCFormat.fmt")).has_value());
}
