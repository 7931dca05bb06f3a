// History listings: the dated first line, the empty day, long lines split in two.

#include "linkfixture.h"
#include "scriptedline.h"

using namespace ComHandler;
using S = ScriptedLine;

namespace {

// One fReadListing case. `limit` sets the size of the result list, and `dateLabel` is what the
// label callback must receive last.
struct ListingCase {
    const char *name;
    QByteArray reply;  // after the echo; a prompt without carriage return ends it
    int limit;
    int expected;
    QStringList lines;  // the first `expected` lines (all stored lines when expected is 0)
    QString dateLabel;
};

QString repeat(char c, int n) { return QString(n, QLatin1Char(c)); }
// Character i (from 1) is i % 10, so the two halves of a split line can be told apart by their
// digits.
QString digits(int n)
{
    QString s;
    for (int i = 1; i <= n; ++i) s += QChar('0' + i % 10);
    return s;
}

const QList<ListingCase> &listingCases()
{
    // The first line "3,5223" is stored as "@100307" and labelled "03/07/10"; "3,-1" becomes
    // "@-11531" and "15/31/-1". Without a prompt the listing ends in silence. RunsToItsLimit stops
    // at limit 2 yet counts 3, the dated line included. In the long-line case the 110 digits at
    // the limit split 55 + 55, and the second half takes the spare slot for a count of 4.
    static const QList<ListingCase> cases = {
        {"DatedLineBecomesItsDay", "3,5223\r0A1B\r\r0C2D\rEnter Command>", 10, 3, {"@100307", "0A1B", "0C2D"},
         "03/07/10"},
        {"DateWordMinusOneIsAnEmptyDay", "3,-1\rFFFF\rEnter Command>", 10, 0, {"@-11531", "FFFF"}, "15/31/-1"},
        {"OnlyTheFirstLineIsLookedAtForADate", "\rABCD\r3,5223\rEnter Command>", 10, 2, {"ABCD", "3,5223"}, ""},
        {"CommaAtTheStartIsNoDate", ",5223\rEnter Command>", 10, 1, {",5223"}, ""},
        {"RunsToItsLimit", "1,5223\rA\rB\rC\rD\r", 2, 3, {"@100307", "A", "B"}, "03/07/10"},
        {"LongLineAtTheLimitSpillsIntoTheSpareSlot",
         QByteArray("1,5223\rA\r") + digits(110).toLatin1() + "\r", 2, 4,
         {"@100307", "A", digits(110).left(55), digits(110).right(55)}, "03/07/10"},
        {"SilenceEndsTheListing", "3,5223\rA\r", 10, 2, {"@100307", "A"}, "03/07/10"},
    };
    return cases;
}

void PrintTo(const ListingCase &c, std::ostream *os) { *os << c.name; }

class Listing : public LinkTest,
                public ::testing::WithParamInterface<std::tuple<ListingCase, ScriptedLine::Delivery>> {};

TEST_P(Listing, ReadsTheSameWhateverTheDelivery)
{
    const auto &[c, delivery] = GetParam();
    ScriptedLine line(delivery, 11);
    ComHandler::Link link(line);
    line.on("hi 3", {S::bytes(c.reply)});
    ASSERT_TRUE(zOpenPort(link, "Com1:"));

    QStringList lines;
    QString label;
    QList<double> progress;
    // The first callback receives the date label, the second each progress percentage.
    const int count = fReadListing(link, "hi 3", c.limit, lines,
                                   {[&](const QString &text) { label = text; },
                                    [&](double percent) { progress << percent; }});
    EXPECT_EQ(count, c.expected);
    // The list is always sized to limit + 2, however many lines came.
    EXPECT_EQ(lines.size(), c.limit + 2);
    EXPECT_EQ(lines.mid(0, c.lines.size()), c.lines);
    EXPECT_EQ(label, c.dateLabel);
    ASSERT_FALSE(progress.isEmpty());
    // Progress is always reported, and the first report is 0.
    EXPECT_EQ(progress.front(), 0.0);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<ListingCase, ScriptedLine::Delivery>> &info)
{
    // Indexed by the Delivery value, so the order must match the enum.
    static const char *deliveries[] = {"Whole", "Chunks", "Bytes"};
    return std::string(std::get<0>(info.param).name) + "_" + deliveries[int(std::get<1>(info.param))];
}

// Seven cases times three deliveries gives 21 tests.
INSTANTIATE_TEST_SUITE_P(Link, Listing,
                         ::testing::Combine(::testing::ValuesIn(listingCases()),
                                            ::testing::Values(S::Delivery::Whole, S::Delivery::Chunks,
                                                              S::Delivery::Bytes)),
                         caseName);

}  // namespace

TEST_F(LinkTest, LongLinesAfterTheDatedLineSplitInTwoHalves)
{
    // Half of the length, halves to the even number: 110 gives 55 + 55,
    // 103 gives 52 + 52 sharing the 52nd character, 105 gives 52 + 52 without the 53rd.
    const QString l110 = digits(110), l103 = repeat('a', 51) + "M" + repeat('b', 51),
                  l105 = repeat('a', 52) + "X" + repeat('b', 52), l102 = digits(102);
    ScriptedLine line;
    ComHandler::Link link(line);
    // One reply: the dated line, then lines of 110, 103, 105 and 102 characters.
    line.on("hi 1", {S::bytes(("3,5223\r" + l110 + "\r" + l103 + "\r" + l105 + "\r" + l102 + "\rEnter Command>")
                                   .toLatin1())});
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    QStringList lines;
    // 8 = the dated line + three split lines giving two each + the 102-character line, which stays
    // whole.
    ASSERT_EQ(fReadListing(link, "hi 1", 96, lines), 8);
    EXPECT_EQ(lines[1], l110.left(55));
    EXPECT_EQ(lines[2], l110.mid(55));
    EXPECT_EQ(lines[3], repeat('a', 51) + "M");
    EXPECT_EQ(lines[4], "M" + repeat('b', 51));
    EXPECT_EQ(lines[5], repeat('a', 52));
    EXPECT_EQ(lines[6], repeat('b', 52));
    EXPECT_EQ(lines[7], l102);
}

TEST_F(LinkTest, ListingWithoutItsEchoIsEmpty)
{
    ScriptedLine line;
    ComHandler::Link link(line);
    // The echo "hi 2" does not match "hi 1", so nothing is read and the count is 0.
    line.onRaw("hi 1", {S::bytes("hi 2\r3,5223\r")});
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    QStringList lines;
    EXPECT_EQ(fReadListing(link, "hi 1", 96, lines), 0);
}

TEST_F(LinkTest, DateFieldThatIsNoSixteenBitNumberGivesNoDay)
{
    // The three fields are out of range for a signed 16-bit value, letters, or blank. Each gives a
    // count of 0 and an undated first line.
    for (const QByteArray date : {"3,40000", "3,abc", "3, "}) {
        ScriptedLine line;
        ComHandler::Link link(line);
        line.on("hi 1", {S::bytes(date + "\rA\rEnter Command>")});
        ASSERT_TRUE(zOpenPort(link, "Com1:"));
        QStringList lines;
        EXPECT_EQ(fReadListing(link, "hi 1", 96, lines), 0) << date.constData();
        EXPECT_FALSE(lines[0].startsWith('@'));
        zClosePort(link);
    }
}
