// The chart program's start-up settings.

#include "trend/chartsettings.h"

#include "scripteddialogs.h"
#include "settingsstore.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// zGetSettings fills ChartSettings from the store's Data keys: the stored path gains a trailing
// slash, svdataPath is its svdata subfolder, and with no argument the work folder is the data
// path.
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

    // An argument replaces the work folder, ending in exactly one slash whether or not it was
    // given one.
    ASSERT_TRUE(zGetSettings("/opt/charts", s));
    EXPECT_EQ(s.workFolder, "/opt/charts/");
    ASSERT_TRUE(zGetSettings("/opt/charts/", s));
    EXPECT_EQ(s.workFolder, "/opt/charts/");
}

// A missing or empty path is never the file system's root, where the program
// would write its format and state files unasked.
TEST(ChartSettings, MissingOrEmptyPathGivesTheArgumentElseTheCurrentFolder)
{
    TestFolder folder;
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const QString here = QDir::currentPath() + "/";
    // The null pass writes no key, testing a missing path; the empty and blank strings are both
    // treated as empty.
    for (const char *stored : {static_cast<const char *>(nullptr), "", "   "}) {
        if (stored) settings::write("Data", "Path", stored);
        ChartSettings s;
        ASSERT_TRUE(zGetSettings(QString(), s));
        EXPECT_EQ(s.dataPath, here) << (stored ? stored : "missing");
        EXPECT_EQ(s.svdataPath, here + "svdata/");
        EXPECT_EQ(s.workFolder, here);
        // With no stored path, an argument serves as both the data path and the work folder.
        ASSERT_TRUE(zGetSettings("/opt/charts", s));
        EXPECT_EQ(s.dataPath, "/opt/charts/");
        EXPECT_EQ(s.workFolder, "/opt/charts/");
    }
    QDir::setCurrent(current);
}

TEST(ChartSettings, UnreadableStoreSaysTheFilesAreCorrupt)
{
    TestFolder folder;
    QFile file(folder.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The section header lacks its closing bracket, so reading fails: zGetSettings shows the
    // corruption message and returns false.
    file.write("[Data\nPath=/srv/data/\n");
    file.close();
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Files are corrupt. Exiting program.");
    ChartSettings s;
    EXPECT_FALSE(zGetSettings(QString(), s));
}
