// Whole serial transcripts of a day's size, delivered whole, in random
// chunks under several seeds and one byte at a time: the link reads the
// same lines every way, as a real line splits its bytes anywhere.

#include "../main/linkfixture.h"
#include "scriptedline.h"

#include <cstdio>

using namespace ComHandler;
using S = ScriptedLine;

namespace {

// A day listing as the unit sends it: the dated line, 96 records of 50
// bytes, a blank line and two records run together on one line.
QByteArray dayListing()
{
    QByteArray listing = "3,5223\r";
    for (int k = 0; k < 96; ++k) {
        QByteArray record;
        for (int w = 0; w < 25; ++w) record += QByteArray::number(0x1000 + 97 * k + w, 16).toUpper().rightJustified(4, '0');
        listing += record + "\r";
        if (k == 40) listing += "\r";
        if (k == 60) listing += record + record + "\r";
    }
    return listing + "Enter Command>";
}

QByteArray queryReply(int lines)
{
    QByteArray reply;
    for (int i = 0; i < lines; ++i) reply += QByteArray::number(1250 + i) + ",10,3,7,14," + QByteArray::number(i) + ",59\r";
    return reply + "Enter Command>";
}

struct Read {
    int count = 0;
    QStringList lines;
    bool operator==(const Read &) const = default;
};

Read readListing(S::Delivery delivery, unsigned seed)
{
    ScriptedLine line(delivery, seed);
    ComHandler::Link link(line);
    line.on("hi 3", {S::bytes(dayListing())});
    EXPECT_TRUE(zOpenPort(link, "Com1:"));
    Read read;
    read.count = fReadListing(link, "hi 3", 300, read.lines);
    zClosePort(link);
    return read;
}

Read readQuery(S::Delivery delivery, unsigned seed, int asked, int sent)
{
    ScriptedLine line(delivery, seed);
    ComHandler::Link link(line);
    line.on("mm", {S::bytes(queryReply(sent))});
    EXPECT_TRUE(zOpenPort(link, "Com1:"));
    Read read;
    read.count = fQuery(link, "mm", asked, read.lines);
    zClosePort(link);
    return read;
}

constexpr unsigned kSeeds = 8;

}  // namespace

class Transcript : public LinkTest {};

TEST_F(Transcript, DayListingReadsTheSameEveryWay)
{
    const Read whole = readListing(S::Delivery::Whole, 1);
    ASSERT_EQ(whole.count, 1 + 96 + 2);  // the records run together are split in two
    EXPECT_EQ(whole.lines[0], "@100307");
    EXPECT_EQ(whole.lines[62], whole.lines[63]);
    for (unsigned seed = 1; seed <= kSeeds; ++seed) EXPECT_EQ(readListing(S::Delivery::Chunks, seed), whole) << seed;
    EXPECT_EQ(readListing(S::Delivery::Bytes, 1), whole);
    std::printf("sweep day listing: %u deliveries read the same\n", kSeeds + 2);
}

TEST_F(Transcript, QueryRepliesReadTheSameEveryWay)
{
    // Asked 30, sent 30; asked 30, sent 10 (a short reply ends in the prompt).
    for (const auto &[asked, sent] : {std::pair{30, 30}, std::pair{30, 10}, std::pair{12, 12}}) {
        const Read whole = readQuery(S::Delivery::Whole, 1, asked, sent);
        ASSERT_EQ(whole.count, sent);
        for (unsigned seed = 1; seed <= kSeeds; ++seed)
            EXPECT_EQ(readQuery(S::Delivery::Chunks, seed, asked, sent), whole) << asked << " " << sent << " " << seed;
        EXPECT_EQ(readQuery(S::Delivery::Bytes, 1, asked, sent), whole) << asked << " " << sent;
    }
    std::printf("sweep query replies: 3 replies, %u deliveries each read the same\n", kSeeds + 2);
}
