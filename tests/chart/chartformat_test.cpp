// Format files: what is written reads back field for field, and a malformed
// file fails without crashing, keeping what was read before the fault.

#include "strip/chartformat.h"
#include "testfolder.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using namespace modSVChart;

namespace {

// Distinct parameters, phases and fractional positions make a read-back that swapped fields or
// strips show up, and the power-factor strip has a negative minimum.
ChartFormat threeStrips()
{
    ChartFormat f;
    f.title = QStringLiteral("Plant 2 feeder");
    f.stripCount = 3;
    f.strips[0] = {QStringLiteral("Voltage"), QStringLiteral("A"), 130, 100, 0.3175};
    f.strips[1] = {QStringLiteral("Current"), QStringLiteral("N"), 50, 0, 0.6525};
    f.strips[2] = {QStringLiteral("Power Factor"), QStringLiteral("3"), 100, -100, 1.0175};
    return f;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A count of 7 over six strip lines: all six are expected to be read before the load fails.
const QByteArray kSixStrips =
    "Voltage, all phases\r\n"
    " 7 \r\n"
    "\"Voltage\",\"A\",130,100,0.1\r\n"
    "\"Voltage\",\"B\",130,100,0.2\r\n"
    "\"Voltage\",\"C\",130,100,0.3\r\n"
    "\"Current\",\"A\",60,0,0.4\r\n"
    "\"Current\",\"B\",60,0,0.5\r\n"
    "\"Current\",\"C\",60,0,0.6\r\n"
    "\"Current\",\"N\",60,0,0.7\r\n";

}  // namespace

TEST(ChartFormat, WrittenFileReadsBackIdentically)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("SCFormat.fmt"));
    // The expected bytes show the layout: a title line, the count between blanks, and then one
    // line per strip with quoted texts and plain numbers, each line ended by a carriage return and
    // line feed.
    ASSERT_TRUE(zSaveFormat(path, threeStrips()));
    // The file's exact bytes; update this text when the layout changes on purpose.
    EXPECT_EQ(readBytes(path),
              "Plant 2 feeder\r\n"
              " 3 \r\n"
              "\"Voltage\",\"A\",130,100,0.3175\r\n"
              "\"Current\",\"N\",50,0,0.6525\r\n"
              "\"Power Factor\",\"3\",100,-100,1.0175\r\n");

    // Positions such as 0.3175 must come back exactly equal, not merely close.
    ChartFormat read;
    ASSERT_TRUE(fLoadFormat(path, read));
    const ChartFormat expected = threeStrips();
    EXPECT_EQ(read.title, expected.title);
    EXPECT_EQ(read.stripCount, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.strips[i].parameter, expected.strips[i].parameter);
        EXPECT_EQ(read.strips[i].phase, expected.strips[i].phase);
        EXPECT_EQ(read.strips[i].maximum, expected.strips[i].maximum);
        EXPECT_EQ(read.strips[i].minimum, expected.strips[i].minimum);
        EXPECT_EQ(read.strips[i].position, expected.strips[i].position);
    }
}

TEST(ChartFormat, CountOfSevenIsRejectedAfterSixStrips)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("seven.fmt"));
    writeBytes(path, kSixStrips);
    ChartFormat format = threeStrips();
    // The load fails, yet the title and the strips read before the fault stay in the format passed
    // in.
    EXPECT_FALSE(fLoadFormat(path, format));
    EXPECT_EQ(format.title, "Voltage, all phases");
    EXPECT_EQ(format.strips[5].parameter, "Current");
    EXPECT_EQ(format.strips[5].phase, "C");
    EXPECT_EQ(format.strips[5].position, 0.6);
    EXPECT_EQ(format.stripCount, 3);  // never a count the strips cannot hold
}

TEST(ChartFormat, TitleWithACommaReadsBack)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("comma.fmt"));
    ChartFormat saved = threeStrips();
    // A comma and embedded quotes in the title: reading the title line as comma-separated fields
    // would cut it short.
    saved.title = QStringLiteral("North, feeder \"2\"");
    ASSERT_TRUE(zSaveFormat(path, saved));
    ChartFormat loaded;
    ASSERT_TRUE(fLoadFormat(path, loaded));
    EXPECT_EQ(loaded.title, saved.title);
    EXPECT_EQ(loaded.stripCount, 3);
    EXPECT_EQ(loaded.strips[2].parameter, saved.strips[2].parameter);
}

TEST(ChartFormat, MalformedFilesFailAndKeepWhatWasRead)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("bad.fmt"));
    // Each case gives the bytes written and the title and count the format must hold after the
    // failed load. A count of zero, a negative count or a count that is not a number leaves
    // threeStrips' count of 3, and an empty file keeps its title too.
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *titleAfter;
        int countAfter;
    } cases[] = {
        {"missing field", "T\r\n 2 \r\n\"Voltage\",\"A\",130,100,0.5\r\n\"Current\",\"B\",50,0\r\n", "T", 2},
        {"quoted number", "T\r\n 1 \r\n\"Voltage\",\"A\",\"130\",100,1\r\n", "T", 1},
        {"count of zero", "T\r\n 0 \r\n", "T", 3},
        {"negative count", "T\r\n-2 \r\n", "T", 3},
        {"count not a number", "T\r\nthree\r\n", "T", 3},
        {"unterminated quote", "T\r\n 1 \r\n\"Voltage,\"A\",130,100,1\r\n", "T", 1},
        {"empty file", "", "Plant 2 feeder", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.bytes);
        // The format is rebuilt for each case, so one case's partial read cannot carry into the
        // next.
        ChartFormat format = threeStrips();
        EXPECT_FALSE(fLoadFormat(path, format));
        EXPECT_EQ(format.title, QString::fromLatin1(c.titleAfter));
        EXPECT_EQ(format.stripCount, c.countAfter);
    }

    ChartFormat format = threeStrips();
    // The missing-field file again: the short second line still sets its parameter and minimum,
    // while its absent position keeps threeStrips' 0.6525.
    writeBytes(path, "T\r\n 2 \r\n\"Voltage\",\"A\",130,100,0.5\r\n\"Current\",\"B\",50,0\r\n");
    EXPECT_FALSE(fLoadFormat(path, format));
    EXPECT_EQ(format.stripCount, 2);
    EXPECT_EQ(format.strips[1].parameter, "Current");
    EXPECT_EQ(format.strips[1].minimum, 0);
    EXPECT_EQ(format.strips[1].position, 0.6525);  // never read

    // A file that does not exist and a folder path both fail.
    EXPECT_FALSE(fLoadFormat(folder.file(QStringLiteral("absent.fmt")), format));
    EXPECT_FALSE(fLoadFormat(folder.path(), format));
}

TEST(ChartFormat, ParametersAndTheirPhases)
{
    const QStringList names = fParameterNames();
    // Eleven names in a fixed order, first "Voltage" and last "Min Ph-Ph".
    ASSERT_EQ(names.size(), 11);
    EXPECT_EQ(names.first(), "Voltage");
    EXPECT_EQ(names.last(), "Min Ph-Ph");
    // Every list begins with "3". Current adds "N", and the phase-to-phase parameters use the
    // pairs "AB", "BC" and "CA".
    EXPECT_EQ(fPhasesFor(QStringLiteral("Voltage")), QStringList({"3", "A", "B", "C"}));
    EXPECT_EQ(fPhasesFor(QStringLiteral("Current")), QStringList({"3", "A", "B", "C", "N"}));
    EXPECT_EQ(fPhasesFor(QStringLiteral("V Ph-Ph")), QStringList({"3", "AB", "BC", "CA"}));
    EXPECT_EQ(fPhasesFor(QStringLiteral("Min Ph-Ph")), QStringList({"3", "AB", "BC", "CA"}));
    EXPECT_EQ(fPhasesFor(QStringLiteral("Power Factor")), QStringList({"3", "A", "B", "C"}));
}

// A format file whose scales cannot be drawn (written by hand, by another
// program or by an older version) reads, and each such strip in use gets its
// parameter's designed scale; drawable strips and strips beyond the count
// stay as they are.
TEST(ChartFormat, UndrawableScalesFromAFileGetTheDesignedScale)
{
    TestFolder folder;
    const QString path = folder.file("extreme.fmt");
    writeBytes(path, "Extreme\r\n 5 \r\n"
                     "\"Voltage\",\"A\",1E+17,99999999999999984,0.2\r\n"
                     "\"Current\",\"3\",1e999,0,0.4\r\n"
                     "\"kW\",\"3\",-1E+308,1E+308,0.6\r\n"
                     "\"Power Factor\",\"3\",5,5,0.8\r\n"
                     "\"Min V\",\"B\",130,100,1\r\n");
    ChartFormat format;
    // Strip 5 lies beyond the count of 5, so its undrawable 0 to 0 scale must survive the repair
    // untouched.
    format.strips[5] = {QStringLiteral("kVA"), QStringLiteral("3"), 0, 0, 0};
    ASSERT_TRUE(fLoadFormat(path, format));
    // Indices of the strips that were repaired: 0 too close, 1 infinite maximum, 2 maximum below
    // minimum, and 3 maximum equal to minimum. Strip 4 can be drawn and stays as read.
    EXPECT_EQ(zRepairScales(format), (std::vector<int>{0, 1, 2, 3}));
    const double expected[][2] = {{300, 0}, {100, 0}, {100, -100}, {100, -100}, {130, 100}, {0, 0}};
    for (int i = 0; i < kMaxStrips; ++i) {
        EXPECT_EQ(format.strips[i].maximum, expected[i][0]) << i;
        EXPECT_EQ(format.strips[i].minimum, expected[i][1]) << i;
    }
    // After one repair every strip in use can be drawn, so a second call changes nothing.
    EXPECT_TRUE(zRepairScales(format).empty());
}

// A scale fitted to the data: bounds on whole multiples of a tidy step, as
// the decimal numbers they look like (0.6, not 0.6000000000000001).
TEST(ChartFormat, FittedScalesHaveTidyBounds)
{
    const struct {
        double highest, lowest, maximum, minimum;
    } cases[] = {
        {137.2, 0.3, 150, 0},         // a current past the usual 100
        {124.9, 117.2, 126, 116},     // a voltage
        {45.2, -3.1, 50, -10},        // kilowatts, a little reverse power
        {95, 80, 95, 80},             // bounds on the step stay
        {-5.5, -12.25, -4, -14},
        {0.55, 0.05, 0.6, 0},
        {0.73, 0.12, 0.8, 0},
        {1000003, 1000000, 1000003, 1000000},
        {120, 120, 125, 115},         // a single value: a step either side
        {0, 0, 0.2, -0.2},
    };
    for (const auto &c : cases) {
        // Each case fits a highest and lowest value, and compares the bounds exactly so that a
        // float bound like 0.6000000000000001 would fail against 0.6; every fitted scale must also
        // pass fScaleProblem.
        const ScaleBounds fitted = fFittedScale({c.highest, c.lowest});
        EXPECT_EQ(fitted.maximum, c.maximum) << c.highest << " to " << c.lowest;
        EXPECT_EQ(fitted.minimum, c.minimum) << c.highest << " to " << c.lowest;
        EXPECT_FALSE(fScaleProblem(0, fitted.maximum, fitted.minimum));
    }
}

TEST(ChartFormat, DesignedScalesAndScaleProblems)
{
    // Every parameter's designed scale has its maximum above its minimum, and the lookup ignores
    // case.
    for (const QString &parameter : fParameterNames()) {
        const ScaleBounds designed = fDesignedScale(parameter);
        EXPECT_GT(designed.maximum, designed.minimum) << qPrintable(parameter);
        EXPECT_EQ(fDesignedScale(parameter.toLower()).maximum, designed.maximum) << qPrintable(parameter);
    }
    EXPECT_EQ(fDesignedScale(u"V Ph-Ph").maximum, 600);
    EXPECT_EQ(fDesignedScale(u"Power Factor").minimum, -100);
    EXPECT_EQ(fDesignedScale(u"Phase Angle +").maximum, 100);

    EXPECT_FALSE(fScaleProblem(0, 130, 100));
    // The messages number strips from 1, so index 1 reports "Strip 2", and they quote the bounds
    // as given.
    EXPECT_EQ(fScaleProblem(1, 100, 100), "Strip 2: Max (100) must be above Min (100).");
    EXPECT_EQ(fScaleProblem(0, 90, 100), "Strip 1: Max (90) must be above Min (100).");
    // These bounds differ, but by too little for the chart to draw between them.
    EXPECT_EQ(fScaleProblem(2, 1e17, 99999999999999984.0), "Strip 3: Max and Min are too close together to draw.");
    EXPECT_EQ(fScaleProblem(3, 1e308, -1e308), "Strip 4: Max and Min are too far apart to draw.");
    EXPECT_EQ(fScaleProblem(5, INFINITY, 0), "Strip 6: Max and Min must be numbers the chart can draw.");
}
