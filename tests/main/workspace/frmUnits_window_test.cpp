// The downloaded-data window over a data folder written by hand.

#include "../windowfixture.h"

#include "workspace/frmMaintenance.h"
#include "workspace/frmUnits.h"
#include "workspace/mdiZozizeroza.h"

#include "link/ComHandler.h"
#include "folderbytes.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "textfile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Texts in row order, so a whole list compares with one QStringList.
QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

QColor cellColour(const QTableWidget *grid, int month, int day)
{
    // Rows are days and columns months; a cell with no item gives an invalid colour, which the
    // tests read as a day with no trend file.
    const QTableWidgetItem *item = grid->item(day - 1, month - 1);
    return item ? item->background().color() : QColor();
}

// The form that the menu entry opened inside the main window.
template <typename Form>
Form *openFromMenu(mdiZozizeroza &window, const char *entry)
{
    // The action is found by object name; the first visible form of the type is returned, or
    // nullptr if none is visible.
    window.findChild<QAction *>(QString::fromLatin1(entry))->trigger();
    for (Form *form : window.findChildren<Form *>())
        if (form->isVisible()) return form;
    return nullptr;
}

// Unit 20417 gets empty day files for 28 and 29 February and 1 March, and two summaries that split
// those files between them.
class UnitsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ComHandler::gSvDataPath = folder.file("svdata/");
        // File names hold the day as yyMMdd after the letter, as the loop in a later test builds
        // them.
        for (const char *name : {"20417/H100228.dat", "20417/H100229.dat", "20417/H100301.dat", "20417/M100301.dat"})
            touch(name);
        // Plant 2's summary lists the last three files, Yard's only 28 February.
        write("Plant 2 03-01-2010.dnl", "20417", {"H100229.dat", "H100301.dat", "M100301.dat"});
        write("Yard 02-28-2010.dnl", "20417", {"H100228.dat"});
    }
    void touch(const QString &name)
    {
        // Parent folders are made first; the file itself is created empty.
        QDir().mkpath(QFileInfo(ComHandler::gSvDataPath + name).path());
        QFile f(ComHandler::gSvDataPath + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void write(const QString &name, const QString &unit, const QStringList &files)
    {
        // A summary holds the location, a second line kept as given, the unit and then the names
        // of the files it lists.
        ASSERT_TRUE(conv::writeTextFile(ComHandler::gSvDataPath + name, QStringList{"Plant 2", "2/50/15", unit} + files));
    }
    TestFolder folder;
};

}  // namespace

TEST_F(UnitsWindow, AUnitsDownloadsAndTheirDaysInTheCalendar)
{
    frmUnits w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Downloaded Data");
    // Every label in the window must have a buddy.
    for (QLabel *label : w.findChildren<QLabel *>()) EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    EXPECT_EQ(items(w.lstUnit), QStringList{"20417"});
    w.lstUnit->setCurrentRow(0);
    // "All Files" comes first, then the unit's summaries.
    EXPECT_EQ(items(w.lstDownload), (QStringList{"All Files", "Plant 2 03-01-2010.dnl", "Yard 02-28-2010.dnl"}));
    // "All Files": the days with trend files, no red, nothing to remove.
    EXPECT_EQ(cellColour(w.fxgCalendar, 2, 29), QColor(192, 192, 0));
    EXPECT_EQ(cellColour(w.fxgCalendar, 3, 1), QColor(192, 192, 0));
    // A day without any file has no cell item at all, so its colour is invalid.
    EXPECT_FALSE(cellColour(w.fxgCalendar, 3, 2).isValid());
    EXPECT_FALSE(w.cmdRemDL->isEnabled());
    w.lstDownload->setCurrentRow(1);
    // With Plant 2 chosen its days turn red, while 28 February, on disk but listed only by Yard,
    // stays olive.
    EXPECT_EQ(cellColour(w.fxgCalendar, 2, 29), QColor(255, 0, 0));
    EXPECT_EQ(cellColour(w.fxgCalendar, 2, 28), QColor(192, 192, 0));
    EXPECT_TRUE(w.cmdRemDL->isEnabled());
}

// Drops the & that marks a shortcut letter, so captions compare as they are shown.
QString captionText(const QLabel *label) { return label->text().remove('&'); }

// Unit 30001 recorded every day from 1 January 2009 to 1 March 2010 but in
// February 2009: 397 days, more than one year's calendar holds. Its download
// listed the last two days of 2009.
TEST_F(UnitsWindow, TheCalendarShowsOneYearTheNewestFirstAndStepsBetweenTheYearsWithData)
{
    // From 1 January 2009 to 1 March 2010, every day outside February 2009 gets a file named H and
    // the day as yyMMdd.
    for (QDate d(2009, 1, 1); d <= QDate(2010, 3, 1); d = d.addDays(1))
        if (d.year() != 2009 || d.month() != 2) touch("30001/H" + d.toString("yyMMdd") + ".dat");
    write("Shed 01-02-2010.dnl", "30001", {"H091230.dat", "H091231.dat"});
    frmUnits w;
    w.show();
    // The unit is picked by name rather than row, since 20417 from the fixture is listed too.
    w.lstUnit->setCurrentItem(w.lstUnit->findItems("30001", Qt::MatchExactly).value(0));
    ASSERT_EQ(items(w.lstDownload), (QStringList{"All Files", "Shed 01-02-2010.dnl"}));
    EXPECT_EQ(cellColour(w.fxgCalendar, 2, 28), QColor(192, 192, 0));
    EXPECT_EQ(cellColour(w.fxgCalendar, 3, 1), QColor(192, 192, 0));
    EXPECT_FALSE(cellColour(w.fxgCalendar, 3, 2).isValid());
    EXPECT_FALSE(cellColour(w.fxgCalendar, 12, 31).isValid());
    const auto *caption = w.findChild<QLabel *>("lblCalendar");
    auto *years = w.findChild<QComboBox *>("cboYear");
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(years, nullptr);
    // The calendar opens on 2010, the newest year: every day after 1 March, all of December
    // included, is blank.
    EXPECT_EQ(captionText(caption), "Days with trend files in 2010");
    ASSERT_EQ(years->count(), 2);
    // Only the years with data are offered, oldest first, with the newest chosen.
    EXPECT_EQ(years->itemText(0), "2009");
    EXPECT_EQ(years->currentText(), "2010");

    // From the keyboard: the year list has its caption, and the arrows step.
    const QList<QLabel *> labels = w.findChildren<QLabel *>();
    const auto yearCaption =
        std::find_if(labels.cbegin(), labels.cend(), [&](const QLabel *l) { return l->buddy() == years; });
    ASSERT_NE(yearCaption, labels.cend());
    EXPECT_EQ(captionText(*yearCaption), "Year:");
    // Up steps to 2009, where the days in March and December hold files.
    QTest::keyClick(years, Qt::Key_Up);
    EXPECT_EQ(captionText(caption), "Days with trend files in 2009");
    EXPECT_EQ(cellColour(w.fxgCalendar, 3, 2), QColor(192, 192, 0));
    EXPECT_EQ(cellColour(w.fxgCalendar, 12, 31), QColor(192, 192, 0));

    // A download opens on its own newest year.
    QTest::keyClick(years, Qt::Key_Down);
    // Back on 2010, choosing the download switches to 2009, the newest year it lists: 31 December
    // turns red, and 29 December, on disk but not listed, stays olive.
    w.lstDownload->setCurrentRow(1);
    EXPECT_EQ(captionText(caption), "Days with trend files in 2009");
    EXPECT_EQ(cellColour(w.fxgCalendar, 12, 31), QColor(255, 0, 0));
    EXPECT_EQ(cellColour(w.fxgCalendar, 12, 29), QColor(192, 192, 0));
}

TEST_F(UnitsWindow, RemovingADownloadAsksThenRefillsAndSaysWhenFilesWereMissing)
{
    frmUnits w;
    w.lstUnit->setCurrentRow(0);
    // Row 2 is Yard, whose only listed file is 28 February's.
    w.lstDownload->setCurrentRow(2);
    {
        // The braces end this first set of scripted dialogs before the second set is made.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Are you sure you want to remove all files downloaded for Yard  on 02-28-2010?",
                              dialogs::Answer::Yes);
        w.cmdRemDL->click();
        EXPECT_EQ(dialogs.messages()[0].title, "Data Files Removal");
    }
    // Yard's summary goes along with its file.
    EXPECT_EQ(items(w.lstDownload), (QStringList{"All Files", "Plant 2 03-01-2010.dnl"}));
    EXPECT_FALSE(QFile::exists(ComHandler::gSvDataPath + "20417/H100228.dat"));

    // A day deleted by hand no longer holds the removal up.
    QFile::remove(ComHandler::gSvDataPath + "20417/H100301.dat");
    // Plant 2 still lists the day that was deleted by hand.
    w.lstDownload->setCurrentRow(1);
    ScriptedDialogs dialogs;
    // After the question, a second message names each listed file that was already missing.
    dialogs.expectMessage("Are you sure you want to remove all files downloaded for Plant 2  on 03-01-2010?",
                          dialogs::Answer::Yes)
        .expectMessage("Already gone:\nH100301.dat");
    w.cmdRemDL->click();
    EXPECT_EQ(dialogs.messages()[1].title, "Data Files Removal");
    EXPECT_EQ(items(w.lstDownload), QStringList{"All Files"});
    // Every file Plant 2 listed is gone, its summary with them, leaving svdata without files.
    EXPECT_EQ(QDir(ComHandler::gSvDataPath + "20417").entryList(QDir::Files), QStringList{});
    EXPECT_EQ(QDir(ComHandler::gSvDataPath).entryList(QDir::Files), QStringList{});
}

// The older download covered 28 and 29 February, the newer one 29 February
// and 1 March: they share the trend file of the 29th.
TEST_F(UnitsWindow, RemovingTheOlderOfTwoOverlappingDownloadsKeepsTheDaysTheNewerLists)
{
    // Yard is rewritten to list 29 February too, a file Plant 2 also lists.
    write("Yard 02-28-2010.dnl", "20417", {"H100228.dat", "H100229.dat"});
    frmUnits w;
    w.lstUnit->setCurrentRow(0);
    w.lstDownload->setCurrentRow(2);
    {
        ScriptedDialogs dialogs;
        // The shared file is kept and named along with the summary that still lists it; only
        // H100228 goes.
        dialogs.expectMessage("Are you sure you want to remove all files downloaded for Yard  on 02-28-2010?",
                              dialogs::Answer::Yes)
            .expectMessage("Kept, because another download still lists them:\nH100229.dat (Plant 2 03-01-2010.dnl)");
        w.cmdRemDL->click();
        EXPECT_EQ(dialogs.messages().value(1).title, "Data Files Removal");
    }
    EXPECT_EQ(QDir(ComHandler::gSvDataPath + "20417").entryList(QDir::Files),
              (QStringList{"H100229.dat", "H100301.dat", "M100301.dat"}));
    EXPECT_EQ(items(w.lstDownload), (QStringList{"All Files", "Plant 2 03-01-2010.dnl"}));
    w.lstDownload->setCurrentRow(1);
    // Plant 2 keeps its red 29 February; 28 February is now off the disk and blank.
    EXPECT_EQ(cellColour(w.fxgCalendar, 2, 29), QColor(255, 0, 0));
    EXPECT_FALSE(cellColour(w.fxgCalendar, 2, 28).isValid());

    // The newer download finds every file it lists, and nothing is left to say.
    ScriptedDialogs dialogs;
    // Only the question is scripted, since every file Plant 2 lists is found and none is shared
    // any more.
    dialogs.expectMessage("Are you sure you want to remove all files downloaded for Plant 2  on 03-01-2010?",
                          dialogs::Answer::Yes);
    w.cmdRemDL->click();
    EXPECT_EQ(QDir(ComHandler::gSvDataPath + "20417").entryList(QDir::Files), QStringList{});
    EXPECT_EQ(items(w.lstDownload), QStringList{"All Files"});
}

// A unit folder that is a link to a folder elsewhere, holding the download's
// four files and one of someone else's.
TEST_F(UnitsWindow, RemovalLeavesAUnitFolderThatIsALinkAndSaysSo)
{
    // Files outside svdata: the four the summary lists and budget.ods, which no summary lists.
    const QString outside = folder.file("elsewhere/");
    QDir().mkpath(outside);
    for (const char *name : {"H100305.dat", "H100306.dat", "M100307.dat", "I100307.dat", "budget.ods"}) {
        QFile f(outside + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    // svdata/77777 is a symbolic link to that outside folder.
    ASSERT_TRUE(QFile::link(outside, ComHandler::gSvDataPath + "77777"));
    write("Shed 03-07-2010.dnl", "77777", {"H100305.dat", "H100306.dat", "M100307.dat", "I100307.dat"});
    // The outside folder's bytes are recorded here and compared after each removal, to show
    // nothing in it changed.
    const FolderBytes before = snapshot(outside);
    const QString left = "Left alone, because they are symbolic links or lie outside the svdata folder:\n77777";

    frmUnits w;
    const QList<QListWidgetItem *> unit = w.lstUnit->findItems("77777", Qt::MatchExactly);
    ASSERT_EQ(unit.size(), 1);
    w.lstUnit->setCurrentItem(unit[0]);
    ASSERT_EQ(items(w.lstDownload), (QStringList{"All Files", "Shed 03-07-2010.dnl"}));
    w.lstDownload->setCurrentRow(1);
    {
        ScriptedDialogs dialogs;
        // The download removal says its files were not properly removed and names the linked unit
        // folder.
        dialogs.expectMessage("Are you sure you want to remove all files downloaded for Shed  on 03-07-2010?",
                              dialogs::Answer::Yes)
            .expectMessage("Files were not properly removed\n\n" + left);
        w.cmdRemDL->click();
    }
    EXPECT_EQ(snapshot(outside), before);
    // The summary is still listed after the failed removal.
    EXPECT_EQ(items(w.lstDownload), (QStringList{"All Files", "Shed 03-07-2010.dnl"}));

    ScriptedDialogs dialogs;
    dialogs.expectMessage("Are you sure you want to remove folder for Unit 77777 and all it's contents?",
                          dialogs::Answer::Yes)
        .expectMessage(left);
    w.cmdRemUnit->click();
    // The unit removal gives the same list under a warning icon.
    EXPECT_EQ(dialogs.messages().value(1).icon, dialogs::Icon::Warning);
    EXPECT_EQ(snapshot(outside), before);
    // The link itself is left in place, and so is the summary that names the unit.
    EXPECT_TRUE(QFileInfo(ComHandler::gSvDataPath + "77777").isSymLink());
    EXPECT_TRUE(QFile::exists(ComHandler::gSvDataPath + "Shed 03-07-2010.dnl"));
}

// Enter on either removal question keeps the files.
TEST_F(UnitsWindow, RemovalQuestionsDefaultToNo)
{
    frmUnits w;
    w.lstUnit->setCurrentRow(0);
    w.lstDownload->setCurrentRow(1);
    ScriptedDialogs dialogs;
    dialogs
        .expectMessage("Are you sure you want to remove all files downloaded for Plant 2  on 03-01-2010?",
                       dialogs::Answer::No)
        .expectMessage("Are you sure you want to remove folder for Unit 20417 and all it's contents?",
                       dialogs::Answer::No);
    // Both questions get No; each must offer Yes and No with No as the default, so Enter keeps the
    // files.
    w.cmdRemDL->click();
    w.cmdRemUnit->click();
    ASSERT_EQ(dialogs.messages().size(), 2);
    for (const dialogs::Message &question : dialogs.messages()) {
        EXPECT_EQ(question.buttons, dialogs::Buttons::YesNo) << question.text.toStdString();
        EXPECT_TRUE(question.noIsDefault) << question.text.toStdString();
    }
    EXPECT_TRUE(QFile::exists(ComHandler::gSvDataPath + "Plant 2 03-01-2010.dnl"));
    EXPECT_TRUE(QFile::exists(ComHandler::gSvDataPath + "20417/H100229.dat"));
}

TEST_F(UnitsWindow, RemovingTheUnitFolderEmptiesTheLists)
{
    frmUnits w;
    w.lstUnit->setCurrentRow(0);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Are you sure you want to remove folder for Unit 20417 and all it's contents?",
                          dialogs::Answer::Yes);
    // Removing the unit's folder also removes both summaries naming it, and the emptied unit list
    // disables the button.
    w.cmdRemUnit->click();
    EXPECT_FALSE(QDir(ComHandler::gSvDataPath + "20417").exists());
    EXPECT_EQ(QDir(ComHandler::gSvDataPath).entryList(QDir::Files), QStringList{});
    EXPECT_EQ(w.lstUnit->count(), 0);
    EXPECT_FALSE(w.cmdRemUnit->isEnabled());
}

// A summary file named with a tab (made outside the program) is listed, but
// its name is no plain file name: the removal leaves it and says so.
TEST_F(UnitsWindow, RemovingTheUnitFolderSaysWhichSummaryItLeft)
{
    const QString tabbed = "Plant\t2 03-02-2010.dnl";
    // A summary whose file name holds a tab, listing one day of the unit.
    write(tabbed, "20417", {"H100301.dat"});
    frmUnits w;
    w.lstUnit->setCurrentRow(0);
    ASSERT_TRUE(items(w.lstDownload).contains(tabbed));
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Are you sure you want to remove folder for Unit 20417 and all it's contents?",
                          dialogs::Answer::Yes)
        .expectMessage("These names are not plain file names and were left alone:\n" + tabbed);
    w.cmdRemUnit->click();
    EXPECT_FALSE(QDir(ComHandler::gSvDataPath + "20417").exists());
    // The tabbed summary is the only file left in svdata.
    EXPECT_EQ(QDir(ComHandler::gSvDataPath).entryList(QDir::Files), QStringList{tabbed});
}

// Maintenance > Globals changes the data folder while Data Files is open.
TEST_F(WindowTest, DataFilesFollowsTheDataFolderChosenInGlobals)
{
    // Each of two data folders gets one unit with a day file and a summary of the same name, so
    // only the unit listed tells which folder the window reads.
    configure();
    ComHandler::gCompany = "North Grid";
    ComHandler::gDataPath = dataPath;
    ComHandler::gSvDataPath = dataPath + "svdata/";
    const QString otherPath = folder.file("other/");
    for (const QString &svdata : {ComHandler::gSvDataPath, otherPath + "svdata/"}) {
        const QString unit = svdata == ComHandler::gSvDataPath ? "20417" : "30001";
        QDir().mkpath(svdata + unit);
        QFile day(svdata + unit + "/H100301.dat");
        ASSERT_TRUE(day.open(QIODevice::WriteOnly));
        ASSERT_TRUE(conv::writeTextFile(svdata + "Plant 2 03-01-2010.dnl", {"Plant 2", "2/50/15", unit, "H100301.dat"}));
    }
    // The main window is built on the scripted line, with Data Files then opened from its menu.
    mdiZozizeroza window(line, {});
    window.show();
    auto *units = openFromMenu<frmUnits>(window, "mnuDataFiles");
    ASSERT_NE(units, nullptr);
    units->lstUnit->setCurrentRow(0);
    ASSERT_EQ(items(units->lstUnit), QStringList{"20417"});

    // Cancel leaves the folder, and the choice stands.
    openFromMenu<frmMaintenance>(window, "mnuGlobals")->findChild<QPushButton *>("cmdCancel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed window goes
    EXPECT_EQ(units->lstUnit->currentRow(), 0);
    EXPECT_EQ(items(units->lstDownload), (QStringList{"All Files", "Plant 2 03-01-2010.dnl"}));

    auto *maintenance = openFromMenu<frmMaintenance>(window, "mnuGlobals");
    ASSERT_NE(maintenance, nullptr);
    maintenance->findChild<QLineEdit *>("txtPath")->setText(otherPath);
    maintenance->findChild<QPushButton *>("cmdOK")->click();
    // OK moves svdata under the newly chosen data path.
    ASSERT_EQ(ComHandler::gSvDataPath, otherPath + "svdata/");
    EXPECT_EQ(items(units->lstUnit), QStringList{"30001"});
    // The refilled unit list has nothing selected, so the downloads and the calendar stay empty
    // until a unit is chosen.
    EXPECT_EQ(items(units->lstDownload), QStringList{});
    EXPECT_FALSE(cellColour(units->fxgCalendar, 3, 1).isValid());
    units->lstUnit->setCurrentRow(0);
    EXPECT_EQ(items(units->lstDownload), (QStringList{"All Files", "Plant 2 03-01-2010.dnl"}));
    EXPECT_EQ(cellColour(units->fxgCalendar, 3, 1), QColor(192, 192, 0));
}
