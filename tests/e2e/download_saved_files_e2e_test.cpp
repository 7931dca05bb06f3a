// The memory download against the unitsim program at 9600 baud, over a data
// folder that holds an earlier download: a folder that cannot be written is
// found out before the unit is asked for anything, and min/max and
// interruption tables damaged on the line never replace the saved ones. The
// folder is compared byte for byte before and after.

#include "paceddownload.h"

#include "readonlyfolder.h"
#include "recordeddialogs.h"

using namespace ComHandler;

TEST_F(PacedDownload, AReadOnlyDataFolderIsFoundOutBeforeTheUnitIsAsked)
{
    downloadEverythingCleanly();
    if (HasFatalFailure()) return;
    const QString unitFolder = gSvDataPath + identity;
    ReadOnlyFolder svdata(gSvDataPath);
    ReadOnlyFolder unit(unitFolder);
    if (!svdata.holds() || !unit.holds()) GTEST_SKIP() << "no folder can be made read-only here";
    openMainWindow();
    frmDownload *form = openDownloadWindow();
    ASSERT_NE(form, nullptr);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("The folder " + QDir::toNativeSeparators(gSvDataPath) + " cannot be written (" +
                          svdata.reason() + ").  Download cancelled.");
    download(form);
    EXPECT_EQ(form->lblOf->text(), "");
    EXPECT_EQ(form->lblDate->text(), "3 Days Available");
    EXPECT_EQ(snapshot(dataPath), saved);
}

// A character lost every 406, with the unit's clock at a fixed noon, falls in a
// digit of one min/max line the first time the table is read: a wrong value
// with a date and time that can be, which only the second reading shows.
// The interruption table comes whole both times and is written again as it
// was; the days with lost characters keep their saved files.
TEST_F(PacedDownload, TablesDamagedOnTheLineNeverReplaceTheSavedOnes)
{
    pinUnitClock(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 5), QTimeZone::utc()));
    downloadEverythingCleanly();
    if (HasFatalFailure()) return;
    startUnit({"--drop-every", "406"});
    openMainWindow();
    frmDownload *form = openDownloadWindow();
    ASSERT_NE(form, nullptr);
    RecordedDialogs dialogs;
    download(form);
    EXPECT_EQ(form->lblDate->text(), "Download incomplete");
    EXPECT_EQ(snapshot(dataPath), saved);
    // One message says so, and that the saved min/max records were kept.
    ASSERT_EQ(dialogs.texts.size(), 1) << dialogs.texts.join("\n").toStdString();
    const QString message = dialogs.texts[0];
    EXPECT_TRUE(message.contains("min/max records (\"mm\", read twice with line ")) << message.toStdString();
    EXPECT_TRUE(message.contains("Kept as saved earlier: ") && message.contains("the min/max records."))
        << message.toStdString();
}
