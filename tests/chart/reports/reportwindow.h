#pragma once

// The chart program's main window started on a data folder written by the
// main program's record writer: one download of two days (with two
// interruptions and a min/max file) in unit folder 20417, listed as the
// download and as the unit folder.

#include "downloadfixture.h"
#include "recordinglauncher.h"
#include "scripteddialogs.h"
#include "settingsstore.h"
#include "strip/frmSVStrip.h"
#include "strip/stripchart.h"
#include "testfolder.h"
#include "trend/modSVChart.h"

#include <QComboBox>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class ReportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        qunsetenv("ZEDADAVIRI_TEXT_VIEWER");
        settings::write("Data", "Path", data);
        settings::write("Data", "Utility", "Tri-County Electric");
        QDir().mkpath(svdata);
        downloadfixture::Download plant;
        plant.svdata = svdata;
        // 06:07:30 on the first day, 30 half cycles; an outage the next day.
        plant.blinks = {"60,61,62,70,71,72,30,10,3,5,6,7,30", "0,0,0,3,4,5,-1,10,3,6,1,2,3"};
        ASSERT_TRUE(downloadfixture::write(plant));
        window = std::make_unique<frmSVStrip>();
        ASSERT_TRUE(window->zStartUp(QString()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->stpSV->isVisible(); }, 2000));
    }

    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    TestFolder folder;
    QString data = folder.file("data") + "/";
    QString svdata = data + "svdata/";
    QString unitFolder = svdata + "20417/";
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<frmSVStrip> window;
};
