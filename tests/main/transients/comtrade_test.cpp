// The COMTRADE writer: the layout of the files, and the values an
// independent reader of the standard (comtrade_read.py) takes from them
// against the harmonic analysis and the transient capture.

#include "../harmonics/capturefixture.h"
#include "transientfixture.h"
#include "transients/comtrade.h"

#include "harmonics/harmonicanalysis.h"
#include "testfolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>

using namespace transients;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file never matches the
// expected text.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the independent reader makes of <base>.cfg and .dat; empty with the
// reader's complaint in `complaint` when it refuses them.
QJsonObject readBack(const QString &base, QString *complaint = nullptr)
{
    // Runs the reader on the .cfg and waits up to 30 seconds.
    QProcess reader;
    reader.start("/usr/bin/python3", {ZZ_COMTRADE_READER, base + ".cfg"});
    reader.waitForFinished(30000);
    // Standard error is captured before the exit status is checked, so the complaint is there even
    // when the reader refuses the files.
    if (complaint) *complaint = QString::fromUtf8(reader.readAllStandardError());
    // A crash or a nonzero exit code yields an empty object, which the tests treat as a refusal.
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) return {};
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

double rms(const QJsonArray &values)
{
    double squares = 0;
    // Root of the mean of the squares of the values.
    for (const QJsonValue &v : values) squares += v.toDouble() * v.toDouble();
    return std::sqrt(squares / values.size());
}

TEST(Comtrade, FilesFollowTheLayoutLineByLine)
{
    ComtradeRecord record;
    record.station = "Plant, 2";
    record.device = "20417";
    record.sampleRate = 7680;
    record.start = QDateTime(QDate(2010, 3, 7), QTime(14, 5, 9, 250));
    // The fields land in the .cfg in this order: name, phase, units, multiplier, offset, then
    // primary and secondary.
    ComtradeChannel volts{"Voltage A", "A", "V", 1.5, 0, 1, 1, {-3, 0, 127}};
    ComtradeChannel amps{"Current A", "A", "A", 0.25, -1, 60, 1, {5, 6, 7}};
    record.channels = {volts, amps};
    TestFolder folder;
    const QString base = folder.file("record");
    QString error;
    ASSERT_TRUE(writeComtrade(base, record, &error)) << error.toStdString();
    // The comma in the station name becomes a space. "2,2A,0D" gives two channels, both analog and
    // none digital. Each channel line carries an empty circuit field, a skew of 0, and the minimum
    // and maximum of its samples (-3 and 127, 5 and 7). "7680,3" gives the rate and the last
    // sample number, and both timestamps come day first with microseconds.
    EXPECT_EQ(contents(base + ".cfg"),
              "Plant  2,20417,1999\r\n"
              "2,2A,0D\r\n"
              "1,Voltage A,A,,V,1.5,0,0,-3,127,1,1,P\r\n"
              "2,Current A,A,,A,0.25,-1,0,5,7,60,1,P\r\n"
              "60\r\n"
              "1\r\n"
              "7680,3\r\n"
              "07/03/2010,14:05:09.250000\r\n"
              "07/03/2010,14:05:09.250000\r\n"
              "ASCII\r\n"
              "1\r\n");
    // Each row holds the sample number, the time offset in whole microseconds and the raw values;
    // 1/7680 s is 130.2 µs, so the rows read 0, 130 and 260.
    EXPECT_EQ(contents(base + ".dat"),
              "1,0,-3,5\r\n"
              "2,130,0,6\r\n"
              "3,260,127,7\r\n");
}

TEST(Comtrade, TheReaderTakesTheHarmonicCaptureAtTheAnalysisScale)
{
    using namespace capturefixture;
    TestFolder folder;
    const QString path = folder.file("Plant 2 03-07-10.hrm");
    // The six channels follow the order of the keys below: VA, IA, VB, IB, VC, IC.
    const Channels channels{knownHarmonics(), sine(40, 30), sine(100, 120), sine(20, 150), sine(90, 240), sine(70, 270)};
    ASSERT_TRUE(writeCapture(path, standardHeader("5,60,250"), channels));
    QString problem;
    const auto capture = harmonics::readCaptureFile(path, &problem);
    ASSERT_TRUE(capture) << problem.toStdString();
    const QString base = folder.file("export");
    ASSERT_TRUE(writeComtrade(base, captureRecord(*capture, "20417"), nullptr));

    QString complaint;
    const QJsonObject read = readBack(base, &complaint);
    ASSERT_FALSE(read.isEmpty()) << complaint.toStdString();
    EXPECT_EQ(read["station"].toString(), "Plant 2");
    EXPECT_EQ(read["device"].toString(), "20417");
    EXPECT_EQ(read["start"].toString(), "2010-03-07T14:05:09.000000");
    // 7680 is 128 samples a cycle times 60, matching the 128 values each channel must hold.
    EXPECT_EQ(read["rates"].toArray()[0].toArray()[0].toDouble(), 7680);
    const QJsonArray read_channels = read["channels"].toArray();
    ASSERT_EQ(read_channels.size(), 6);
    // The analysis' RMS of each channel, as the window shows it.
    const char *const keys[] = {"VA", "IA", "VB", "IB", "VC", "IC"};
    for (int c = 0; c < 6; ++c) {
        harmonics::CycleBuffer buffer{};
        const double basis = harmonics::zLoadChannel(*capture, keys[c], buffer);
        const QChar phase = QChar(keys[c][1]);
        const bool voltage = keys[c][0] == 'V';
        // The 5 and the 250 are the ones the capture header carries; volts use voltageScale, and
        // amps take the basis times 10 times 60 over the range divisor.
        const double analysed = voltage ? basis * harmonics::voltageScale(5, phase)
                                        : basis * 10 * 60 / harmonics::currentRangeDivisor(250);
        const QJsonObject ch = read_channels[c].toObject();
        EXPECT_EQ(ch["units"].toString(), voltage ? "V" : "A") << keys[c];
        EXPECT_EQ(ch["phase"].toString(), QString(phase)) << keys[c];
        ASSERT_EQ(ch["values"].toArray().size(), 128) << keys[c];
        // The tolerance is relative, one part in a million of the expected RMS.
        EXPECT_NEAR(rms(ch["values"].toArray()), analysed, 1e-6 * analysed) << keys[c];
        // Sample by sample the values follow the capture's samples.
        const QJsonArray values = ch["values"].toArray();
        // This factor carries each raw capture sample onto the exported value, and each of the 128
        // values must match within 1e-9.
        const double perUnit = analysed * std::sqrt(128.0) / basis;
        for (int i = 0; i < 128; ++i) EXPECT_NEAR(values[i].toDouble(), channels[c][i] * perUnit, 1e-9) << keys[c] << i;
    }
}

TEST(Comtrade, TheReaderTakesTheTransientCyclesAsTheFileHoldsThem)
{
    QString problem;
    const auto capture = parseTransientText(transientfixture::sagCapture(25), &problem);
    ASSERT_TRUE(capture) << problem.toStdString();
    TestFolder folder;
    const QString base = folder.file("transient");
    ASSERT_TRUE(writeComtrade(base, transientRecord(*capture, "20417"), nullptr));
    QString complaint;
    const QJsonObject read = readBack(base, &complaint);
    ASSERT_FALSE(read.isEmpty()) << complaint.toStdString();
    EXPECT_EQ(read["start"].toString(), "2010-03-07T14:05:09.000000");
    // One sample per cycle at 60 a second, with 25 samples for the 25 cycles, each sample being
    // that cycle's stored RMS.
    EXPECT_EQ(read["rates"].toArray()[0].toArray()[0].toDouble(), 60);
    EXPECT_EQ(read["rates"].toArray()[0].toArray()[1].toInt(), 25);
    const QJsonArray channels = read["channels"].toArray();
    ASSERT_EQ(channels.size(), kChannels);
    for (int c = 0; c < kChannels; ++c) {
        const QJsonArray values = channels[c].toObject()["values"].toArray();
        ASSERT_EQ(values.size(), 25);
        for (int n = 0; n < 25; ++n) EXPECT_NEAR(values[n].toDouble(), capture->cycles[n].rms[c], 1e-9) << c << " " << n;
    }
}

TEST(Comtrade, TheReaderRefusesFilesOutsideTheLayout)
{
    ComtradeRecord record;
    record.station = "Plant 2";
    record.device = "20417";
    record.start = QDateTime(QDate(2010, 3, 7), QTime(14, 5, 9));
    record.channels = {ComtradeChannel{"Voltage A", "A", "V", 1, 0, 1, 1, {1, 2}}};
    TestFolder folder;
    const QString base = folder.file("r");
    ASSERT_TRUE(writeComtrade(base, record, nullptr));
    // The untouched files must be accepted first, so each refusal below comes from that case's
    // single edit alone.
    ASSERT_FALSE(readBack(base).isEmpty());
    const QByteArray cfg = contents(base + ".cfg");
    struct Case {
        const char *what;
        QByteArray from;
        QByteArray to;
    };
    // "60,2" is the rate line for the two samples; raising the last sample to 3 no longer matches
    // the two rows in the .dat.
    const Case cases[] = {
        {"bare LF", "\r\n", "\n"},
        {"revision", ",1999", ",1991"},
        {"field count", "1,Voltage A,A,,V", "1,Voltage A,A,V"},
        {"endsamp", "60,2", "60,3"},
        {"date", "07/03/2010", "2010-03-07"},
        {"file type", "ASCII", "BINARY"},
    };
    for (const Case &c : cases) {
        QFile out(base + ".cfg");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The copy keeps cfg intact, because replace edits in place and every case must start from
        // the original text.
        out.write(QByteArray(cfg).replace(c.from, c.to));
        out.close();
        QString complaint;
        EXPECT_TRUE(readBack(base, &complaint).isEmpty()) << c.what;
        // A refusal must come with the reader's complaint, not just an empty result.
        EXPECT_FALSE(complaint.isEmpty()) << c.what;
    }
}

}  // namespace
