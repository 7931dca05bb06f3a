#pragma once

// Window tests of the main program: a test folder with the settings of a
// configured installation, a scripted unit on the port, recorded outside
// programs and a short link time-out.

#include "linkfixture.h"
#include "recordinglauncher.h"
#include "scriptedline.h"
#include "settingsstore.h"
#include "testfolder.h"

#include <QDir>

class WindowTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        QDir(folder.path()).mkpath("data/svdata");
        dataPath = folder.file("data/");
        ComHandler::gUnitID.clear();
    }

    // The settings of an installation whose company name has been entered.
    void configure(const QString &port = "Com1")
    {
        settings::write("Data", "Utility", "North Grid");
        settings::write("Data", "Path", dataPath);
        settings::write("Data", "Port", port);
    }

    TestFolder folder;
    QString dataPath;
    ScriptedLine line;
    RecordingLauncher launcher;
};
