#include "download/trenddecoder.h"

#include <gtest/gtest.h>

using namespace download;
using records::trendRecordLine;
using records::TrendValues;

namespace {

QString zeros(int count)
{
    QStringList fields;
    for (int i = 0; i < count; ++i) fields << "0.0";
    return fields.join(',');
}

}  // namespace

TEST(TrendDecoder, WordsAreFourHexDigitsTwosComplement)
{
    const struct {
        const char *line;
        int j;
        int word;
    } cases[] = {
        {"8123", 0, -32477}, {"FFFF", 0, -1},   {"7FFF", 0, 32767}, {"04b0", 0, 1200}, {"FFF", 0, 4095},
        {"04B0FFF", 1, 4095}, {"04B0", 1, 0},   {"12G4", 0, 0x12},  {"", 0, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(recordWord(QString::fromLatin1(c.line), c.j), c.word) << c.line << " " << c.j;
    EXPECT_EQ(wordOffset(3.0f), 0);
    EXPECT_EQ(wordOffset(3.1f), 3);
    EXPECT_EQ(wordOffset(3.35f), 3);
}

TEST(TrendDecoder, RecordsWithoutPowerWords)
{
    const struct {
        const char *line;
        int recordBytes;
        int offset;
        QString expected;
    } cases[] = {
        // A record of all FFFF is a record of zeros.
        {"FFFFFFFF", 4, 0, zeros(25)},
        // Voltage words move behind the three range-flag positions.
        {"04B0", 2, 3, zeros(3) + ",120.0," + zeros(21)},
        {"04B004B1", 4, 0, "120.0,120.1," + zeros(23)},
        // Three characters: the first word from the digits present, the next 0.
        {"4B0", 4, 0, "120.0," + zeros(24)},
        {"04B004B104B2", 6, 3, zeros(3) + ",120.0,120.1,120.2," + zeros(19)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(trendRecordLine(decodeTrendRecord(QString::fromLatin1(c.line), c.recordBytes, c.offset)), c.expected)
            << c.line;
}

TEST(TrendDecoder, ThreePhaseBackCalculation)
{
    // Phase A carries the range flag (84B0: 1200 V, P and Q not divided by 10);
    // phase C has P negative and Q positive.
    const QString record = "84B0" "04B0" "04B0" "0064" "0000" "0064" "0000" "FF9C" "0064";
    EXPECT_EQ(trendRecordLine(decodeTrendRecord(record, 18, 0)),
              "120.0,120.0,120.0,833.3,0.0,83.3,0.0,117.9,135.0," + zeros(16));

    // The same record behind three range-flag words with firmware 3.1 on.
    const QString withFlags = "0000" "0000" "0000" "04B0" "04B0" "04B0" "0064" "0000" "0064" "0000" "FF9C" "0064";
    EXPECT_EQ(trendRecordLine(decodeTrendRecord(withFlags, 24, 3)),
              zeros(3) + ",120.0,120.0,120.0,83.3,0.0,83.3,0.0,117.9,135.0," + zeros(13));
}

TEST(TrendDecoder, AngleQuadrantsAndZeroVoltage)
{
    TrendValues v{};
    v[0] = v[1] = 1000;
    v[2] = 0;                 // no voltage on C: current 0, not a division error
    v[3] = 0, v[4] = 500;     // A: P = 0
    v[5] = -500, v[6] = 500;  // B: P < 0, Q > 0
    v[7] = 500, v[8] = -500;  // C: P > 0, Q < 0
    zBackFig3(v, 0);
    EXPECT_EQ(v[4], 0.0);
    EXPECT_GT(v[6], 900.0);
    EXPECT_LT(v[6], 1800.0);
    EXPECT_GT(v[8], 2700.0);
    EXPECT_LT(v[8], 3600.0);
    EXPECT_DOUBLE_EQ(v[3], 50.0 * 100000 / 1000);
    EXPECT_EQ(v[7], 0.0);
}

TEST(TrendDecoder, SinglePhaseBackCalculation)
{
    TrendValues v{};
    v[0] = 1200, v[1] = 1200, v[2] = 600, v[3] = 3000, v[4] = 0;
    zBackFig1(v, 0);
    EXPECT_NEAR(v[3], 8333.333, 1e-3);
    EXPECT_NEAR(v[5], 8333.333, 1e-3);
    EXPECT_NEAR(v[7], 16666.667, 1e-3);
    EXPECT_EQ(v[4], 0.0);

    TrendValues flagged{};
    flagged[3] = -31568;  // 84B0 on the first voltage word: P and Q divided by 3
    flagged[4] = flagged[5] = 1200;
    flagged[6] = 3000;
    flagged[7] = 0;
    zBackFig1(flagged, 3);
    EXPECT_EQ(flagged[3], 1200.0);
    for (int k : {9, 11, 13}) EXPECT_NEAR(flagged[k], 83333.333, 1e-3) << k;
    for (int k : {10, 12, 14}) EXPECT_EQ(flagged[k], 0.0) << k;
}

TEST(TrendDecoder, WideRecordsReadTwentyFiveWords)
{
    const QString line = QString("04B0").repeated(30);
    const TrendValues v = decodeTrendRecord(line, 60, 0);
    EXPECT_EQ(v[0], 1200.0);
    EXPECT_NE(v[24], 0.0);
}
