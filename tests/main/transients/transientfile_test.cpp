// Reading transient capture files back: what the download writes, and what
// the layout does not allow.

#include "transientfixture.h"
#include "transients/transientfile.h"

#include "testfolder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace transients;
using namespace transientfixture;

namespace {

TEST(TransientFile, ReadsWhatTheDownloadWrites)
{
    // Three frames read back as two cycles. The location holds a comma, which must survive the
    // comma-separated header line.
    const QString text = download::transientFileText(
        setup(5), QStringLiteral("Plant, 2"), kStart,
        frames({{40000, 100, 40000, 100, 40000, 100}, {40000, 10000, 30000, 2500, 10000, 400}, {0, 0, 1, 1, 65535, 65535}}));
    QString problem;
    const auto file = parseTransientText(text, &problem);
    ASSERT_TRUE(file) << problem.toStdString();
    EXPECT_EQ(file->location, "Plant, 2");
    EXPECT_EQ(file->service, "240 Volt 4 Wire Delta");
    EXPECT_EQ(file->currentRange, 100);
    EXPECT_EQ(file->ctRatio, 60);
    EXPECT_EQ(file->start, kStart);
    ASSERT_EQ(file->cycles.size(), 2);
    // sqrt(word) x scale x 4, and sqrt(word) x 100 x 0.00533, as written with one decimal.
    const std::array<double, 6> first{110.2, 53.3, 95.4, 26.6, 109.7, 10.7};
    // Currents worked through: 10000 gives sqrt 100 × 100 × 0.00533 = 53.3; 2500 gives 50 × 0.533
    // = 26.65, written 26.6; 65535 gives about 256 × 0.533 = 136.4. A zero word reads 0.0 in
    // either kind of channel.
    const std::array<double, 6> second{0.0, 0.0, 0.6, 0.5, 280.9, 136.4};
    for (int c = 0; c < kChannels; ++c) {
        EXPECT_DOUBLE_EQ(file->cycles[0].rms[c], first[c]) << c;
        EXPECT_DOUBLE_EQ(file->cycles[1].rms[c], second[c]) << c;
    }
}

// Clamp inputs reach three times as far as milliamp inputs ("0-750A"): the
// viewer reads back every range either kind of unit writes.
TEST(TransientFile, ReadsTheRangeOfEveryInputTheDownloadWrites)
{
    for (const char *firmware : {"3.0", "3.31"})
        for (int code = 0; code <= 7; ++code) {
            // A setup reply of 12 fields, all "0" except the ones set here: field 7 carries the
            // range code and field 10 the firmware.
            QStringList reply(12, QStringLiteral("0"));
            reply[5] = QStringLiteral("2");
            reply[6] = QStringLiteral("60");
            reply[7] = QString::number(code);
            reply[10] = QString::fromLatin1(firmware);
            const auto written = download::fTransientSetup(reply, {120, 120, 120});
            QString problem;
            const auto file = parseTransientText(
                download::transientFileText(written, QStringLiteral("Plant 2"), kStart, QByteArray()), &problem);
            ASSERT_TRUE(file) << firmware << " code " << code << ": " << problem.toStdString();
            EXPECT_EQ(file->currentRange, written.currentRange) << firmware << " code " << code;
        }
}

TEST(TransientFile, ACaptureWithoutCyclesIsEmpty)
{
    // Twelve bytes are exactly one frame of six two-byte words, which only calibrates, so it
    // yields no cycle, just as no bytes at all do; the start time still comes from the header.
    for (const QByteArray &captured : {QByteArray(), QByteArray(12, 'x')}) {
        QString problem;
        const auto file = parseTransientText(download::transientFileText(setup(), "Plant 2", kStart, captured), &problem);
        ASSERT_TRUE(file) << problem.toStdString();
        EXPECT_TRUE(file->cycles.isEmpty());
        EXPECT_EQ(file->start, kStart);
    }
}

TEST(TransientFile, RefusesWhatTheLayoutDoesNotAllow)
{
    const QStringList good = sagCapture(3).split("\r\n");
    // nullptr as the problem pointer is accepted when the reason is not wanted.
    ASSERT_TRUE(parseTransientText(good.join("\r\n"), nullptr));
    // Each case changes one line (0-based) of a good file.
    struct Case {
        const char *what;
        int line;
        std::function<QString(QString)> change;
    };
    // swap makes a change that replaces the text from with to inside the line.
    const auto swap = [](const char *from, const char *to) {
        return [=](QString l) { return l.replace(QString(from), QString(to)); };
    };
    const Case cases[] = {
        {"location key", 0, swap("Location, ", "Place, ")},
        {"service", 1, swap("3 Phase Y", "3 Phase Z")},
        {"current range", 2, swap("0-100 Amps", "0-70 Amps")},
        {"ratio", 3, swap("60:1", "60:2")},
        {"date", 4, swap("03-07-10", "02-30-10")},
        {"time", 5, swap("14:05:09", "24:05:09")},
        {"columns", 6, swap("Current C", "Current D")},
        {"cycle order", 8, swap(" 1 ,", " 2 ,")},
        {"two decimals", 7, [](QString l) { return l + "5"; }},
        {"five values", 7, [](QString l) { return l.left(l.lastIndexOf(',')); }},
        {"a letter", 9, swap(" 2 ,", " Z ,")},
        {"next cycle", 10, swap(" 3 ", " 4 ")},
        {"line after the next cycle", 10, [](QString l) { return l + "\r\n"; }},
        {"header missing", 6, [](QString) { return QString(); }},
    };
    for (const Case &c : cases) {
        QStringList lines = good;
        lines[c.line] = c.change(lines[c.line]);
        // A case whose text no longer appears in the line would change nothing and pass for the
        // wrong reason; this catches it.
        ASSERT_NE(lines, good) << c.what;
        QString problem;
        EXPECT_FALSE(parseTransientText(lines.join("\r\n"), &problem)) << c.what;
        // Every refusal must also give a reason.
        EXPECT_FALSE(problem.isEmpty()) << c.what;
    }
    // Five lines are fewer than the seven header lines.
    EXPECT_FALSE(parseTransientText(good.mid(0, 5).join("\r\n"), nullptr));
}

TEST(TransientFile, ReadsAFileAndRefusesOneThatIsMissing)
{
    TestFolder folder;
    const QString path = folder.file("Plant 2 03-07-2010 14-05-09.csv");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(sagCapture(20).toLatin1());
    out.close();
    QString problem;
    const auto file = readTransientFile(path, &problem);
    ASSERT_TRUE(file) << problem.toStdString();
    EXPECT_EQ(file->cycles.size(), 20);
    EXPECT_FALSE(readTransientFile(folder.file("none.csv"), &problem));
    // The reason is worded to follow the file's name in a message to the user.
    EXPECT_EQ(problem, "it cannot be opened");
}

}  // namespace
