// The downloads and unit folders in a small svdata folder, and the days a
// download summary or a unit folder holds, with names that would leave their
// folder skipped.

#include "dayserial.h"
#include "testfolder.h"
#include "textfile.h"
#include "trend/downloadlist.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace modSVChart;

namespace {

// Creates an empty file at the path; the assert ends only this helper, and the calling test is
// marked failed.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Turns each day serial into MM/DD/YY text, so the checks compare calendar dates instead of raw
// serials.
std::vector<QString> dates(const DayList &days)
{
    std::vector<QString> texts;
    for (double d : days.dayDates) texts.push_back(conv::formatDateTime(d, u"MM/DD/YY"));
    return texts;
}

}  // namespace

TEST(DownloadList, DownloadsNewestFirstThenUnitFolders)
{
    TestFolder folder;
    const QString svdata = folder.file("svdata") + "/";
    QDir().mkpath(svdata);
    for (const char *name : {"Plant 2 03-07-2010.dnl", "Sub-station 4 12-31-2009.dnl", "Zed 03-08-2010.dnl",
                             "Alpha 03-07-2010.dnl", "nodate.dnl", "notes.txt"})
        touch(svdata + name);
    // Of these folders, only the five-digit names 20417 and 30001 are expected in the list; 9999
    // and archive are not.
    for (const char *unit : {"30001", "20417", "9999", "archive"}) QDir().mkpath(svdata + unit);

    const DownloadList list = fDownloadList(svdata);
    // Expected order: downloads by their date, newest first, with same-day downloads by name
    // (Alpha before Plant 2); then the undated .dnl; then unit folders in ascending order.
    // notes.txt is not listed.
    EXPECT_EQ(list.downloadNames,
              QStringList({"Zed 03-08-2010.dnl", "Alpha 03-07-2010.dnl", "Plant 2 03-07-2010.dnl",
                           "Sub-station 4 12-31-2009.dnl", "nodate.dnl", "20417", "30001"}));
    EXPECT_EQ(list.texts, QStringList({"Zed download on 03-08-2010", "Alpha download on 03-07-2010",
                                       "Plant 2 download on 03-07-2010", "Sub-station 4 download on 12-31-2009",
                                       "nodate.dnl", "20417", "30001"}));
    // Index 4 is nodate.dnl, the last download before the unit folders begin.
    EXPECT_EQ(list.lastDownloadIndex, 4);

    // A folder that does not exist gives an empty list, and -1 for the last download's index.
    EXPECT_TRUE(fDownloadList(folder.file("nowhere")).downloadNames.isEmpty());
    EXPECT_EQ(fDownloadList(folder.file("nowhere")).lastDownloadIndex, -1);
}

TEST(DownloadList, UnitFolderEntries)
{
    const struct {
        const char *name;
        bool unit;
    } cases[] = {{"20417", true}, {"10001", true}, {"10000", false}, {"123456", false},
                 {"Plant 2 03-07-2010.dnl", false}, {"2041", false}};
    // Of these cases, only the five-digit names from 10001 up are accepted. 10000, six digits,
    // four digits and a download name are rejected.
    for (const auto &c : cases) EXPECT_EQ(fIsUnitFolderEntry(c.name), c.unit) << c.name;
}

TEST(DownloadList, DaysOfADownloadSortedWithItsFiles)
{
    TestFolder folder;
    const QString svdata = folder.path() + "/";
    ASSERT_TRUE(conv::writeTextFile(svdata + "Plant, 2 03-07-2010.dnl",
                                    {"Plant, 2", "2/50/15", "20417", "H100307.dat", "H091231.dat", "H100305.dat",
                                     "H1003.dat", "M100307.dat", "I100307.dat"}));
    DayList days = fDaysOfDownload(svdata, "Plant, 2 03-07-2010.dnl");
    EXPECT_EQ(days.unitFolder, "20417");
    // Days come out sorted by date, so H091231 comes before the two 2010 days, whatever order the
    // summary listed them in.
    EXPECT_EQ(dates(days), (std::vector<QString>{"12/31/09", "03/05/10", "03/07/10"}));
    EXPECT_EQ(days.dayFiles, QStringList({"12/31/09", "03/05/10", "03/07/10"}));
    EXPECT_EQ(days.minMaxFilePath, svdata + "20417/M100307.dat");
    EXPECT_EQ(days.blinkFilePath, svdata + "20417/I100307.dat");

    // An item of another kind ends the list.
    ASSERT_TRUE(conv::writeTextFile(svdata + "B 03-07-2010.dnl",
                                    {"B", "2/50/15", "20417", "H100305.dat", "x", "H100306.dat", "I100307.dat"}));
    days = fDaysOfDownload(svdata, "B 03-07-2010.dnl");
    EXPECT_EQ(dates(days), std::vector<QString>{"03/05/10"});
    EXPECT_EQ(days.blinkFilePath, std::nullopt);

    EXPECT_TRUE(fDaysOfDownload(svdata, "missing 03-07-2010.dnl").dayDates.empty());
}

TEST(DownloadList, NamesThatWouldLeaveTheirFolderAreSkipped)
{
    TestFolder folder;
    const QString svdata = folder.path() + "/";
    ASSERT_TRUE(conv::writeTextFile(svdata + "A 03-07-2010.dnl",
                                    {"A", "2/50/15", "20417", "H100305.dat", "M../../M1.dat", "I/etc/I1.dat"}));
    DayList days = fDaysOfDownload(svdata, "A 03-07-2010.dnl");
    // The day file still loads, but the min/max and interruption names that point outside the unit
    // folder are dropped.
    EXPECT_EQ(dates(days), std::vector<QString>{"03/05/10"});
    EXPECT_EQ(days.minMaxFilePath, std::nullopt);
    EXPECT_EQ(days.blinkFilePath, std::nullopt);

    ASSERT_TRUE(conv::writeTextFile(svdata + "B 03-07-2010.dnl", {"B", "2/50/15", "..", "H100305.dat"}));
    days = fDaysOfDownload(svdata, "B 03-07-2010.dnl");
    // A unit folder of ".." is refused, and with no folder there are no days.
    EXPECT_TRUE(days.unitFolder.isEmpty());
    EXPECT_TRUE(days.dayDates.empty());
}

TEST(DownloadList, DaysOfAUnitFolder)
{
    TestFolder folder;
    const QString svdata = folder.path() + "/";
    QDir().mkpath(svdata + "20417");
    for (const char *name : {"H100306.dat", "H100305.dat", "H10030.dat", "M100307.dat", "I100307.dat", "H100399.dat"})
        touch(svdata + "20417/" + name);
    const DayList days = fDaysOfUnitFolder(svdata, "20417");
    EXPECT_EQ(days.unitFolder, "20417");
    EXPECT_EQ(dates(days), (std::vector<QString>{"03/05/10", "03/06/10"}));
    EXPECT_EQ(days.minMaxFilePath, std::nullopt);
}
