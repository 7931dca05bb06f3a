/*
 * Tests that a unit's setup is written to a text file one field per line and read back unchanged,
 * and that a file cut short or malformed is refused. The expected bytes show the order: location,
 * date, identity, the reply's line count padded with blanks, each reply line, then a padded note
 * flag followed by the note when there is one. PrintTo lets gtest print a UnitSetup when a check
 * fails.
 */
#include "unitsetup.h"

#include "testfolder.h"
#include "textfile.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace records;

namespace records {
void PrintTo(const UnitSetup &s, std::ostream *os)
{
    *os << (s.location + " | " + s.downloadDate.toString("MM-dd-yyyy") + " | " + s.unitId + " | " +
            s.configuration.join('|') + " | " + s.note.value_or("(no note)"))
               .toStdString();
}
}  // namespace records

namespace {

const QStringList kReply = {"0", "50", "15", "3", "0", "2", "50", "3", "1", "0", "3.35"};

UnitSetup plant2(std::optional<QString> note)
{
    return {"Plant 2, \"B\"", QDate(2010, 3, 7), "20417", kReply, note};
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(UnitSetupFile, WrittenLineByLineAndReadBack)
{
    TestFolder folder;
    const QString path = folder.file("S100307.dat");
    ASSERT_TRUE(conv::writeTextFile(path, setupFileLines(plant2(QStringLiteral("Feeder 3, north")))));
    // Every line ends in CRLF, and the count " 11 " matches kReply's eleven entries.
    EXPECT_EQ(contents(path), "Plant 2, \"B\"\r\n03-07-2010\r\n20417\r\n 11 \r\n0\r\n50\r\n15\r\n3\r\n0\r\n2\r\n50\r\n3\r\n"
                              "1\r\n0\r\n3.35\r\n 1 \r\nFeeder 3, north\r\n");
    // With and without the note, a blank note and a reply line with blanks.
    UnitSetup spaced = plant2(QStringLiteral(" "));
    // Index 9 is the reply's tenth line, and the blanks around its value must survive the round
    // trip.
    spaced.configuration[9] = " 12.5 ";
    for (const UnitSetup &setup : {plant2(QStringLiteral("Feeder 3, north")), plant2(std::nullopt), spaced}) {
        ASSERT_TRUE(conv::writeTextFile(path, setupFileLines(setup)));
        EXPECT_EQ(readSetupFile(path), setup) << setup.note.value_or("(no note)").toStdString();
    }
}

TEST(UnitSetupFile, AFileCutShortOfItsReplyIsNotRead)
{
    TestFolder folder;
    const QString path = folder.file("S100307.dat");
    QStringList lines = setupFileLines(plant2(std::nullopt));
    // With no note, the last two lines are "3.35" and the note flag, so the file is short of the
    // reply's stated count.
    lines.removeLast();
    lines.removeLast();
    ASSERT_TRUE(conv::writeTextFile(path, lines));
    EXPECT_FALSE(readSetupFile(path));
    // A note announced but missing.
    ASSERT_TRUE(conv::writeTextFile(path, setupFileLines(plant2(std::nullopt)).replaceInStrings(QRegularExpression("^ 0 $"), " 1 ")));
    EXPECT_FALSE(readSetupFile(path));
    // A count line that is not a number is refused.
    ASSERT_TRUE(conv::writeTextFile(path, {"Plant 2", "03-07-2010", "20417", " x "}));
    EXPECT_FALSE(readSetupFile(path));
    EXPECT_FALSE(readSetupFile(folder.file("none.dat")));
}

TEST(UnitSetupFile, LineFrequencyFromTheReplysNinthLine)
{
    const struct {
        QString line;
        std::optional<int> hz;
    } cases[] = {{"0", 60}, {"1", 50}, {" 1 ", 50}, {"2", std::nullopt}, {"", std::nullopt}, {"x", std::nullopt}};
    for (const auto &c : cases) {
        UnitSetup setup = plant2(std::nullopt);
        // Index 8 is the ninth line: 0 gives 60 Hz and 1 gives 50 Hz, blanks around it are
        // ignored, and anything else gives nothing.
        setup.configuration[8] = c.line;
        EXPECT_EQ(fLineFrequencyHz(setup), c.hz) << c.line.toStdString();
    }
    UnitSetup short_ = plant2(std::nullopt);
    // A reply of eight lines has no ninth, so no frequency comes back.
    short_.configuration = kReply.mid(0, 8);
    EXPECT_EQ(fLineFrequencyHz(short_), std::nullopt);
}
