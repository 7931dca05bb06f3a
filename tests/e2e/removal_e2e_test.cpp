// Two downloads from the unitsim program at 9600 baud, made on two dates,
// whose days overlap: removing the older one in Maintenance > Data Files
// leaves every file the newer one lists as it was, byte for byte, and the
// newer one then goes whole.

#include "download/frmDownload.h"
#include "link/ComHandler.h"
#include "workspace/frmUnits.h"
#include "workspace/mdiZozizeroza.h"

#include "eventwait.h"
#include "folderbytes.h"
#include "offsetclock.h"
#include "scripteddialogs.h"
#include "systemserialline.h"
#include "unitsimfixture.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace ComHandler;

namespace {

const QString kUnit = QStringLiteral("20417");

class OverlappingDownloads : public UnitsimTest {
protected:
    void SetUp() override
    {
        UnitsimTest::SetUp();
        // Voltage records every 15 minutes since 6 March 2010: short days at 9600 baud.
        QSettings state = unitState();
        state.setValue("Unit/Identity", kUnit);
        state.setValue("Unit/RecordingStart", "2010-03-06T00:00:00Z");
        state.setValue("Recording/Type", 2);
        state.setValue("Recording/ServiceType", 2);
        state.setValue("Recording/IntervalMinutes", 15);
    }

    void TearDown() override
    {
        window.reset();
        platform::setProgramEnding(false);
    }

    // A download of everything the unit holds at 00:40 on `day`, by its clock
    // and the computer's: the day itself brings two records.
    void downloadOn(const QDate &day, bool folderMissing)
    {
        window.reset();
        unit.reset();
        {
            const QDateTime now = QDateTime::currentDateTime();
            QSettings state = unitState();
            state.setValue("Unit/ClockOffsetSeconds", QDateTime(now.date(), now.time(), QTimeZone::utc())
                                                          .secsTo(QDateTime(day, QTime(0, 40), QTimeZone::utc())));
        }
        startUnit({"--paced", "--seed", "5"});
        if (HasFatalFailure()) return;
        OffsetClock clock(0, 40 * 60 + 5, day);
        window = std::make_unique<mdiZozizeroza>(line, QString());
        window->load();
        // The identity is known: no check comes between the download's commands.
        window->findChild<QTimer *>("tmrID")->stop();
        window->link().unitId = kUnit;

        window->findChild<QAction *>("mnuDownload")->trigger();
        auto *form = window->findChild<frmDownload *>();
        ASSERT_NE(form, nullptr);
        waitForExchange(form);  // the days asked for as the window opened; the buttons are grey meanwhile
        form->txtLoc->setText("Plant 2");
        ScriptedDialogs dialogs;
        if (folderMissing)
            dialogs.expectMessage("Folder for Unit " + kUnit + " does not exist.\nWant to add it?",
                                  dialogs::Answer::Yes);
        form->cmdDownload->click();
        waitForExchange(form);
        EXPECT_EQ(form->lblDate->text(), "Download Complete");
    }

    // Maintenance > Data Files, on the unit's downloads.
    frmUnits *openDataFiles()
    {
        window->findChild<QAction *>("mnuDataFiles")->trigger();
        auto *form = window->findChild<frmUnits *>();
        if (form) form->lstUnit->setCurrentItem(form->lstUnit->findItems(kUnit, Qt::MatchExactly).value(0));
        return form;
    }

    platform::SystemSerialLine line;
    std::unique_ptr<mdiZozizeroza> window;
};

}  // namespace

TEST_F(OverlappingDownloads, RemovingTheOlderKeepsTheNewersDaysByteForByte)
{
    downloadOn(QDate(2010, 3, 7), true);  // 6 and 7 March
    if (HasFatalFailure()) return;
    downloadOn(QDate(2010, 3, 8), false);  // 6, 7 and 8 March
    if (HasFatalFailure()) return;
    const QString older = "svdata/Plant 2 03-07-2010.dnl";
    const QString newer = "svdata/Plant 2 03-08-2010.dnl";
    const QString unitFolder = "svdata/" + kUnit + "/";
    const FolderBytes saved = snapshot(dataPath);
    ASSERT_EQ(saved.keys(), (QStringList{unitFolder + "H100306.dat", unitFolder + "H100307.dat",
                                         unitFolder + "H100308.dat", unitFolder + "I100307.dat",
                                         unitFolder + "I100308.dat", unitFolder + "M100307.dat",
                                         unitFolder + "M100308.dat", unitFolder + "S100307.dat",
                                         unitFolder + "S100308.dat", older, newer}));

    frmUnits *form = openDataFiles();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->lstDownload->item(2)->text(), "Plant 2 03-07-2010.dnl");
    form->lstDownload->setCurrentRow(2);
    {
        ScriptedDialogs dialogs;
        dialogs
            .expectMessage("Are you sure you want to remove all files downloaded for Plant 2  on 03-07-2010?",
                           dialogs::Answer::Yes)
            .expectMessage("Kept, because another download still lists them:\nH100306.dat (Plant 2 03-08-2010.dnl)\n"
                           "H100307.dat (Plant 2 03-08-2010.dnl)");
        form->cmdRemDL->click();
    }
    FolderBytes kept = saved;
    for (const QString &gone :
         {older, unitFolder + "M100307.dat", unitFolder + "I100307.dat", unitFolder + "S100307.dat"})
        kept.remove(gone);
    EXPECT_EQ(snapshot(dataPath), kept);

    form->lstDownload->setCurrentRow(1);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Are you sure you want to remove all files downloaded for Plant 2  on 03-08-2010?",
                          dialogs::Answer::Yes);
    form->cmdRemDL->click();
    EXPECT_EQ(snapshot(dataPath), FolderBytes{});
}
