#pragma once

// Window tests of the main program: a test folder with the settings of a
// configured installation, a scripted unit on the port, recorded outside
// programs and a short link time-out; the link over the port starts closed.

#include "exchangewait.h"
#include "linkfixture.h"
#include "recordinglauncher.h"
#include "scriptedline.h"
#include "settingsstore.h"
#include "testfolder.h"


class WindowTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        dataPath = folder.makeDataFolder();
    }

    // The settings of an installation whose company name has been entered.
    void configure(const QString &port = "Com1") { TestFolder::configureInstallation(dataPath, port); }

    TestFolder folder;
    QString dataPath;
    ScriptedLine line;
    ComHandler::Link link{line};
    RecordingLauncher launcher;
};

// The download window's tests: unit 20417 connected on the scripted line, its
// folder inside the data folder's svdata (not created).
class ConnectedUnitTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ComHandler::gSvDataPath = dataPath + "svdata/";
        link.unitId = "20417";
        unitFolder = ComHandler::gSvDataPath + "20417";
        ASSERT_TRUE(ComHandler::zOpenPort(link, "Com1:"));
    }

    QString unitFolder;
};
