// The memory download against the simulated unit program at the real
// 9600-baud pace, with the main window as the user has it: what a user does
// in the middle of a download (Exit, Cancel, closing the window) and what the
// line does to it (silence after the days, damaged characters) never
// replaces a saved file with less. Each test first downloads everything
// cleanly and compares the folder byte for byte afterwards.

#include "paceddownload.h"

#include "recordeddialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>

using namespace ComHandler;

TEST_F(PacedDownload, ExitDuringADownloadLeavesEverySavedFileAsItWas)
{
    downloadEverythingCleanly();
    if (HasFatalFailure()) return;
    openMainWindow();
    frmDownload *form = openDownloadWindow();
    ASSERT_NE(form, nullptr);
    download(form, [&] { window->findChild<QAction *>("mnuExit")->trigger(); });
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(line.isOpen());
    EXPECT_EQ(snapshot(dataPath), saved);
}

TEST_F(PacedDownload, CancelOrClosingTheWindowKeepsTheCompleteDaysAndTheSavedTables)
{
    downloadEverythingCleanly();
    if (HasFatalFailure()) return;
    const QString cancelled = "Download cancelled after 2 of 3 days.  The min/max and interruption records were not "
                              "read.\n\nSaved: " +
                              QDate::currentDate().addDays(-2).toString("MM/dd/yy") + ", " +
                              QDate::currentDate().addDays(-1).toString("MM/dd/yy") +
                              ".\nKept as saved earlier: the min/max records, the interruption records.\n\nThe "
                              "download is incomplete; download again to get the rest.";
    for (const bool closeTheWindow : {false, true}) {
        openMainWindow();
        QPointer<frmDownload> form = openDownloadWindow();
        ASSERT_TRUE(form);
        QPointer<QWidget> frame = form->parentWidget();
        ScriptedDialogs dialogs;
        dialogs.expectMessage(cancelled);
        download(form, [&] {
            if (closeTheWindow)
                frame->close();
            else
                form->cmdCancel->click();
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frame.isNull(), closeTheWindow);
        if (!closeTheWindow) {
            EXPECT_EQ(form->lblDate->text(), "Download cancelled");
        }
        // The two days read are the saved ones again, byte for byte; the rest is untouched.
        EXPECT_EQ(snapshot(dataPath), saved) << (closeTheWindow ? "closed" : "cancelled");
        window.reset();
    }
}

TEST_F(PacedDownload, SilenceAfterTheDaysKeepsTheSavedTablesAndSaysTheDownloadIsIncomplete)
{
    downloadEverythingCleanly();
    if (HasFatalFailure()) return;
    // The unit answers "ld", "rc" and the three days, then nothing.
    startUnit({"--silent-after", "5"});
    openMainWindow();
    frmDownload *form = openDownloadWindow();
    ASSERT_NE(form, nullptr);
    ScriptedDialogs dialogs;
    const QString days = QDate::currentDate().addDays(-2).toString("MM/dd/yy") + ", " +
                         QDate::currentDate().addDays(-1).toString("MM/dd/yy") + ", " +
                         QDate::currentDate().toString("MM/dd/yy");
    dialogs.expectMessage("The unit did not answer when asked for its min/max records (\"mm\") and its interruption "
                          "records (\"bk\").\n\nSaved: " + days + ".\nKept as saved earlier: the min/max records, the "
                          "interruption records.\n\nThe download is incomplete; download again to get the rest.");
    download(form);
    EXPECT_EQ(form->lblDate->text(), "Download incomplete");
    // Today's day was read again and may have grown by a record meanwhile.
    FolderBytes after = snapshot(dataPath);
    EXPECT_TRUE(after.value(dayFile(0)).startsWith(saved.value(dayFile(0))));
    after.remove(dayFile(0));
    saved.remove(dayFile(0));
    EXPECT_EQ(after, saved);
}

TEST_F(PacedDownload, DamagedCharactersNeverReplaceASavedDay)
{
    downloadEverythingCleanly();
    if (HasFatalFailure()) return;
    startUnit({"--duplicate-every", "97"});
    openMainWindow();
    frmDownload *form = openDownloadWindow();
    ASSERT_NE(form, nullptr);
    RecordedDialogs dialogs;
    download(form);
    EXPECT_EQ(form->lblDate->text(), "Download incomplete");
    const FolderBytes after = snapshot(dataPath);
    // The two whole days are as they were; today's may have grown meanwhile.
    for (int daysAgo : {1, 2}) EXPECT_EQ(after.value(dayFile(daysAgo)), saved.value(dayFile(daysAgo))) << daysAgo;
    ASSERT_EQ(dialogs.texts.size(), 1) << dialogs.texts.join("\n").toStdString();
    const QString damage = dialogs.texts[0];
    const QString day = QDate::currentDate().addDays(-2).toString("MM/dd/yy");
    EXPECT_TRUE(damage.contains(day + ": ")) << damage.toStdString();
    EXPECT_TRUE(damage.contains(day + " (records came damaged)")) << damage.toStdString();
}

// The capture streams a frame per cycle, 720 bytes a second at 60 Hz, close to
// the line's 960: a few seconds of it come back whole, every cycle at the
// service's voltage.
TEST_F(PacedDownload, TransientCaptureKeepsUpWithTheUnit)
{
    startUnit();
    openMainWindow();
    frmDownload *form = openDownloadWindow();
    ASSERT_NE(form, nullptr);
    // Stop three seconds after the capture began, watched without blocking the exchange.
    QElapsedTimer capturing;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!capturing.isValid() && form->cmdTransient->text().remove('&') == "Stop") capturing.start();
        if (capturing.isValid() && capturing.elapsed() >= 3000 && form->isCapturingTransient() &&
            form->cmdTransient->text().remove('&') == "Stop")
            form->cmdTransient->click();
    });
    watch.start(20);
    form->cmdTransient->click();
    waitForExchange(form);
    const qint64 captureMs = capturing.elapsed();
    const QStringList files = QDir(dataPath + "svdata").entryList({"*.csv"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile csv(dataPath + "svdata/" + files[0]);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(csv.readAll()).split("\r\n");
    ASSERT_GT(lines.size(), 8);
    const QStringList cycles = lines.mid(7, lines.size() - 8);
    // 60 cycles a second, less what was still on its way when Stop came.
    EXPECT_GE(cycles.size(), captureMs * 60 / 1000 * 8 / 10) << captureMs;
    double first = 0;
    for (const QString &cycle : cycles) {
        const QStringList v = cycle.split(',');
        ASSERT_EQ(v.size(), 7) << cycle.toStdString();
        if (first == 0) first = v[1].toDouble();
        for (int p : {1, 3, 5}) EXPECT_NEAR(v[p].toDouble(), first, first * 0.05) << cycle.toStdString();
    }
    EXPECT_GT(first, 100.0);
}
