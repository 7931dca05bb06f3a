// Each file the programs read, cut at every length up to a few hundred bytes
// and at a spread of longer ones (a copy stopped short, a disk that filled):
// the reader never crashes, and either says the file is incomplete or gives
// exactly the complete records it holds, never a record made from a cut one.

#include "dayserial.h"
#include "harmonics/capturefile.h"
#include "recordfiles.h"
#include "reports/minmaxreport.h"
#include "scripteddialogs.h"
#include "strip/chartformat.h"
#include "testfolder.h"
#include "textfile.h"
#include "trend/downloadlist.h"
#include "trend/interruptions.h"
#include "trend/modSVChart.h"
#include "trend/trendload.h"
#include "trend/viewstate.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

using namespace modSVChart;

namespace {

// Opening the file is only an EXPECT, so a missing file records a failure and the sweep goes on
// with empty bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// WriteOnly truncates, so each cut replaces the whole earlier content. The ASSERT returns only
// from this helper, and the caller then goes on reading whatever the path holds.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every length up to 400 bytes, then one in 37 up to the whole file.
std::vector<int> cutLengths(qsizetype size)
{
    // The lengths always start at 0, the empty file, and never include the whole size. A file that
    // is already empty gives no lengths. For 500 bytes, the lengths are 0 to 399 one by one, then
    // 400, 437 and 474: 403 cuts.
    std::vector<int> lengths;
    for (int n = 0; n < size; n += n < 400 ? 1 : 37) lengths.push_back(n);
    return lengths;
}

// Lines ended by a line end within the first `length` bytes.
int endedLines(const QByteArray &bytes, int length) { return int(bytes.left(length).count('\n')); }

// The file of each test, written by the programs' own writer; the figures
// of its sweep are printed at the end.
struct Sweep : ::testing::Test {
    // The fixture is built anew for each test, so each sweep writes into a fresh folder with
    // counters at zero. The path ends in a slash, so file names are appended to it directly.
    TestFolder folder;
    QString dir = folder.file("sweep/");
    int cuts = 0;
    int reported = 0;
    void SetUp() override { QDir().mkpath(dir); }
    // Every cut counted but not reported is one the reader accepted and the test then checked.
    void TearDown() override
    {
        std::printf("sweep %s: %d cuts, %d reported as incomplete, %d gave their complete records\n",
                    ::testing::UnitTest::GetInstance()->current_test_info()->name(), cuts, reported, cuts - reported);
    }
};

}  // namespace

TEST_F(Sweep, TrendFile)
{
    // The day serial is dereferenced unchecked, so this date must convert.
    const QDate date(2010, 3, 7);
    const double day = *conv::daySerial(2010, 3, 7);
    // The three lines before the records are the location, the header triple and a blank line. The
    // check on recorded samples below subtracts these three.
    QStringList lines{"Plant 2, North", records::headerTripleLine(2, 15), QString()};
    for (int k = 0; k < 5; ++k) {
        records::TrendValues v{};
        // Each value differs by record and by field, so a digit lost at a cut changes a value
        // rather than repeating another.
        for (int i = 0; i < records::kTrendValues; ++i) v[i] = 1000 + 37 * i + k;  // "103.7": cuts show
        lines << records::trendRecordLine(v);
    }
    const QString path = dir + records::trendFileName(date);
    ASSERT_TRUE(conv::writeTextFile(path, lines));
    const QByteArray whole = readAll(path);
    // The whole file is loaded first, and the first five samples are kept as the reference for
    // every cut.
    ASSERT_EQ(fLoadDays(dir, day, 1, kTrendSampleCount, modSVChart::loadedInterruptions(), modSVChart::programTrend()).stop, LoadStop::None);
    const std::vector<TrendSample> full(trendSamples.begin(), trendSamples.begin() + 5);

    for (int length : cutLengths(whole.size())) {
        SCOPED_TRACE(length);
        ++cuts;
        writeBytes(path, whole.left(length));
        const auto loaded = fLoadDays(dir, day, 1, kTrendSampleCount, modSVChart::loadedInterruptions(), modSVChart::programTrend());
        // A cut load may only end in FileFailed or None. None means every recorded slot must be
        // one of the five, byte for byte.
        if (loaded.stop == LoadStop::FileFailed) {  // the cut is reported
            ++reported;
            continue;
        }
        ASSERT_EQ(loaded.stop, LoadStop::None);
        int recorded = 0;
        for (int k = 0; k < 96; ++k) {
            if (!recordedSamples[k]) continue;
            ++recorded;
            ASSERT_LT(k, 5);
            EXPECT_EQ(std::memcmp(&trendSamples[k], &full[k], sizeof(TrendSample)), 0) << "sample " << k;
        }
        // Each line end past the header closes a complete record, which must then be loaded. For
        // example, a cut holding 5 line ends needs at least 2 recorded samples.
        EXPECT_GE(recorded, std::max(0, endedLines(whole, length) - 3));
    }
}

TEST_F(Sweep, DownloadSummary)
{
    const QString svdata = dir;
    const QString name = "Plant 2 03-07-2010.dnl";
    ASSERT_TRUE(conv::writeTextFile(svdata + name, {"Plant 2, North", "2/50/15", "20417", "H100305.dat",
                                                    "H100306.dat", "M100307.dat", "I100307.dat"}));
    const QByteArray whole = readAll(svdata + name);
    const auto full = records::readDownloadSummary(svdata + name);
    ASSERT_TRUE(full);
    // The day files listed by the full summary; a cut summary may list only some of these.
    const QStringList fullDays = fDaysOfDownload(svdata, name).dayFiles;

    for (int length : cutLengths(whole.size())) {
        SCOPED_TRACE(length);
        ++cuts;
        writeBytes(svdata + name, whole.left(length));
        // This check runs for every cut, including those the summary reader refuses.
        for (const QString &day : fDaysOfDownload(svdata, name).dayFiles) EXPECT_TRUE(fullDays.contains(day));
        const auto cut = records::readDownloadSummary(svdata + name);
        // An empty result is the reader reporting the cut.
        if (!cut) {
            ++reported;
            continue;
        }
        EXPECT_EQ(cut->location, full->location);
        EXPECT_EQ(cut->header, full->header);
        // The unit id line can itself be cut, so only a prefix is required.
        EXPECT_TRUE(full->unitId.startsWith(cut->unitId));
        ASSERT_LE(cut->files.size(), full->files.size());
        for (qsizetype i = 0; i < cut->files.size(); ++i) {
            // Only the last name can be cut; the reader's callers take a name
            // that is no record file's for nothing.
            if (i + 1 < cut->files.size())
                EXPECT_EQ(cut->files[i], full->files[i]);
            else
                EXPECT_TRUE(full->files[i].startsWith(cut->files[i]));
        }
    }
}

TEST_F(Sweep, FormatFile)
{
    ChartFormat format;
    format.title = "Feeder 3, east";
    format.stripCount = 3;
    format.strips[0] = {"Voltage", "3", 130.25, 100.5, 0.3125};
    format.strips[1] = {"Current", "N", 200, 0, 0.6375};
    format.strips[2] = {"Watts", "A", 12345.5, -12345.5, 0.9625};
    const QString path = dir + "SCFormat.fmt";
    ASSERT_TRUE(zSaveFormat(path, format));
    const QByteArray whole = readAll(path);

    // A format is either refused or read with every strip exact. A read that keeps some strips and
    // drops others fails the stripCount check.
    for (int length : cutLengths(whole.size())) {
        SCOPED_TRACE(length);
        ++cuts;
        writeBytes(path, whole.left(length));
        ChartFormat read;
        if (!fLoadFormat(path, read)) {
            ++reported;
            continue;
        }
        EXPECT_EQ(read.title, format.title);
        // ASSERT stops the test here, so the strip loop never indexes beyond the strips that were
        // read.
        ASSERT_EQ(read.stripCount, format.stripCount);
        for (int i = 0; i < format.stripCount; ++i) {
            EXPECT_EQ(read.strips[i].parameter, format.strips[i].parameter);
            EXPECT_EQ(read.strips[i].phase, format.strips[i].phase);
            EXPECT_EQ(read.strips[i].maximum, format.strips[i].maximum);
            EXPECT_EQ(read.strips[i].minimum, format.strips[i].minimum);
            EXPECT_EQ(read.strips[i].position, format.strips[i].position);
        }
    }
}

TEST_F(Sweep, ViewState)
{
    const ViewState state{"Plant 2 download on 03-07-2010", {0.3125, 0.6375, 0.9625}};
    const QString path = dir + "SVStrp.dat";
    ASSERT_TRUE(zSaveViewState(path, state));
    const QByteArray whole = readAll(path);

    // No cut is ever counted as reported here, since the reader must accept every cut.
    for (int length : cutLengths(whole.size())) {
        SCOPED_TRACE(length);
        ++cuts;
        writeBytes(path, whole.left(length));
        const auto read = fReadViewState(path);
        // What a cut keeps must be a prefix of the state: the list text a prefix of the saved
        // text, and the positions the leading saved ones.
        ASSERT_TRUE(read);  // the file exists: what it holds is restored
        EXPECT_TRUE(state.listText.startsWith(read->listText));
        ASSERT_LE(read->positions.size(), state.positions.size());
        for (std::size_t i = 0; i < read->positions.size(); ++i) EXPECT_EQ(read->positions[i], state.positions[i]);
    }
}

TEST_F(Sweep, HarmonicCapture)
{
    // The reference capture is copied into the sweep folder, so cutting it never touches the
    // reference.
    const QString reference = QStringLiteral(ZZ_TESTS_DIR "/main/harmonics/reference/capture.hrm");
    const QByteArray whole = readAll(reference);
    const QString path = dir + "capture.hrm";
    writeBytes(path, whole);
    QString problem;
    const auto full = harmonics::readCaptureFile(path, &problem);
    ASSERT_TRUE(full) << problem.toStdString();

    for (int length : cutLengths(whole.size())) {
        SCOPED_TRACE(length);
        ++cuts;
        writeBytes(path, whole.left(length));
        const auto cut = harmonics::readCaptureFile(path, &problem);
        // A refusal must come with a reason in problem.
        if (!cut) {
            ++reported;
            EXPECT_FALSE(problem.isEmpty());
            continue;
        }
        // An accepted cut must give every sample of the full capture, not a shorter run.
        EXPECT_EQ(cut->samples, full->samples);
        EXPECT_EQ(cut->header.location, full->header.location);
        EXPECT_EQ(cut->header.time, full->header.time);
    }
}

TEST_F(Sweep, InterruptionFile)
{
    ScriptedDialogs dialogs;
    const QString path = dir + "I100307.dat";
    ASSERT_TRUE(conv::writeTextFile(path, {"Plant 2, North", " 2 ", "03-07-2010", " 3 ",
                                           "60,61,62,70,71,72,240,10,3,7,14,5,39",
                                           "10,20,30,40,50,60,1005,10,12,31,23,59,59",
                                           "100,101,102,110,111,112,-1,10,3,8,1,2,33"}));
    const QByteArray whole = readAll(path);
    // The first argument is passed as null. The three records then fill interruptionCount and
    // interruptions, which each cut read below reuses.
    zGetBlinkInfo(nullptr, path, modSVChart::programInterruptions());
    ASSERT_EQ(interruptionCount, 3);
    const auto full = interruptions;

    for (int length : cutLengths(whole.size())) {
        SCOPED_TRACE(length);
        ++cuts;
        writeBytes(path, whole.left(length));
        // The count is reset so that a read that stops early is judged by what it found, not by
        // the previous read's count.
        interruptionCount = 0;
        zGetBlinkInfo(nullptr, path, modSVChart::programInterruptions());
        // Here a cut is never counted as reported. It passes when the records it yields match the
        // full file's in start, duration and third minimum voltage.
        ASSERT_LE(interruptionCount, 3);
        for (int i = 0; i < interruptionCount; ++i) {
            EXPECT_EQ(interruptions[i].start, full[i].start) << i;
            EXPECT_EQ(interruptions[i].durationCycles, full[i].durationCycles) << i;
            EXPECT_EQ(interruptions[i].minVolts[2], full[i].minVolts[2]) << i;
        }
    }
}

TEST_F(Sweep, MinMaxFile)
{
    QStringList lines{"Plant 2", " 2 ", "03-07-2010"};
    // Five groups of three phases, each with two lines, give 30 record lines after the three
    // header lines.
    for (int g = 0; g < 5; ++g)
        for (int p = 0; p < 3; ++p) {
            lines << QStringLiteral("%1,10,3,%2,%3,%4,47").arg(1254 + 100 * g + 10 * p).arg(5 + g).arg(13 + p).arg(10 * g + p);
            lines << QStringLiteral("%1,10,3,%2,%3,%4,59").arg(1106 + 100 * g + 10 * p).arg(5 + g).arg(12 + p).arg(5 * g);
        }
    const QString path = dir + "M100307.dat";
    ASSERT_TRUE(conv::writeTextFile(path, lines));
    const QByteArray whole = readAll(path);
    const auto full = reports::fReadMinMax(path);
    ASSERT_TRUE(full);

    for (int length : cutLengths(whole.size())) {
        SCOPED_TRACE(length);
        ++cuts;
        writeBytes(path, whole.left(length));
        const auto cut = reports::fReadMinMax(path);
        if (!cut) {
            ++reported;
            continue;
        }
        for (int g = 0; g < reports::kMinMaxGroups; ++g)
            for (int p = 0; p < 3; ++p)
                for (bool maximum : {true, false}) {
                    const auto &a = maximum ? cut->maxTable[g][p] : cut->minTable[g][p];
                    const auto &b = maximum ? full->maxTable[g][p] : full->minTable[g][p];
                    // A cut may leave entries absent. Only entries marked present are compared,
                    // and they must hold the full file's value and its minute and second.
                    if (!a.present) continue;
                    EXPECT_EQ(a.value, b.value) << g << p << maximum;
                    EXPECT_EQ(a.at.second, b.at.second) << g << p << maximum;
                    EXPECT_EQ(a.at.minute, b.at.minute) << g << p << maximum;
                }
    }
}
