// The transient capture file from captured frames.

#include "download/transientcapture.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <cmath>

using namespace download;

namespace {

const QDateTime kStart(QDate(2010, 3, 7), QTime(14, 5, 9));

// One cycle: voltage and current words of A, B and C, high byte first.
QByteArray frame(std::array<int, 6> words)
{
    QByteArray bytes;
    for (int w : words) bytes += char(w >> 8) + QByteArray(1, char(w & 0xFF));
    return bytes;
}

// The word whose square root times the scale is `volts`.
int voltageWord(double volts, float scale)
{
    return int(std::lround(std::pow(volts / (scale * 4.0), 2)));
}

QString header(const QString &config, const QString &current, const QString &ratio)
{
    return "Location, Plant 2\r\nConfig, " + config + "\r\nCurrent, 0-" + current + " Amps\r\nCT Ratio, " + ratio +
           ":1\r\nDate, 03-07-10\r\nTime, 14:05:09\r\nCycle,Voltage A,Current A,Voltage B,Current B,Voltage C,Current C"
           "\r\n";
}

}  // namespace

TEST(TransientCapture, SetupFromTheUnitsReplies)
{
    const QStringList meter12 = {"120.5", "119.5", "1", "2", "3", "4", "5", "6", "7", "8", "121.5", "9"};
    EXPECT_EQ(fReferenceVoltages(meter12), (std::array<float, 3>{120.5f, 119.5f, 121.5f}));
    EXPECT_EQ(fReferenceVoltages(meter12.mid(0, 10)), (std::array<float, 3>{120.5f, 119.5f, 120.5f}));
    EXPECT_FALSE(fReferenceVoltages(meter12.mid(0, 11)));

    const QStringList config = {"1", "26", "15", "0", "0", "5", "605", "4", "0", "0", "3.30", "0"};
    const TransientSetup s = fTransientSetup(config, {});
    EXPECT_EQ(s.configCode, 5);
    EXPECT_EQ(s.ctRatio, 60500);
    EXPECT_EQ(s.currentRange, 100);
    EXPECT_EQ(s.currentScale, 100);
    EXPECT_EQ(fConfigName(2), "120/208 Volt 3 Phase Y");
    EXPECT_EQ(fConfigName(6), "277/480 Volt 3 Phase Y");
    EXPECT_EQ(fConfigName(42), "480 Volt 3 Wire Delta");
    EXPECT_FLOAT_EQ(fVoltageScale(5, 0), 0.137697f);
    EXPECT_FLOAT_EQ(fVoltageScale(5, 1), 0.137697f);
    EXPECT_FLOAT_EQ(fVoltageScale(5, 2), 0.274317f);
    EXPECT_FLOAT_EQ(fVoltageScale(8, 2), 0.474495f);
    EXPECT_EQ(transientFileName("Plant 2", kStart), "Plant 2 03-07-2010 14-05-09.csv");
}

TEST(TransientCapture, ShortCapturesWriteTheHeaderAndAtMostTheFirstCycleNumber)
{
    const TransientSetup s{{120, 120, 120}, 2, 60000, 100, 100};
    const QString head = header("120/208 Volt 3 Phase Y", "100", "60000");
    EXPECT_EQ(transientFileText(s, "Plant 2", kStart, {}), head);
    for (int size : {1, 7, 12}) EXPECT_EQ(transientFileText(s, "Plant 2", kStart, QByteArray(size, 'x')), head + " 0 ");
}

// The header names the range and CT ratio the unit is set to, as the
// configuration window shows them: milliamp units (before 3.3, or even
// hundredths) keep the ratio divided by 100, clamp units as set, and a clamp
// range reaches three times as far. The currents are scaled the same way for
// both: a word of 10000 on range "4" is 53.3.
TEST(TransientCapture, HeaderNamesTheRangeAndRatioTheUnitIsSetTo)
{
    const struct {
        const char *firmware, *ratio, *range;
        QString current, ctRatio, amps;
    } cases[] = {
        {"3.35", "1", "5", "750", "1", "133.3"},           // "0-750A     1mV/A"
        {"3.35", "600", "4", "300", "600", "53.3"},        // "0-300A    10mV/A"
        {"3.31", "32767", "7", "3000", "32767", "533.0"},  // "0-3000A    1mV/A"
        {"3.30", "600", "4", "100", "60000", "53.3"},      // "0-100 mA", shown as 60000
        {"3.2", "605", "5", "250", "60500", "133.3"},      // "0-250 mA", shown as 60500
        {"3.2", "4", "0", "5", "400", "2.7"},              // a tenth of it would be 0
        {"3.35", "0", "9", "3000", "1", "533.0"},          // nothing set: taken as 1, as the analysis does
        {"3.2", "0", "6", "500", "1000", "266.5"},
    };
    const float scale = fVoltageScale(6, 0);
    const QByteArray cycle = frame({voltageWord(277.0, scale), 10000, voltageWord(277.0, scale), 10000,
                                    voltageWord(277.0, scale), 10000});
    for (const auto &c : cases) {
        const QStringList config = {"1", "26", "15", "0", "0", "6", c.ratio, c.range, "0", "0", c.firmware, "0"};
        const TransientSetup s = fTransientSetup(config, {277, 277, 277});
        const QString text = transientFileText(s, "Plant 2", kStart, cycle + cycle);
        const QString where = QStringLiteral("%1, ratio %2, range %3").arg(c.firmware, c.ratio, c.range);
        EXPECT_TRUE(text.startsWith(header("277/480 Volt 3 Phase Y", c.current, c.ctRatio)))
            << (where + "\n" + text).toStdString();
        EXPECT_TRUE(text.endsWith(" 0 ,277.0," + c.amps + ",277.0," + c.amps + ",277.0," + c.amps + "\r\n 1 "))
            << (where + "\n" + text).toStdString();
    }
}

// The first written cycle calibrates each phase to the unit's own reading when
// the two are within a fifth of each other; later cycles keep that gain.
TEST(TransientCapture, FirstCycleCalibratesTheVoltagesAndCurrentsFollowTheRange)
{
    const TransientSetup s{{120, 120, 240}, 5, 1000, 100, 100};
    const float ab = fVoltageScale(5, 0);
    const float c = fVoltageScale(5, 2);
    // A reads 110.0 (calibrated to 120), B 90.0 (too far: left alone), C 240 on its own scale.
    const QByteArray cycle = frame({voltageWord(110.0, ab), 10000, voltageWord(90.0, ab), 2401, voltageWord(240.0, c), 0});
    const QString text = transientFileText(s, "Plant 2", kStart, cycle + cycle + cycle);
    const QString body = text.mid(header("240 Volt 4 Wire Delta", "100", "1000").size());
    EXPECT_EQ(body, " 0 ,120.0,53.3,90.0,26.1,240.0,0.0\r\n 1 ,120.0,53.3,90.0,26.1,240.0,0.0\r\n 2 ");
}

TEST(TransientCapture, APartFrameKeepsTheLastValuesItCouldNotRead)
{
    const TransientSetup s{{0, 0, 0}, 2, 1000, 5, 5};
    const float scale = fVoltageScale(2, 0);
    const QByteArray whole = frame({voltageWord(120.0, scale), 10000, voltageWord(121.0, scale), 10000,
                                    voltageWord(122.0, scale), 10000});
    // The second frame stops inside phase B's voltage word.
    const QString text = transientFileText(s, "Plant 2", kStart, whole + whole + whole.left(5));
    EXPECT_TRUE(text.endsWith(" 0 ,120.0,2.7,121.0,2.7,122.0,2.7\r\n 1 ,120.0,2.7,120.0,2.7,120.0,2.7\r\n 2 "))
        << text.toStdString();
}
