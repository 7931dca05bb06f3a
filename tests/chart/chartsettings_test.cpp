// The chart program's start-up settings.

#include "trend/chartsettings.h"

#include "scripteddialogs.h"
#include "settingsstore.h"
#include "testfolder.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(ChartSettings, FoldersFromTheSharedSettingsAndTheCommandLine)
{
    TestFolder folder;
    settings::write("Data", "Utility", "North Grid");
    settings::write("Data", "Path", "/srv/data");
    ChartSettings s;
    ASSERT_TRUE(zGetSettings(QString(), s));
    EXPECT_EQ(s.utilityName, "North Grid");
    EXPECT_EQ(s.dataPath, "/srv/data/");
    EXPECT_EQ(s.svdataPath, "/srv/data/svdata/");
    EXPECT_EQ(s.workFolder, "/srv/data/");

    ASSERT_TRUE(zGetSettings("/opt/charts", s));
    EXPECT_EQ(s.workFolder, "/opt/charts/");
    ASSERT_TRUE(zGetSettings("/opt/charts/", s));
    EXPECT_EQ(s.workFolder, "/opt/charts/");
}

TEST(ChartSettings, NoSettingsGiveTheRootFolders)
{
    TestFolder folder;
    ChartSettings s;
    ASSERT_TRUE(zGetSettings(QString(), s));
    EXPECT_EQ(s.utilityName, QString());
    EXPECT_EQ(s.dataPath, "/");
    EXPECT_EQ(s.svdataPath, "/svdata/");
    EXPECT_EQ(s.workFolder, "/");
}

TEST(ChartSettings, UnreadableStoreSaysTheFilesAreCorrupt)
{
    TestFolder folder;
    QFile file(folder.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Data\nPath=/srv/data/\n");
    file.close();
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Files are corrupt. Exiting program.");
    ChartSettings s;
    EXPECT_FALSE(zGetSettings(QString(), s));
}
