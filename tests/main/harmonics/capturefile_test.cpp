// The capture file: the values its header takes from the "rc" reply, its
// name and layout, and reading it back.

#include "capturefixture.h"
#include "referencefiles.h"
#include "testfolder.h"

#include "harmonics/capturefile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace harmonics;
using namespace capturefixture;

namespace {

// Eleven "rc" lines with the service type, CT ratio, range and firmware given.
QStringList configuration(const QString &ratio, const QString &range, const QString &firmware)
{
    // Index 5 is the service type (6 here), 6 the CT ratio, 7 the range and 10 the firmware.
    return {"1", "18", "15", "0", "0", "6", ratio, range, "0", "0", firmware};
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that will not open reads as empty bytes, so the reference comparison reports the
    // mismatch.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Before 3.3, or with even hundredths, the stored ratio is divided by ten, rounding halves to
// even: 605 gives 60.5 and then 60, while 615 gives 61.5 and then 62. Odd hundredths keep it as
// stored. The range is looked up as untrimmed text, so " 4" matches nothing and, like "7", falls
// to 1000.
TEST(CaptureConfig, CtRatioByFirmwareAndRangeByText)
{
    const struct {
        const char *firmware, *ratio, *range;
        int ctRatio, amps;
    } cases[] = {
        {"3.2", "600", "4", 60, 100},   // before 3.3: stored ten times over
        {"3.31", "600", "4", 600, 100}, // 331 is odd: as stored
        {"3.30", "600", "0", 60, 5},    // 330 is even
        {"3.35", "605", "6", 605, 500},
        {"3.0", "605", "3", 60, 50},    // 60.5 rounds to the even 60
        {"3.0", "615", "7", 62, 1000},  // 61.5 to 62; an unknown range is 1000
        {"3.2", "600", " 4", 60, 1000}, // compared as text
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.firmware);
        const CaptureConfig config = fCaptureConfig(configuration(c.ratio, c.range, c.firmware));
        EXPECT_EQ(config.ctRatio, c.ctRatio);
        EXPECT_EQ(config.currentRange, c.amps);
        EXPECT_EQ(config.configCode, 6);
    }
}

// Two hex digits starting at a one-based character position: "85 0A" at 4 reads "0A". The high bit
// set means positive: 0x85 is 5, 0x05 is -5, 0x0A is -10, and 0x80 and 0x00 are both 0. A position
// of 0, a short field or a non-hex digit gives no value, and lower-case digits are accepted.
TEST(CaptureFile, FieldsAreSignAndMagnitude)
{
    const struct {
        const char *line;
        int position;
        std::optional<int> value;
    } cases[] = {{"80", 1, 0},      {"00", 1, 0},       {"FF", 1, 127},       {"7F", 1, -127},
                 {"85", 1, 5},      {"05", 1, -5},      {"ff", 1, 127},       {"85 0A", 4, -10},
                 {"G0", 1, {}},     {"8", 1, {}},       {"85 0", 4, {}},      {"85", 0, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(fDecodeField(QString::fromLatin1(c.line), c.position), c.value);
    }
}

// The written file must equal the reference byte for byte, and reading it back returns the header
// values with the date as two-digit month-day-year.
TEST(CaptureFile, NameAndLayoutByteForByte)
{
    EXPECT_EQ(captureFileName("Plant 2", QDate(2010, 3, 7)), "Plant 2 03-07-2010.hrm");
    EXPECT_EQ(timedCaptureFileName("Plant 2", QDateTime(QDate(2010, 3, 7), QTime(9, 5, 3))),
              "Plant 2 03-07-2010 09-05-03.hrm");
    TestFolder folder;
    const QString path = folder.file("capture.hrm");
    const CaptureConfig config{3.35f, 2, 60, 100};
    const QStringList samples = sampleLines({knownHarmonics(), sine(40, 20), sine(100), sine(30), sine(90), sine(20)});
    ASSERT_TRUE(conv::writeTextFile(path, captureFileLines("Plant 2", config, QDateTime(QDate(2010, 3, 7), QTime(9, 5, 3)),
                                                           samples)));
    referencefiles::expectMatches(QStringLiteral(ZZ_HARMONICS_REFERENCE_DIR "/capture.hrm"), fileBytes(path));

    QString problem;
    const auto capture = readCaptureFile(path, &problem);
    ASSERT_TRUE(capture) << problem.toStdString();
    EXPECT_EQ(capture->header.location, "Plant 2");
    EXPECT_EQ(capture->header.serviceType, 2);
    EXPECT_EQ(capture->header.ctRatio, 60);
    EXPECT_EQ(capture->header.currentRange, 100);
    EXPECT_EQ(capture->header.date, "03-07-10");
    EXPECT_EQ(capture->header.time, "09:05:03");
    EXPECT_EQ(capture->samples, samples);
}

// A header line with no commas falls back to service type 2, ratio 1 and range 100. The empty
// sample list still reads back a full set of samples.
TEST(CaptureFile, HeaderWithoutCommaTakesTheDefaults)
{
    TestFolder folder;
    const QString path = folder.file("old.hrm");
    ASSERT_TRUE(writeCapture(path, {"Plant 2", "03-07-10", "14:05:09"}, {}));
    const auto capture = readCaptureFile(path, nullptr);
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->header.serviceType, 2);
    EXPECT_EQ(capture->header.ctRatio, 1);
    EXPECT_EQ(capture->header.currentRange, 100);
    EXPECT_EQ(capture->header.date, "03-07-10");
    EXPECT_EQ(capture->header.time, "14:05:09");
    EXPECT_EQ(capture->samples.size(), kCaptureSamples);
}

TEST(CaptureFile, UnreadableCapturesSayWhy)
{
    TestFolder folder;
    const QStringList lines = standardHeader() + sampleLines({});
    const auto with = [&](int index, const QString &line) {
        QStringList changed = lines;
        changed[index] = line;
        return changed;
    };
    const struct {
        const char *name;
        QStringList lines;
        const char *problem;
    } cases[] = {
        {"short", lines.mid(0, 100), "it holds 96 of the 128 sample lines"},
        {"damaged", with(10, "80 80 80 8O 80 80"), "sample line 7 has no hexadecimal field at character 10"},
        {"clipped", with(4, "80 80 80 80 80"), "sample line 1 holds 14 characters, not the 17 of its six fields"},
        {"values", with(1, "2,x,100"), "its recording values cannot be read"},
        {"headonly", lines.mid(0, 2), "its header is incomplete"},
        // What the layout does not allow, though every field decodes.
        {"longline", with(8, "80 80 80 80 80 80" + QString(20'000'000, QLatin1Char('0'))),
         "sample line 5 holds 20000017 characters, not the 17 of its six fields"},
        {"trailing", with(131, "80 80 80 80 80 80 "), "sample line 128 holds 18 characters, not the 17 of its six fields"},
        {"extra", lines + QStringList{"80 80 80 80 80 80"}, "it holds more than the 128 sample lines"},
        {"header99", with(1, "99,99,99"), "its service type 99 is not one of the unit's (0 to 9)"},
        {"service10", with(1, "10,60,100"), "its service type 10 is not one of the unit's (0 to 9)"},
        {"servicenegative", with(1, "-1,60,100"), "its service type -1 is not one of the unit's (0 to 9)"},
        {"range99", with(1, "2,60,99"), "its current range of 99 amperes is not one of the unit's"},
        {"range0", with(1, "2,60,0"), "its current range of 0 amperes is not one of the unit's"},
        {"location", with(0, QString(249, QLatin1Char('x'))), "its location line is longer than a location can be"},
    };
    // Each case gets its own file, named after the case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QString::fromLatin1(c.name));
        ASSERT_TRUE(conv::writeTextFile(path, c.lines));
        QString problem;
        EXPECT_FALSE(readCaptureFile(path, &problem));
        EXPECT_EQ(problem, c.problem);
    }
    QString problem;
    EXPECT_FALSE(readCaptureFile(folder.file("missing.hrm"), &problem));
    EXPECT_EQ(problem, "the file cannot be opened");
}

TEST(CaptureFile, EveryServiceTypeAndRangeTheUnitGivesReadsBack)
{
    TestFolder folder;
    const QString path = folder.file("capture.hrm");
    QStringList accepted;
    for (int service = 0; service <= 9; ++service)
        for (int amps : {5, 10, 25, 50, 100, 250, 500, 1000}) {
            const QString config = QStringLiteral("%1,60,%2").arg(service).arg(amps);
            ASSERT_TRUE(writeCapture(path, standardHeader(config), {}));
            const auto capture = readCaptureFile(path, nullptr);
            if (capture && capture->header.serviceType == service && capture->header.currentRange == amps)
                accepted << config;
        }
    EXPECT_EQ(accepted.size(), 10 * 8) << accepted.join(' ').toStdString();
    // Blank lines after the samples are only the file's end; the longest location a name takes is read.
    ASSERT_TRUE(conv::writeTextFile(path, standardHeader() + sampleLines({}) + QStringList{"", "  ", ""}));
    EXPECT_TRUE(readCaptureFile(path, nullptr));
    QStringList longest = standardHeader();
    // 248 characters are accepted, while the 249 of the "location" case above are refused.
    longest[0] = QString(248, QLatin1Char('x'));
    ASSERT_TRUE(conv::writeTextFile(path, longest + sampleLines({})));
    EXPECT_TRUE(readCaptureFile(path, nullptr));
}
