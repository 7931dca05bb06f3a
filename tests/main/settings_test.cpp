// The main program's settings and data folders.

#include "link/ComHandler.h"
#include "workspace/linkmessages.h"
#include "workspace/settings.h"

#include "scripteddialogs.h"
#include "scriptedline.h"
#include "settingsstore.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ComHandler;

// With a path stored, zLoadSettings ignores its argument: "Data" comes back as "Data/", and its
// svdata subfolder is created on disk.
TEST(Settings, PathGetsItsSeparatorAndTheMissingFoldersAreCreated)
{
    TestFolder folder;
    ScriptedLine line;
    Link link(line);
    settings::write("Data", "Path", folder.file("Data"));
    settings::write("Data", "Utility", "North Grid");
    settings::write("Data", "Port", "Com3");
    workspace::zLoadSettings(link, "/ignored/when/the/setting/exists");
    EXPECT_EQ(gDataPath, folder.file("Data") + "/");
    EXPECT_EQ(gSvDataPath, folder.file("Data/svdata/"));
    EXPECT_TRUE(QFileInfo(gSvDataPath).isDir());
    EXPECT_EQ(gCompany, "North Grid");
    EXPECT_EQ(link.portName, "Com3");
}

TEST(Settings, FirstStartUsesTheArgumentElseTheCurrentFolder)
{
    TestFolder folder;
    ScriptedLine line;
    Link link(line);
    // With no stored path, the argument is used, the separator is added, and the company and port
    // take their defaults.
    workspace::zLoadSettings(link, folder.file("fromArgument"));
    EXPECT_EQ(gDataPath, folder.file("fromArgument/"));
    EXPECT_TRUE(QFileInfo(folder.file("fromArgument/svdata")).isDir());
    EXPECT_EQ(gCompany, workspace::kDefaultCompany);
    EXPECT_EQ(gCompany, "Enter Company Name");
    EXPECT_EQ(link.portName, "Com1");

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // An empty argument falls back to the current folder.
    workspace::zLoadSettings(link, QString());
    // The folder is restored straight after the call, so the checks below and any later test run
    // in the original folder.
    QDir::setCurrent(previous);
    // The expected value is the canonical form, so a temporary folder reached through a symbolic
    // link still compares equal.
    EXPECT_EQ(gDataPath, QDir(folder.path()).canonicalPath() + "/");
    EXPECT_TRUE(QFileInfo(folder.file("svdata")).isDir());

    // An empty path is a missing one, not the file system's root.
    settings::write("Data", "Path", "");
    // An empty stored path counts as missing, so the argument is used again.
    workspace::zLoadSettings(link, folder.file("fromArgument"));
    EXPECT_EQ(gDataPath, folder.file("fromArgument/"));
}

TEST(Settings, SaveWritesTheThreeValuesBack)
{
    TestFolder folder;
    ScriptedLine line;
    Link link(line);
    gCompany = "South Grid";
    gDataPath = "/srv/zz/";
    link.portName = "Com4";
    // Writes gCompany, gDataPath and the link's port under the "Data" keys Utility, Path and Port,
    // unchanged.
    workspace::zSaveSettings(link);
    EXPECT_EQ(settings::read("Data", "Utility"), "South Grid");
    EXPECT_EQ(settings::read("Data", "Path"), "/srv/zz/");
    EXPECT_EQ(settings::read("Data", "Port"), "Com4");
}

TEST(MakePath, CreatesMissingLevelsTopDownAndLeavesExistingOnesAlone)
{
    TestFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("a"));
    QFile keep(folder.file("a/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // Creates b and c under the existing a without touching a's file; a second call on the same
    // path with a trailing separator still succeeds.
    EXPECT_TRUE(fMakePath(folder.file("a/b/c")));
    EXPECT_TRUE(QFileInfo(folder.file("a/b/c")).isDir());
    EXPECT_TRUE(QFileInfo::exists(folder.file("a/keep.txt")));
    EXPECT_TRUE(fMakePath(folder.file("a/b/c/")));  // all there already

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // A relative path is resolved against the current folder.
    EXPECT_TRUE(fMakePath("rel/one"));
    QDir::setCurrent(previous);
    EXPECT_TRUE(QFileInfo(folder.file("rel/one")).isDir());
}

TEST(MakePath, LevelThatCannotBeCreatedSaysSo)
{
    TestFolder folder;
    QFile blocker(folder.file("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedDialogs dialogs;
    // The level that cannot be made is a plain file, and the message names it with a trailing
    // separator.
    dialogs.expectMessage("The folder " + folder.file("file/") + " cannot be created.");
    // With a null parent this version reports the failure through one critical message and returns
    // false.
    EXPECT_FALSE(workspace::fMakePath(nullptr, folder.file("file/sub")));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].icon, dialogs::Icon::Critical);
}
