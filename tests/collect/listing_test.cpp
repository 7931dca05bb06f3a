// zozi-collect list: units, downloads and days of a small data folder as
// lines for scripts, and the svdata folder found from the settings or from
// --data.

#include "datafolder.h"
#include "downloadfixture.h"
#include "listing.h"
#include "recordingoutput.h"
#include "testfolder.h"
#include "textfile.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace collect;

namespace {

// Fills only the fields these tests vary and leaves the rest at the defaults of
// downloadfixture::Download. `days` counts the recorded days from `first`, so 2 days from
// 03/05/2010 gives the days 03/05 and 03/06.
downloadfixture::Download unitDownload(const QString &svdata, const QString &unit, const QString &location, QDate first, int days)
{
    downloadfixture::Download d;
    d.svdata = svdata;
    d.unitId = unit;
    d.location = location;
    d.firstDay = first;
    d.days = days;
    return d;
}

}  // namespace

TEST(CollectList, UnitsTheirDownloadsNewestFirstAndTheirDays)
{
    TestFolder folder;
    const QString svdata = folder.makeDataFolder() + "svdata/";
    // One day from 03/05/2010 is listed as a download on 03-06-2010. The expected lines show that
    // the download's date is the day after its last recorded day.
    ASSERT_TRUE(downloadfixture::write(unitDownload(svdata, "30001", "Sub-station 4", {2010, 3, 5}, 1)));
    ASSERT_TRUE(downloadfixture::write(unitDownload(svdata, "20417", "Plant 2", {2010, 3, 5}, 2)));
    // A second download of unit 20417 under another location. It is dated 04-02-2010, so it must
    // come before the 03-07-2010 one.
    ASSERT_TRUE(downloadfixture::write(unitDownload(svdata, "20417", "Plant 2, North", {2010, 4, 1}, 1)));
    // A folder with trend files but no download names no unit of the list.
    QDir().mkpath(svdata + "40000");

    RecordingOutput output;
    // Complete is expected because every summary here can be read.
    EXPECT_EQ(zList(svdata, output), ExitStatus::Complete);
    // Units are in id order, each followed by its downloads newest first. Each download is
    // followed by its days, oldest first.
    EXPECT_EQ(output.results, QStringList({
                                  "unit\t20417",
                                  "download\t20417\tPlant 2, North download on 04-02-2010",
                                  "day\t20417\tPlant 2, North download on 04-02-2010\t04/01/2010",
                                  "download\t20417\tPlant 2 download on 03-07-2010",
                                  "day\t20417\tPlant 2 download on 03-07-2010\t03/05/2010",
                                  "day\t20417\tPlant 2 download on 03-07-2010\t03/06/2010",
                                  "unit\t30001",
                                  "download\t30001\tSub-station 4 download on 03-06-2010",
                                  "day\t30001\tSub-station 4 download on 03-06-2010\t03/05/2010",
                              }));
    // The messages are printed on failure, so a broken expectation shows what zList reported.
    EXPECT_TRUE(output.messages.isEmpty()) << output.messages.join('\n').toStdString();
}

TEST(CollectList, ADownloadThatNamesNoUnitIsReportedAndTheRestListed)
{
    TestFolder folder;
    const QString svdata = folder.makeDataFolder() + "svdata/";
    ASSERT_TRUE(downloadfixture::write(unitDownload(svdata, "20417", "Plant 2", {2010, 3, 5}, 1)));
    // A unit id that would leave the svdata folder, and a summary cut short.
    ASSERT_TRUE(conv::writeTextFile(svdata + "Escape 03-09-2010.dnl", {"Escape", "2/50/15", "../20417", "H100305.dat"}));
    // A summary that holds only its location line.
    ASSERT_TRUE(conv::writeTextFile(svdata + "Short 03-08-2010.dnl", {"Short"}));

    RecordingOutput output;
    // Unreadable summaries lower the status to SomethingMissing, but the readable download is
    // still listed.
    EXPECT_EQ(zList(svdata, output), ExitStatus::SomethingMissing);
    // The unit, download and day lines of 20417 only.
    EXPECT_EQ(output.results.size(), 3);
    EXPECT_EQ(output.results.value(1), "download\t20417\tPlant 2 download on 03-06-2010");
    EXPECT_EQ(output.messages, QStringList({
                                   "Escape 03-09-2010.dnl: the download summary cannot be read or names no unit; not listed",
                                   "Short 03-08-2010.dnl: the download summary cannot be read or names no unit; not listed",
                               }));
}

TEST(CollectDataFolder, FromTheSharedSettingsUnlessGivenAndOnlyWithItsSvdataFolder)
{
    TestFolder folder;
    const QString configured = folder.makeDataFolder();
    // The configured path lacks the separator, yet the expected result below still has "/svdata/",
    // so fSvdataFolder adds it.
    TestFolder::configureInstallation(folder.file("data"));  // no trailing "/"
    const QString other = folder.file("other/");
    QDir().mkpath(other + "svdata");

    QString problem;
    EXPECT_EQ(fSvdataFolder(std::nullopt, problem), configured + "svdata/");
    EXPECT_EQ(fSvdataFolder(folder.file("other"), problem), other + "svdata/");
    // An absent svdata folder gives no value and sets `problem`. The folder named in it gains a
    // trailing "/".
    EXPECT_FALSE(fSvdataFolder(folder.file("nowhere"), problem));
    EXPECT_EQ(problem, "no svdata folder in the data folder " + folder.file("nowhere/"));

    // Settings that cannot be read are named; --data does without them.
    QFile settingsFile(folder.settingsFile());
    ASSERT_TRUE(settingsFile.open(QIODevice::WriteOnly));
    // An unclosed section and an unclosed quote make the settings file unreadable.
    settingsFile.write("[Data\nPath=\"unterminated\n");
    settingsFile.close();
    // Cleared so the check below sees only this call's problem.
    problem.clear();
    EXPECT_FALSE(fSvdataFolder(std::nullopt, problem));
    EXPECT_TRUE(problem.contains("settings cannot be read")) << problem.toStdString();
    // With --data given, the broken settings file does not stop the lookup.
    EXPECT_EQ(fSvdataFolder(folder.file("other"), problem), other + "svdata/");
}
