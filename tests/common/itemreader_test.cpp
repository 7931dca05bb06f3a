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
        {"1,2\r\n", 0, "unexpected end of file"},
        {"1,25,2", 0, "the last number is cut short"},  // a line always ends: "2" may be "25"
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

TEST(ItemReader, ManyNumbersAtOnceReadAsOneAtATime)
{
    // Each text is read as numbers: one at a time and in one call, which must
    // agree on the values, where a read fails, the error and what follows.
    const char *texts[] = {
        "120.5,121.0,-0.5\r\n1.0,2.0,3.0\r\nnext",
        "  1 , 2\t,3\r\n\r\n4,5,6\r\rnext",
        "1e3,2.5E-1,+7\n8,9,10\nnext",
        "1,2,x\r\n4,5,6\r\nnext",
        "1,\"2\",3,4,5,6,next",
        "1,2 3,4,5,6,7,next",
        "1,,3,4,5,6,next",
        "1,2\r\n3",
        "1,2,3\r\n\r\n4,x,6\r\nnext",
        "12345678901234567890123,2,3,4,5,6,next",
    };
    for (const char *text : texts) {
        ItemReader single{QByteArray(text)};
        ItemReader many{QByteArray(text)};
        double one[6] = {};
        int readSingly = 0;
        while (readSingly < 6) {
            const auto number = single.readNumber();
            if (!number) break;
            one[readSingly++] = *number;
        }
        double all[6] = {};
        EXPECT_EQ(many.readNumbers(all), readSingly == 6) << text;
        if (readSingly == 6) {
            for (int i = 0; i < 6; ++i) EXPECT_EQ(all[i], one[i]) << text << " item " << i;
            EXPECT_EQ(many.readText(), single.readText()) << text;
        }
        EXPECT_EQ(many.error(), single.error()) << text;
    }
}
