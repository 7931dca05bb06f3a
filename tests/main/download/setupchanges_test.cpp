// What the download says changed in the unit's set-up since its previous
// download, and which saved set-up counts as the previous one.

#include "download/setupchanges.h"

#include "recordfiles.h"
#include "testfolder.h"
#include "textfile.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace download;
using records::UnitSetup;

namespace {

// Overview, 50-byte records, 15 minutes, 120 / 208 Y, ratio 50, range 3,
// 60 Hz, offset 0, firmware 3.35 (clamps).
const QStringList kReply = {"0", "50", "15", "3", "0", "2", "50", "3", "0", "0", "3.35"};

// Starts every set-up from kReply, then overwrites configuration lines by index, so a case differs
// from `before` only in what it passes. Indices must lie within kReply's eleven lines (0 to 10).
// In these cases index 8 is the frequency, where "0" shows as 60 Hz and "1" as 50 Hz.
UnitSetup setup(const QDate &date, const QList<std::pair<int, QString>> &lines = {},
                std::optional<QString> note = QStringLiteral("Feeder 3"), const QString &unitId = "20417")
{
    UnitSetup s{"Plant 2", date, unitId, kReply, note};
    for (const auto &[line, text] : lines) s.configuration[line] = text;
    return s;
}

}  // namespace

// `before` is three days older than every `now`, and the "nothing" case shows a differing date
// alone yields no change.
TEST(SetupChanges, EachChangedSettingIsNamedAsTheConfigurationWindowShowsIt)
{
    const QDate day(2010, 3, 7);
    const UnitSetup before = setup(day.addDays(-3));
    const struct {
        const char *what;
        UnitSetup now;
        // Listed in the reply's line order, not the order the case sets them: indices 9, 2, 5, 0
        // come out as 0, 2, 5, 9, with note and unit ID last. Each side is shown for its own
        // firmware: a ratio of 20 under 3.30 appears as 2000.
        QStringList changes;
    } cases[] = {
        {"nothing", setup(day), {}},
        {"blanks around a line are no change", setup(day, {{8, " 0 "}}), {}},
        {"the frequency", setup(day, {{8, "1"}}), {"Frequency 60 Hz -> 50 Hz"}},
        {"several, in the reply's order",
         setup(day, {{9, "5"}, {2, "5"}, {5, "6"}, {0, "2"}}),
         {"Recording Type Overview -> Voltage", "Period 15 Minute -> 5 Minute", "Service 120 / 208 Y -> 277 / 480 Y",
          "Phase Offset 0 Degrees -> 5 Degrees"}},
        {"range and ratio of a clamp unit", setup(day, {{7, "5"}, {6, "100"}}),
         {"CT Ratio 50 -> 100", "Current Range 0-150A    10mV/A -> 0-750A     1mV/A"}},
        {"a value no list holds is shown as sent", setup(day, {{8, "7"}, {2, "10"}}),
         {"Period 15 Minute -> 10 minutes", "Frequency 60 Hz -> 7"}},
        {"each side shown for its own firmware: clamps, then milliamp inputs",
         setup(day, {{10, "3.30"}, {6, "20"}, {7, "4"}}),
         {"CT Ratio 50 -> 2000", "Current Range 0-150A    10mV/A -> 0-100 mA", "Firmware 3.35 -> 3.30"}},
        {"the firmware alone changes no stored setting", setup(day, {{10, "3.30"}}), {"Firmware 3.35 -> 3.30"}},
        {"record size and the lines the window does not show", setup(day, {{1, "26"}, {3, "0"}, {4, "1"}}),
         {"Record Size 50 bytes -> 26 bytes", "Configuration line 3 3 -> 0", "Configuration line 4 0 -> 1"}},
        {"note and identity", setup(day, {}, QStringLiteral("Feeder 4"), "20418"),
         {"Note \"Feeder 3\" -> \"Feeder 4\"", "Unit ID 20417 -> 20418"}},
        {"a note the unit did not answer is not compared", setup(day, {}, std::nullopt), {}},
    };
    // Compares `before` against each case's set-up.
    for (const auto &c : cases) EXPECT_EQ(fSetupChanges(before, c.now), c.changes) << c.what;
}

// The date is written month-day-year with two-digit fields, and the changes are joined by ", ".
TEST(SetupChanges, TheNoticeNamesThePreviousDownloadsDate)
{
    const UnitSetup before = setup(QDate(2010, 3, 7));
    const UnitSetup now = setup(QDate(2010, 3, 9), {{8, "1"}, {2, "5"}});
    const struct {
        const char *what;
        std::optional<UnitSetup> previous;
        std::optional<QString> notice;
    } cases[] = {
        {"no change", setup(QDate(2010, 3, 7), {{8, "1"}, {2, "5"}}), std::nullopt},
        {"one change", setup(QDate(2010, 3, 7), {{2, "5"}}),
         "Settings changed since the download of 03-07-10: Frequency 60 Hz -> 50 Hz"},
        {"several", before,
         "Settings changed since the download of 03-07-10: Period 15 Minute -> 5 Minute, Frequency 60 Hz -> 50 Hz"},
        {"previous missing", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) EXPECT_EQ(fSetupChangeNotice(c.previous, now), c.notice) << c.what;
}

// Only dates up to and including the download's day count. A later date, such as 03-12 here, is
// passed over.
TEST(SetupChanges, ThePreviousSetupIsTheLatestSavedUpToTheDownloadsDay)
{
    TestFolder folder;
    const QString unit = folder.file("20417");
    QDir().mkpath(unit);
    const QDate today(2010, 3, 9);
    const auto save = [&](const QDate &date, const QString &frequency) {
        ASSERT_TRUE(conv::writeTextFile(QDir(unit).filePath(records::setupFileName(date)),
                                        records::setupFileLines(setup(date, {{8, frequency}}))));
    };
    // An empty unit folder gives no previous set-up.
    EXPECT_FALSE(fPreviousSetup(unit, today));
    save(QDate(2010, 3, 1), "0");
    save(QDate(2010, 3, 7), "1");
    save(QDate(2010, 3, 12), "0");  // a later date than the download's: a clock set wrong since
    // Dated 03-08, which is later than 03-07 and still before the 9th, this file would win if it
    // were read; the expectation below shows that a name with an extra suffix is ignored.
    ASSERT_TRUE(conv::writeTextFile(QDir(unit).filePath("S100308.dat.x"), {"stray"}));
    auto previous = fPreviousSetup(unit, today);
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->downloadDate, QDate(2010, 3, 7));
    // Checks that the 03-07 file's contents were loaded, not just its date.
    EXPECT_EQ(previous->configuration[8], "1");
    // A second download of the day compares with the first one's.
    save(today, "0");
    previous = fPreviousSetup(unit, today);
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->downloadDate, today);
}
