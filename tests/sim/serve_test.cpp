/*
 * Checks the simulator's command-line parsing and its saved state file. The options test passes
 * every fault flag and setting to parseOptions and reads each one back. It then checks the
 * defaults of a bare invocation, a set of argument lists that must each be refused with an error,
 * and --help. The state test writes a configured unit to an ini file in a temporary folder, reads
 * it back an hour later and expects the same settings with the clock's lead kept. A file holding a
 * setting the unit would refuse is then expected to fail to load.
 */
#include "exchange.h"
#include "options.h"
#include "statefile.h"
#include "testfolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace sim;

TEST(UnitsimOptions, FaultsAndSettingsFromTheCommandLine)
{
    QString error;
    const auto o = parseOptions({"unitsim", "--seed", "9", "--firmware", "3.31", "--paced", "--link", "/tmp/u",
                                 "--silent-after", "0", "--wrong-echo-on", "2", "--drop-every", "50",
                                 "--duplicate-every", "60", "--noise-every", "7", "--long-line", "--pause-on", "3",
                                 "--pause-ms", "2500", "--disconnect-on", "4"},
                                &error);
    ASSERT_TRUE(o) << error.toStdString();
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->firmware, "3.31");
    EXPECT_TRUE(o->paced);
    EXPECT_EQ(o->linkPath, "/tmp/u");
    const Faults &f = o->faults;
    EXPECT_EQ(f.silentAfter, 0);
    EXPECT_EQ(f.wrongEchoOn, 2);
    EXPECT_EQ(f.dropEvery, 50);
    EXPECT_EQ(f.duplicateEvery, 60);
    EXPECT_EQ(f.noiseEvery, 7);
    EXPECT_TRUE(f.longLine);
    EXPECT_EQ(f.pauseOn, 3);
    EXPECT_EQ(f.pauseMs, 2500);
    EXPECT_EQ(f.disconnectOn, 4);

    const auto plain = parseOptions({"unitsim"}, &error);
    ASSERT_TRUE(plain);
    // With no --seed the seed is empty, and silentAfter defaults to -1, which is distinct from the
    // 0 the parser accepted above.
    EXPECT_FALSE(plain->seed);
    EXPECT_EQ(plain->faults.silentAfter, -1);

    // Each list is refused for one reason: a seed that is not a number, a drop interval of 0,
    // firmware 2.9, a pause of 9 ms, a stray positional argument and an unknown flag.
    for (const QStringList &bad : {QStringList{"unitsim", "--seed", "x"}, QStringList{"unitsim", "--drop-every", "0"},
                                   QStringList{"unitsim", "--firmware", "2.9"}, QStringList{"unitsim", "--pause-ms", "9"},
                                   QStringList{"unitsim", "extra"}, QStringList{"unitsim", "--bogus"}}) {
        error.clear();
        EXPECT_FALSE(parseOptions(bad, &error)) << bad.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    bool help = false;
    // --help makes parseOptions return no options and set help, and the usage text comes back in
    // error with the fault flags named.
    EXPECT_FALSE(parseOptions({"unitsim", "--help"}, &error, &help));
    EXPECT_TRUE(help);
    EXPECT_TRUE(error.contains("--disconnect-on"));
}

TEST(UnitsimState, WrittenAndReadBack)
{
    TestFolder folder;
    const QString path = folder.file("unit.ini");
    QString error;
    // A file that does not exist yet gives no state, and the error stays empty.
    EXPECT_FALSE(readState(path, testTime(), &error));
    EXPECT_TRUE(error.isEmpty());

    UnitSettings s = testSettings(QStringLiteral("3.2"), 11);
    s.identity = QStringLiteral("  A12 ");
    s.note = QStringLiteral("North, \"feeder\" 2");
    s.setup = {1, 5, 3, 2, 8, 1, 6, 250, -2.5, true};
    s.clock = testTime() + 90 * 1000;  // the unit runs 90 s ahead of the computer
    s.calibration = {1012, 950, 1100};
    s.loadAmps = 321.5;
    s.voltageHarmonics = {{5, 2.5}};
    ASSERT_TRUE(writeState(path, s, testTime(), &error)) << error.toStdString();

    const auto back = readState(path, testTime() + 3600 * 1000, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->seed, 11u);
    EXPECT_EQ(back->firmware, "3.2");
    EXPECT_EQ(back->identity, s.identity);
    EXPECT_EQ(back->note, s.note);
    EXPECT_EQ(back->setup, s.setup);
    // Read back an hour later, the clock keeps its lead over the computer's time rather than its
    // stored value: testTime plus 3600 s plus 90 s.
    EXPECT_EQ(back->clock, testTime() + 3600 * 1000 + 90 * 1000);
    EXPECT_EQ(back->recordingStart, s.recordingStart);
    EXPECT_EQ(back->minMaxReset, s.minMaxReset);
    EXPECT_EQ(back->blinkReset, s.blinkReset);
    EXPECT_EQ(back->calibration, s.calibration);
    EXPECT_EQ(back->loadAmps, s.loadAmps);
    EXPECT_EQ(back->voltageHarmonics, s.voltageHarmonics);
    EXPECT_EQ(back->currentHarmonics, s.currentHarmonics);

    // A unit cannot be brought up with settings it would refuse.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Appending a Recording section with a 7-minute interval makes readState refuse the whole file
    // and name its path in the error.
    file.write("[Recording]\nIntervalMinutes=7\n");
    file.close();
    EXPECT_FALSE(readState(path, testTime(), &error));
    EXPECT_TRUE(error.contains(path));
}
