// The download window against a scripted unit: the days-available query, the
// buttons, every message of the historical download, and what it leaves on disk.

#include "download/frmDownload.h"
#include "eventwait.h"
#include "folderbytes.h"
#include "offsetclock.h"
#include "readonlyfolder.h"
#include "recordfiles.h"
#include "scripteddialogs.h"
#include "windowfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ComHandler;
using S = ScriptedLine;

namespace {

// Every scripted reply ends with this prompt. A reply cut short of it, as at the chopped day
// below, is a reply the unit never finished.
const QByteArray kPrompt = "Enter Command>";
// Each record in a scripted day repeats this line. A day file's line count is therefore its header
// plus one line per record sent.
const QByteArray kRecord = "04B004B004B0006400000064000000640000";  // 9 words, 18 bytes

QByteArray configReply(int recordBytes, int interval)
{
    // Eleven configuration lines; 1 is the record size, 2 the interval,
    // 5 the service type, 10 the firmware.
    return "1\r" + QByteArray::number(recordBytes) + "\r" + QByteArray::number(interval) +
           "\r0\r0\r2\r50\r3\r0\r0\r3.0\r" + kPrompt;
}

// A day block: its date line, then `records` records.
QByteArray dayReply(int dateWord, int records)
{
    // The date line opens a day block; the records follow, each ended by a carriage return.
    QByteArray reply = "1," + QByteArray::number(dateWord) + "\r";
    for (int i = 0; i < records; ++i) reply += kRecord + "\r";
    // Callers that need a day which never finishes strip this prompt again, as the mid-day silence
    // test does.
    return reply + kPrompt;
}

// A file that cannot be opened yields "<missing>" rather than empty bytes. An absent file then
// fails an equality check visibly instead of matching an empty expectation.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Tests share the fixture's scripted line, link, unit folder and gSvDataPath. Each test registers
// the replies for the commands it expects before clicking.
class DownloadWindow : public ConnectedUnitTest {
protected:

    // The window as the menu opens it, with the days the unit reports.
    std::unique_ptr<frmDownload> open(const QByteArray &days)
    {
        // The "ld" answer must be registered before the query below, or the window would ask an
        // unscripted line.
        line.on("ld", {S::bytes(days + "\r" + kPrompt)});
        // The window is built, shown and asked for its days the same way the menu does it, then
        // the exchange is awaited so callers start from a settled window.
        auto window = std::make_unique<frmDownload>(link);
        window->show();
        window->zQueryDaysAvailable();
        waitForExchange(window);
        return window;
    }

    // Only files are listed, so the unit's own subfolder inside gSvDataPath never counts as a
    // saved file.
    QStringList svdataFiles() const { return QDir(gSvDataPath).entryList(QDir::Files); }
};

}  // namespace

TEST_F(DownloadWindow, DaysAvailableAndTheButtons)
{
    const struct {
        QByteArray answer;
        QString label;
        int days;
    } cases[] = {{"0", "No Historical Records", 0}, {"1", "1 Day Available", 1}, {"12", "12 Days Available", 12}};
    // Each answer gets a fresh window. The label uses the singular for 1, and 0 reads as no
    // records.
    for (const auto &c : cases) {
        auto w = open(c.answer);
        EXPECT_EQ(w->lblDate->text(), c.label);
        EXPECT_EQ(w->daysAvailable(), c.days);
        EXPECT_FALSE(link.busy);  // the identity checks may go on
    }

    auto w = open("3");
    EXPECT_EQ(w->windowTitle(), "Historical Memory");
    // The placeholder is selected, so the first keystrokes replace it instead of appending to it.
    EXPECT_EQ(w->txtLoc->selectedText(), "Enter Location");
    // Download and All stay disabled until a real location is typed. Transient is enabled even
    // with none.
    EXPECT_FALSE(w->cmdDownload->isEnabled());
    EXPECT_FALSE(w->cmdAll->isEnabled());
    EXPECT_TRUE(w->cmdTransient->isEnabled());
    QTest::keyClicks(w->txtLoc, "Plant 2");
    EXPECT_TRUE(w->cmdDownload->isEnabled());
    EXPECT_TRUE(w->cmdHarmonics->isEnabled());
    // Clearing the location disables Download again but leaves Transient enabled.
    w->txtLoc->clear();
    EXPECT_FALSE(w->cmdDownload->isEnabled());
    EXPECT_TRUE(w->cmdTransient->isEnabled());
}

// An empty script means the unit never answers "ld". The window reports a communications error and
// then falls back to zero days, leaving the link free.
TEST_F(DownloadWindow, SilentUnitWhenOpeningMeansNoRecords)
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Communications Error");
    line.on("ld", {});
    frmDownload w(link);
    w.zQueryDaysAvailable();
    waitForExchange(w);
    EXPECT_EQ(w.lblDate->text(), "No Historical Records");
    EXPECT_FALSE(link.busy);
}

TEST_F(DownloadWindow, RefusalsWriteNothing)
{
    auto w = open("2");
    w->txtLoc->setText("Plant 2");
    {
        ScriptedDialogs dialogs;
        // An empty unit id counts as no connected unit. It is restored afterwards so the later
        // blocks get past this check.
        link.unitId.clear();
        dialogs.expectMessage("No connected unit.  Download cancelled.");
        w->cmdDownload->click();
        waitForExchange(w);
        link.unitId = "20417";
    }
    {
        // The location is refused before anything is asked or created.
        ScriptedDialogs dialogs;
        // A location containing "/" is refused before the unit folder is created or any command is
        // sent.
        w->txtLoc->setText("../x");
        dialogs.expectMessage("The location cannot be part of a file name: \"../x\" contains the path "
                              "separator \"/\".  Download cancelled.");
        w->cmdDownload->click();
        waitForExchange(w);
        EXPECT_FALSE(QDir(unitFolder).exists());
        w->txtLoc->setText("Plant 2");
    }
    {
        // A location that is a name, but whose date and extension make the
        // file name too long, is refused before the unit is asked: 233
        // characters for " MM-DD-YYYY.dnl", 224 for the transient's
        // " MM-DD-YYYY HH-MM-SS.csv" and the longest name a harmonic capture
        // may be saved under, " MM-DD-YYYY HH-MM-SS.hrm".
        const QString tooLong = "The location is too long to be part of a file name: shorten it to %1 characters or "
                                "fewer.  Download cancelled.";
        // For each button, the longest location it accepts. With the suffix lengths from the
        // comment above, 233 + 15 and 224 + 24 both come to 248 characters.
        const struct {
            QPushButton *button;
            int longest;
        } cases[] = {{w->cmdDownload, 233}, {w->cmdHarmonics, 224}, {w->cmdTransient, 224}};
        for (const auto &c : cases) {
            ScriptedDialogs dialogs;
            // One character over the limit, so the refusal names exactly c.longest.
            w->txtLoc->setText(QString(c.longest + 1, QLatin1Char('x')));
            dialogs.expectMessage(tooLong.arg(c.longest));
            c.button->click();
        waitForExchange(w);
            waitForExchange(w);
            // Even an over-long location creates no unit folder.
            EXPECT_FALSE(QDir(unitFolder).exists());
        }
        w->txtLoc->setText("Plant 2");
    }
    {
        // Answering No to the missing-folder question cancels with a second message and leaves the
        // folder uncreated.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Folder for Unit 20417 does not exist.\nWant to add it?", dialogs::Answer::No)
            .expectMessage("Download cancelled by user.");
        w->cmdDownload->click();
        waitForExchange(w);
        EXPECT_EQ(dialogs.messages()[0].title, "Missing Folder");
        EXPECT_FALSE(QDir(unitFolder).exists());
    }
    // The folder now exists, so the remaining refusals are reached past the folder question.
    QDir().mkpath(unitFolder);
    {
        ScriptedDialogs dialogs;
        // A deeper path is still refused for its separator, even though the unit folder now
        // exists.
        w->txtLoc->setText("../../elsewhere");
        dialogs.expectMessage("The location cannot be part of a file name: \"../../elsewhere\" contains the path "
                              "separator \"/\".  Download cancelled.");
        w->cmdDownload->click();
        waitForExchange(w);
    }
    {
        ScriptedDialogs dialogs;
        w->txtLoc->setText("Plant 2");
        // "rc" answers with only three of its eleven lines. The download ends with a
        // communications error and the link is released.
        line.on("rc", {S::bytes("1\r18\r15\r" + kPrompt)});
        dialogs.expectMessage("Communications Error");
        w->cmdDownload->click();
        waitForExchange(w);
        EXPECT_FALSE(link.busy);
    }
    // No refusal above left a file in either folder.
    EXPECT_TRUE(svdataFiles().isEmpty());
    EXPECT_TRUE(QDir(unitFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(DownloadWindow, EmptyMemoryLeavesNoSummary)
{
    ScriptedDialogs dialogs;
    // Yes creates the missing folder. The download then goes on, reads both days, and ends with
    // the empty-memory message.
    dialogs.expectMessage("Folder for Unit 20417 does not exist.\nWant to add it?", dialogs::Answer::Yes)
        .expectMessage("Zozizeroza memory is empty.");
    auto w = open("2");
    w->txtLoc->setText("Plant 2");
    line.on("rc", {S::bytes(configReply(18, 15))});
    // Both days answer a date line of -1 and no records, so no day file and no summary are
    // written.
    line.on("hi 0", {S::bytes("1,-1\r" + kPrompt)});
    line.on("hi 1", {S::bytes("1,-1\r" + kPrompt)});
    w->cmdDownload->click();
    waitForExchange(w);
    EXPECT_TRUE(QDir(unitFolder).exists());  // Yes created the folder and the download went on
    EXPECT_TRUE(svdataFiles().isEmpty());
    EXPECT_TRUE(QDir(unitFolder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(link.busy);
}

TEST_F(DownloadWindow, UnitFallingSilentMidDayKeepsWhatCame)
{
    QDir().mkpath(unitFolder);
    // Every date the download writes comes from the clock: 7 March 2010 here.
    OffsetClock clock(0, 50000.0, QDate(2010, 3, 7));
    auto w = open("2");
    w->txtLoc->setText("Plant 2");
    line.on("rc", {S::bytes(configReply(18, 15))});
    // Day 0 (03/05/10) stops after three records; day 1 (03/06/10) is whole.
    line.on("hi 0", {S::bytes(dayReply(5221, 3).chopped(kPrompt.size()))});
    line.on("hi 1", {S::bytes(dayReply(5222, 96))});
    line.on("mm", {S::bytes("1234,10,3,5,14,22,9\r" + kPrompt)});
    line.on("bk", {S::bytes("0,0,0,1180,1181,1179,12,10,3,5,14,22,9\r" + kPrompt)});
    w->cmdDownload->click();
    waitForExchange(w);

    EXPECT_EQ(w->lblDate->text(), "Download Complete");
    EXPECT_EQ(w->pgbDownload->value(), 100);
    const QString summary = "Plant 2 03-07-2010.dnl";
    ASSERT_EQ(svdataFiles(), QStringList{summary});
    const QString stamp = "100307";
    // The summary lists the location, the service/value/interval line, the unit id, each day file
    // in order, then the min/max and interruption files stamped yymmdd from the clock.
    EXPECT_EQ(contents(gSvDataPath + summary), "Plant 2\r\n2/50/15\r\n20417\r\nH100305.dat\r\nH100306.dat\r\nM" +
                                                   stamp.toLatin1() + ".dat\r\nI" + stamp.toLatin1() + ".dat\r\n");
    // Each day file has three header lines plus one per record: 3 + 3 for the cut-off day, 3 + 96
    // for the whole one.
    EXPECT_EQ(contents(unitFolder + "/H100305.dat").count("\r\n"), 3 + 3);
    EXPECT_EQ(contents(unitFolder + "/H100306.dat").count("\r\n"), 3 + 96);
    // The min/max file holds the location, a line " 2 ", the clock's date, and the one "mm" line
    // unchanged.
    EXPECT_EQ(contents(unitFolder + "/M" + stamp + ".dat"), "Plant 2\r\n 2 \r\n03-07-2010\r\n1234,10,3,5,14,22,9\r\n");
    EXPECT_FALSE(link.busy);
    EXPECT_TRUE(line.commands.contains("hi 1"));
}

// One command sequence at a time: during a download only Cancel is live, and
// the buttons come back when it has ended, those needing a location with it.
TEST_F(DownloadWindow, DuringADownloadOnlyCancelIsLive)
{
    QDir().mkpath(unitFolder);
    auto w = open("1");
    w->txtLoc->setText("Plant 2");
    line.on("rc", {S::bytes(configReply(18, 15))});
    line.on("hi 0", {S::bytes(dayReply(5221, 2))});
    line.on("mm", {S::bytes(kPrompt)});
    line.on("bk", {S::bytes(kPrompt)});
    ScriptedDialogs dialogs;
    const QList<QPushButton *> starts{w->cmdDownload, w->cmdHarmonics, w->cmdAll, w->cmdTransient};
    QStringList liveDuring;
    bool cancelLive = false;
    // Fires 50 ms into the download. It notes which start buttons are enabled and whether Cancel
    // is live, then clicks All, which must not start a second sequence.
    QTimer::singleShot(50, w.get(), [&] {
        for (QPushButton *b : starts)
            if (b->isEnabled()) liveDuring << b->text();
        cancelLive = w->cmdCancel->isEnabled();
        w->cmdAll->click();
    });
    w->cmdDownload->click();
    waitForExchange(w);
    EXPECT_EQ(w->lblDate->text(), "Download Complete");
    // A single "rc" shows the click on All, made while disabled, started nothing.
    EXPECT_EQ(line.commands.count("rc"), 1);
    EXPECT_TRUE(liveDuring.isEmpty()) << liveDuring.join(", ").toStdString();
    EXPECT_TRUE(cancelLive);

    // Once the download ends, every start button is enabled again and Cancel is disabled.
    for (QPushButton *b : starts) EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    EXPECT_FALSE(w->cmdCancel->isEnabled());
    // Clearing the location after the download disables Download and All again, leaving Transient
    // enabled.
    w->txtLoc->clear();
    EXPECT_FALSE(w->cmdDownload->isEnabled());
    EXPECT_FALSE(w->cmdAll->isEnabled());
    EXPECT_TRUE(w->cmdTransient->isEnabled());
}

namespace {

// Three days, the first of which takes a while to come.
void scriptThreeDays(ScriptedLine &line)
{
    const QByteArray day0 = dayReply(5221, 4);
    line.on("rc", {S::bytes(configReply(18, 15))});
    // Day 0 arrives in two parts with 200 ms between them, so a cancel or close made at 100 ms
    // lands while day 0 is still coming.
    line.on("hi 0", {S::bytes(day0.left(60)), S::pause(200), S::bytes(day0.mid(60))});
    line.on("hi 1", {S::bytes(dayReply(5222, 4))});
    line.on("hi 2", {S::bytes(dayReply(5223, 4))});
    line.on("mm", {S::bytes("1234,10,3,5,14,22,9\r" + kPrompt)});
    line.on("bk", {S::bytes("0,0,0,1180,1181,1179,12,10,3,5,14,22,9\r" + kPrompt)});
}

// Only day 0 (03/05/10) completes before the stop takes effect, hence "1 of 3" and no min/max or
// interruption read.
const QString kCancelledAfterOne = "Download cancelled after 1 of 3 days.  The min/max and interruption records were "
                                   "not read.\n\nSaved: 03/05/10.\n\nThe download is incomplete; download again to get "
                                   "the rest.";

}  // namespace

// The window lives in the main window's area, which deletes it on closing.
// Closing it mid-download must not pull it from under the download.
TEST_F(DownloadWindow, ClosingDuringTheDownloadStopsAfterTheDayThenCloses)
{
    QDir().mkpath(unitFolder);
    QMdiArea area;
    area.show();
    line.on("ld", {S::bytes("3\r" + kPrompt)});
    // The area's subwindow owns the form. The QPointer becomes null once the frame is deleted,
    // which the test checks after the deferred deletes are flushed.
    auto *form = new frmDownload(link);
    QPointer<QMdiSubWindow> frame = area.addSubWindow(form);
    frame->show();
    form->zQueryDaysAvailable();
    waitForExchange(form);
    form->txtLoc->setText("Plant 2");
    scriptThreeDays(line);

    ScriptedDialogs dialogs;
    dialogs.expectMessage(kCancelledAfterOne);
    // Closes the frame 100 ms in, during day 0's pause. The download finishes that day, reports,
    // and only then lets the window go.
    QTimer::singleShot(100, frame, [&] { frame->close(); });
    form->cmdDownload->click();
    waitForExchange(form);
    // Closing schedules a deferred deletion, so posted deletions are run before checking that the
    // frame is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_FALSE(line.commands.contains("hi 1"));
    EXPECT_FALSE(line.commands.contains("mm"));
    // The day, and the set-up "rc" gave before it; no note is asked for after a stop.
    EXPECT_FALSE(line.commands.contains("nt"));
    // After a stop, the unit folder holds the finished day and the set-up file written from "rc".
    // The summary lists only that day.
    EXPECT_EQ(QDir(unitFolder).entryList(QDir::Files),
              (QStringList{"H100305.dat", records::setupFileName(QDate::currentDate())}));
    EXPECT_EQ(contents(unitFolder + "/H100305.dat").count("\r\n"), 3 + 4);
    EXPECT_EQ(contents(gSvDataPath + "Plant 2 " + QDate::currentDate().toString("MM-dd-yyyy") + ".dnl"),
              "Plant 2\r\n2/50/15\r\n20417\r\nH100305.dat\r\n");
    EXPECT_FALSE(link.busy);
}

TEST_F(DownloadWindow, ClosingWhileAskingForTheDaysWaitsForTheAnswer)
{
    QMdiArea area;
    area.show();
    // "ld" answers only after 200 ms, so the close at 100 ms comes while the question is still
    // open.
    line.on("ld", {S::pause(200), S::bytes("3\r" + kPrompt)});
    auto *form = new frmDownload(link);
    QPointer<QMdiSubWindow> frame = area.addSubWindow(form);
    frame->show();
    bool closedDuringTheQuestion = true;
    QTimer::singleShot(100, frame, [&] {
        frame->close();
        // The frame is still visible right after close(). The window waits for the answer and goes
        // away afterwards, as the null pointer below shows.
        closedDuringTheQuestion = frame->isHidden();
    });
    form->zQueryDaysAvailable();
    waitForExchange(form);
    EXPECT_FALSE(closedDuringTheQuestion);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_FALSE(link.busy);
}

TEST_F(DownloadWindow, CancelKeepsTheCompleteDaysAndARefusedAttemptClearsTheLastResult)
{
    QDir().mkpath(unitFolder);
    auto w = open("3");
    w->txtLoc->setText("Plant 2");
    scriptThreeDays(line);
    // Cancel is disabled while no download runs, and enabled while one does.
    EXPECT_FALSE(w->cmdCancel->isEnabled());
    bool enabledWhileRunning = false;
    QTimer::singleShot(100, w.get(), [&] {
        enabledWhileRunning = w->cmdCancel->isEnabled();
        w->cmdCancel->click();
    });
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(kCancelledAfterOne);
        w->cmdDownload->click();
        waitForExchange(w);
    }
    EXPECT_TRUE(enabledWhileRunning);
    EXPECT_FALSE(w->cmdCancel->isEnabled());
    EXPECT_EQ(w->lblDate->text(), "Download cancelled");
    EXPECT_EQ(QDir(unitFolder).entryList(QDir::Files),
              (QStringList{"H100305.dat", records::setupFileName(QDate::currentDate())}));
    EXPECT_FALSE(line.commands.contains("hi 1"));

    // A whole download, then one refused: the window no longer claims the first's result.
    line.on("hi 0", {S::bytes(dayReply(5221, 4))});
    w->cmdDownload->click();
    waitForExchange(w);
    ASSERT_EQ(w->lblDate->text(), "Download Complete");
    ASSERT_EQ(w->pgbDownload->value(), 100);
    ScriptedDialogs dialogs;
    // With the unit id cleared, the next attempt is refused. The label returns to the days
    // available, and the bar returns to 0.
    link.unitId.clear();
    dialogs.expectMessage("No connected unit.  Download cancelled.");
    w->cmdDownload->click();
    waitForExchange(w);
    EXPECT_EQ(w->lblDate->text(), "3 Days Available");
    EXPECT_EQ(w->pgbDownload->value(), 0);
}

// A download cut off in its second day, over a whole one of the same days
// today: one message says why, what was saved and what saved earlier was
// kept, however the unit was lost. Exit asks nothing: the program ends.
TEST_F(DownloadWindow, LosingTheUnitMidDownloadEndsInOneMessageThatSaysWhatWasKept)
{
    QDir().mkpath(unitFolder);
    // As the main window does with a device that failed.
    QObject::connect(&line, &platform::SerialLine::failed, [this] { zClosePort(link); });
    // Day 1 was saved earlier with four records and comes back with two, so its earlier file is
    // kept. Min/max and interruption are kept because they were never read.
    const QString savedAndKept = "Saved: 03/05/10.\nKept as saved earlier: 03/06/10 (more records than came), the "
                                 "min/max records, the interruption records.\n\nThe download is incomplete; download "
                                 "again to get the rest.";
    enum class Loss { Unplugged, Silent, Exit };
    const struct {
        const char *name;
        Loss loss;
        QString message;
    } cases[] = {
        {"unplugged", Loss::Unplugged,
         "The connection to the unit was lost during day 2 of 3.  The min/max and interruption records were not "
         "read.\n\n" + savedAndKept},
        {"silent", Loss::Silent,
         "The unit did not answer for 1 of the 3 days.  The unit did not answer when asked for its min/max records "
         "(\"mm\") and its interruption records (\"bk\").\n\n" + savedAndKept},
        {"exit", Loss::Exit, {}},
    };
    // Day 1 (03/06/10) up to its second record.
    const QByteArray day1 = dayReply(5222, 4);
    // The records begin after the 7-byte date line "1,5222\r", and each record takes 37 bytes with
    // its \r, giving 7 + 2 × 37 = 81 bytes.
    const QByteArray twoRecords = day1.left(day1.indexOf(kRecord) + 2 * (kRecord.size() + 1));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a program that is not ending and a port reopened from closed,
        // since the previous case may have closed it.
        platform::setProgramEnding(false);
        link.portOpen = false;
        ASSERT_TRUE(zOpenPort(link, "Com1:"));
        auto w = open("3");
        w->txtLoc->setText("Plant 2");
        scriptThreeDays(line);
        w->cmdDownload->click();
        waitForExchange(w);
        ASSERT_EQ(w->lblDate->text(), "Download Complete");
        // The snapshot after a whole download is compared byte for byte after the failed one, so
        // the loss must change no saved file.
        const FolderBytes saved = snapshot(dataPath);

        line.commands.clear();
        QTimer exit;
        switch (c.loss) {
        // Two records, a 50 ms pause, then a line failure, which closes the port through the
        // connection above.
        case Loss::Unplugged: line.on("hi 1", {S::bytes(twoRecords), S::pause(50), S::fail()}); break;
        case Loss::Silent:
            line.on("hi 1", {S::bytes(twoRecords)});
            // No answer at all to day 2, "mm" or "bk". Only this case goes on to ask "hi 2", as
            // checked below.
            for (const char *command : {"hi 2", "mm", "bk"}) line.onRaw(command, {});
            break;
        case Loss::Exit:
            line.on("hi 1", {S::bytes(twoRecords)});
            // Once the day's date is shown: the program ends, then the port is closed.
            QObject::connect(&exit, &QTimer::timeout, [&] {
                // The timer acts once, when day 1's date is shown: it marks the program as ending,
                // waits for the link's job to finish, then closes the port.
                if (w->lblDate->text() != "03/06/10" || platform::programEnding()) return;
                platform::setProgramEnding(true);
                link.zAwaitJob();
                zClosePort(link);
            });
            exit.start(1);
            break;
        }
        ScriptedDialogs dialogs;
        // The exit case expects no message at all, since the program is ending.
        if (!c.message.isEmpty()) dialogs.expectMessage(c.message);
        w->cmdDownload->click();
        waitForExchange(w);
        EXPECT_TRUE(line.commands.contains("hi 1"));
        EXPECT_EQ(line.commands.contains("hi 2"), c.loss == Loss::Silent);
        EXPECT_EQ(snapshot(dataPath), saved);
        EXPECT_FALSE(link.busy);
    }
    // The ending flag is global, so it is cleared for the tests that follow.
    platform::setProgramEnding(false);
}

// The location a download took is offered, selected, when the window opens
// again; a location refused is not.
TEST_F(DownloadWindow, TheLastLocationIsOfferedNextTime)
{
    QDir().mkpath(unitFolder);
    line.on("rc", {S::bytes(configReply(18, 15))});
    line.on("hi 0", {S::bytes(dayReply(5221, 2))});
    line.on("mm", {S::bytes(kPrompt)});
    line.on("bk", {S::bytes(kPrompt)});
    {
        auto w = open("1");
        // With no earlier download, the window offers its placeholder.
        ASSERT_EQ(w->txtLoc->text(), "Enter Location");
        QTest::keyClicks(w->txtLoc, "Plant 2");
        w->cmdDownload->click();
        waitForExchange(w);
        ASSERT_EQ(w->lblDate->text(), "Download Complete");
    }
    {
        auto w = open("1");
        // The location of the completed download is offered again, selected so that typing
        // replaces it.
        EXPECT_EQ(w->txtLoc->text(), "Plant 2");
        EXPECT_EQ(w->txtLoc->selectedText(), "Plant 2");
        EXPECT_TRUE(w->cmdDownload->isEnabled());
        ScriptedDialogs dialogs;
        // This refused location must not replace the remembered one, as the last window shows.
        w->txtLoc->setText("../x");
        dialogs.expectMessage("The location cannot be part of a file name: \"../x\" contains the path separator "
                              "\"/\".  Download cancelled.");
        w->cmdDownload->click();
        waitForExchange(w);
    }
    auto w = open("1");
    EXPECT_EQ(w->txtLoc->text(), "Plant 2");
}

// The click is served inside the identity check's wait, which cannot end
// under it: the download runs once the check is over, and nothing says busy.
TEST_F(DownloadWindow, ActionsDuringTheIdentityCheckRunWhenItEnds)
{
    QDir().mkpath(unitFolder);
    line.on("ld", {S::bytes("1\r" + kPrompt)});
    frmDownload w(link);
    w.show();
    w.txtLoc->setText("Plant 2");
    line.on("rc", {S::bytes(configReply(18, 15))});
    line.on("hi 0", {S::bytes(dayReply(5221, 2))});
    line.on("mm", {S::bytes(kPrompt)});
    line.on("bk", {S::bytes(kPrompt)});
    {
        // While the hold lasts, the query and both clicks are only queued. No command reaches the
        // line until the scope ends.
        LinkHold identityCheck(link, LinkHold::Holder::IdentityCheck);
        w.zQueryDaysAvailable();
        w.cmdDownload->click();
        w.cmdDownload->click();  // pressed twice: runs once
        EXPECT_TRUE(line.commands.isEmpty());
    }
    // Once the hold is released, the queued query and a single download run by themselves.
    ASSERT_TRUE(platform::serveEventsUntil([&] { return w.lblDate->text() == "Download Complete"; }, 5000));
    EXPECT_EQ(w.daysAvailable(), 1);
    EXPECT_EQ(line.commands.count("rc"), 1);
    EXPECT_EQ(line.commands.count("hi 0"), 1);
}

TEST_F(DownloadWindow, UnansweredMinMaxKeepsTheSavedFileAndSaysSo)
{
    QDir().mkpath(unitFolder);
    auto w = open("1");
    w->txtLoc->setText("Plant 2");
    line.on("rc", {S::bytes(configReply(18, 15))});
    line.on("hi 0", {S::bytes(dayReply(5221, 2))});
    line.on("mm", {S::bytes("1234,10,3,5,14,22,9\r" + kPrompt)});
    line.on("bk", {S::bytes("0,0,0,1180,1181,1179,12,10,3,5,14,22,9\r" + kPrompt)});
    w->cmdDownload->click();
    waitForExchange(w);
    ASSERT_EQ(w->lblDate->text(), "Download Complete");
    const QString stamp = QDate::currentDate().toString("yyMMdd");
    // The earlier min/max file is kept so it can be compared with the file left after the failed
    // read.
    const QByteArray minMax = contents(unitFolder + "/M" + stamp + ".dat");

    line.onRaw("mm", {S::bytes("xx\r")});  // a wrong echo
    line.on("bk", {S::bytes(kPrompt)});     // a short reply is still a reply
    ScriptedDialogs dialogs;
    // Only "mm" failed: the day and the short interruption reply are saved, while the earlier
    // min/max file stays as it was.
    dialogs.expectMessage("The unit did not answer when asked for its min/max records (\"mm\").\n\n"
                          "Saved: 03/05/10, the interruption records.\nKept as saved earlier: the min/max records.\n\n"
                          "The download is incomplete; download again to get the rest.");
    w->cmdDownload->click();
    waitForExchange(w);
    EXPECT_EQ(w->lblDate->text(), "Download incomplete");
    EXPECT_EQ(contents(unitFolder + "/M" + stamp + ".dat"), minMax);
    // The short "bk" reply still replaces the interruption file, which now ends in " 0 ".
    EXPECT_TRUE(contents(unitFolder + "/I" + stamp + ".dat").endsWith("\r\n 0 \r\n"));
}

// A data folder in which nothing can be saved is found out before the unit
// is asked for anything, by each download that saves there: the svdata
// folder (even before the question about a missing unit folder), the unit
// folder.
TEST_F(DownloadWindow, AFolderThatCannotBeWrittenIsFoundOutBeforeTheUnitIsAsked)
{
    auto w = open("1");
    w->txtLoc->setText("Plant 2");
    const struct {
        QPushButton *button;
        bool unitFolderExists;
        QString readOnly;
    } cases[] = {
        {w->cmdDownload, false, gSvDataPath},
        {w->cmdDownload, true, gSvDataPath},
        {w->cmdDownload, true, unitFolder},
        {w->cmdHarmonics, true, unitFolder},
        {w->cmdTransient, true, gSvDataPath},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.button->text() + " " + c.readOnly).toStdString());
        // Cases with the unit folder created also test the folder itself; in the first, the svdata
        // check comes before any missing-folder question.
        if (c.unitFolderExists) QDir().mkpath(unitFolder);
        line.commands.clear();
        ReadOnlyFolder readOnly(c.readOnly);
        // Where the platform cannot make a folder read-only, the whole test is skipped instead of
        // failing.
        if (!readOnly.holds()) GTEST_SKIP() << "no folder can be made read-only here";
        ScriptedDialogs dialogs;
        dialogs.expectMessage("The folder " + QDir::toNativeSeparators(c.readOnly) + " cannot be written (" +
                              readOnly.reason() + ").  Download cancelled.");
        c.button->click();
        waitForExchange(w);
        // The refusal comes before any command, so the line records none.
        EXPECT_EQ(line.commands, QStringList{});
        EXPECT_FALSE(link.busy);
    }
    // None of the cases wrote anything under the data path.
    EXPECT_EQ(snapshot(dataPath), FolderBytes{});
}

// The tables carry no check of their own: a reading that a second one does
// not confirm, or a time that cannot be, never replaces the saved file.
TEST_F(DownloadWindow, TablesDamagedOnTheLineKeepTheSavedFilesAndSaySo)
{
    QDir().mkpath(unitFolder);
    auto w = open("1");
    w->txtLoc->setText("Plant 2");
    line.on("rc", {S::bytes(configReply(18, 15))});
    line.on("hi 0", {S::bytes(dayReply(5221, 2))});
    // Two min/max lines, both valid, so the first download saves them.
    line.on("mm", {S::bytes("2037,10,3,5,14,22,9\r1100,10,3,6,2,0,1\r" + kPrompt)});
    line.on("bk", {S::bytes("0,0,0,1180,1181,1179,12,10,3,5,14,22,9\r" + kPrompt)});
    w->cmdDownload->click();
    waitForExchange(w);
    ASSERT_EQ(w->lblDate->text(), "Download Complete");
    const FolderBytes saved = snapshot(dataPath);

    // A digit doubled in the first reading of "mm"; an hour of 44 in both of "bk".
    line.once("mm", {S::bytes("20377,10,3,5,14,22,9\r1100,10,3,6,2,0,1\r" + kPrompt)});
    // The hour of 44 appears in both "bk" readings, so they agree, but the time is refused anyway.
    line.on("bk", {S::bytes("0,0,0,1180,1181,1179,12,10,3,5,44,22,9\r" + kPrompt)});
    ScriptedDialogs dialogs;
    dialogs.expectMessage("The unit's min/max records (\"mm\", read twice with line 1 differing) and its "
                          "interruption records (\"bk\", line 1) arrived damaged on the line.\n\nSaved: 03/05/10.\n"
                          "Kept as saved earlier: the min/max records, the interruption records.\n\n"
                          "The download is incomplete; download again to get the rest.");
    w->cmdDownload->click();
    waitForExchange(w);
    EXPECT_EQ(w->lblDate->text(), "Download incomplete");
    // Apart from the day itself, nothing on disk changed, matching the kept files the message
    // lists.
    EXPECT_EQ(snapshot(dataPath), saved);
}

namespace {

const QByteArray kMeterReply = "120.0\r120.0\r5\r5\r5\r0\r0\r0\r0\r0\r120.0\r0\r";

QByteArray captureConfig(const QByteArray &recordMode)
{
    // The last line is the record mode: "0" allows a capture, and "1" is refused in the refusals
    // test.
    return "1\r26\r15\r0\r0\r2\r600\r4\r0\r0\r3.35\r" + recordMode + "\r";
}

}  // namespace

TEST_F(DownloadWindow, TransientCaptureRunsUntilStopAndIsSavedInTheSvdataFolder)
{
    // The clock gives 14:05:09 on 7 March 2010, the time in the saved file's name and header.
    OffsetClock clock(0, 14 * 3600 + 5 * 60 + 9, QDate(2010, 3, 7));
    auto w = open("0");
    w->txtLoc->setText("Plant 2");
    line.on("mt", {S::bytes(kMeterReply + kPrompt)});
    line.on("rc", {S::bytes(captureConfig("0") + kPrompt)});
    // Three cycles of 120 V and 53.3 A on every phase, then more until "Stop".
    QByteArray cycle;
    for (int p = 0; p < 3; ++p) cycle += QByteArray::fromHex("9E1B2710");  // 40475: 110.8 V before calibration
    // Three cycles of three phase words each. The first only calibrates, so rows 0 and 1 are
    // written and a row " 2 " has begun.
    line.on("os", {S::bytes(cycle + cycle + cycle)});
    bool stopShown = false, stopLive = false, othersGrey = false;
    // Checked 300 ms in: the Transient button reads Stop and stays live, while the other start
    // buttons are disabled. Clicking it then stops the capture.
    QTimer::singleShot(300, w.get(), [&] {
        stopShown = w->cmdTransient->text().remove('&') == "Stop";
        stopLive = w->cmdTransient->isEnabled();
        othersGrey = !w->cmdDownload->isEnabled() && !w->cmdHarmonics->isEnabled() && !w->cmdAll->isEnabled();
        w->cmdTransient->click();
    });
    w->cmdTransient->click();
    waitForExchange(w);
    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(stopLive);
    EXPECT_TRUE(othersGrey);
    EXPECT_TRUE(w->cmdDownload->isEnabled());
    EXPECT_EQ(w->cmdTransient->text().remove('&'), "Transient");
    EXPECT_EQ(w->lblDate->text(), "Saved Plant 2 03-07-2010 14-05-09.csv");
    // The capture is ended by writing "q" to the unit.
    EXPECT_TRUE(line.written.endsWith("q"));
    const QString file = gSvDataPath + "Plant 2 03-07-2010 14-05-09.csv";
    // A clamp unit (3.35) set to "0-300A    10mV/A" and a CT ratio of 600.
    EXPECT_EQ(contents(file), "Location, Plant 2\r\nConfig, 120/208 Volt 3 Phase Y\r\nCurrent, 0-300 Amps\r\n"
                              "CT Ratio, 600:1\r\nDate, 03-07-10\r\nTime, 14:05:09\r\n"
                              "Cycle,Voltage A,Current A,Voltage B,Current B,Voltage C,Current C\r\n"
                              " 0 ,120.0,53.3,120.0,53.3,120.0,53.3\r\n 1 ,120.0,53.3,120.0,53.3,120.0,53.3\r\n 2 ");
    EXPECT_FALSE(link.busy);
}

// Stopped before the unit sent a cycle past the first (which only
// calibrates): nothing to keep, and the user is told.
TEST_F(DownloadWindow, TransientCaptureWithoutCyclesSavesNothingAndSaysSo)
{
    auto w = open("0");
    w->txtLoc->setText("Plant 2");
    line.on("mt", {S::bytes(kMeterReply + kPrompt)});
    line.on("rc", {S::bytes(captureConfig("0") + kPrompt)});
    // Exactly one cycle, the calibrating one, so there is nothing to save.
    line.on("os", {S::bytes(QByteArray::fromHex("9E1B27109E1B27109E1B2710"))});
    ScriptedDialogs dialogs;
    dialogs.expectMessage("The unit sent no cycles before Stop was pressed, so no file was saved.");
    QTimer::singleShot(300, w.get(), [&] { w->cmdTransient->click(); });
    w->cmdTransient->click();
    waitForExchange(w);
    EXPECT_EQ(w->lblDate->text(), "No cycles captured");
    EXPECT_TRUE(QDir(gSvDataPath).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(link.busy);
}

TEST_F(DownloadWindow, TransientCaptureRefusals)
{
    auto w = open("0");
    w->txtLoc->setText("Plant 2");
    line.on("mt", {S::bytes(kMeterReply + kPrompt)});
    const struct {
        QByteArray config;
        QStringList messages;
    } cases[] = {
        {captureConfig("1"), {"Record mode active.  Transient download not avaible.", "Communications Error"}},
        {"1\r26\r15\r0\r0\r2\r600\r4\r0\r0\r3.2\r", {"Older version. Transient download not available.",
                                                     "Communications Error"}},
        {"1\r26\r15\r", {"Communications Error"}},
    };
    for (const auto &c : cases) {
        line.on("rc", {S::bytes(c.config + kPrompt)});
        ScriptedDialogs dialogs;
        for (const QString &m : c.messages) dialogs.expectMessage(m);
        w->cmdTransient->click();
        waitForExchange(w);
        // No refusal ever starts the stream with "os".
        EXPECT_FALSE(line.commands.contains("os"));
    }
    EXPECT_TRUE(QDir(gSvDataPath).entryList(QDir::Files).isEmpty());
}

TEST_F(DownloadWindow, ClosingDuringACaptureStopsItSavesItAndCloses)
{
    QMdiArea area;
    area.show();
    line.on("ld", {S::bytes("0\r" + kPrompt)});
    auto *form = new frmDownload(link);
    QPointer<QMdiSubWindow> frame = area.addSubWindow(form);
    frame->show();
    form->zQueryDaysAvailable();
    waitForExchange(form);
    form->txtLoc->setText("Plant 2");
    line.on("mt", {S::bytes(kMeterReply + kPrompt)});
    line.on("rc", {S::bytes(captureConfig("0") + kPrompt)});
    line.on("os", {S::bytes(QByteArray(24, '\x40'))});
    // Closing during the capture stops it, saves one csv, then lets the frame be deleted.
    QTimer::singleShot(300, frame, [&] { frame->close(); });
    form->cmdTransient->click();
    waitForExchange(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(QDir(gSvDataPath).entryList({"*.csv"}, QDir::Files).size(), 1);
}

// Each download saves the unit's set-up as it read it ("rc" at its start,
// the note last); the next one says in its last message which settings
// changed since, and a download with nothing changed says nothing.
TEST_F(DownloadWindow, SavesTheSetupAndSaysWhichSettingsChangedSinceThePreviousDownload)
{
    QDir().mkpath(unitFolder);
    auto w = open("1");
    w->txtLoc->setText("Plant 2");
    line.on("rc", {S::bytes(configReply(18, 15))});
    line.on("hi 0", {S::bytes(dayReply(5221, 2))});
    line.on("mm", {S::bytes("2037,10,3,5,14,22,9\r1100,10,3,6,2,0,1\r" + kPrompt)});
    line.on("bk", {S::bytes("0,0,0,1180,1181,1179,12,10,3,5,14,22,9\r" + kPrompt)});
    line.on("nt", {S::bytes("Feeder 3\r" + kPrompt)});
    w->cmdDownload->click();
    waitForExchange(w);
    ASSERT_EQ(w->lblDate->text(), "Download Complete");
    // "bk" is asked twice, as both readings are compared, and the note "nt" comes last.
    EXPECT_EQ(line.commands.mid(line.commands.indexOf("bk")), (QStringList{"bk", "bk", "nt"}));
    const QDate today = QDate::currentDate();
    const QString setupFile = unitFolder + "/" + records::setupFileName(today);
    // The set-up file holds the location, the date, the unit id, " 11 " with the eleven "rc"
    // lines, then " 1 " with the note.
    EXPECT_EQ(contents(setupFile), "Plant 2\r\n" + today.toString("MM-dd-yyyy").toLatin1() +
                                       "\r\n20417\r\n 11 \r\n1\r\n18\r\n15\r\n0\r\n0\r\n2\r\n50\r\n3\r\n0\r\n0\r\n3.0\r\n"
                                       " 1 \r\nFeeder 3\r\n");

    // The same set-up again: nothing to say.
    w->cmdDownload->click();
    waitForExchange(w);
    ASSERT_EQ(w->lblDate->text(), "Download Complete");

    // Only the value just after the 3 changes, from 0 to 1, which the message reports as 60 Hz ->
    // 50 Hz.
    QByteArray fiftyHz = configReply(18, 15);
    fiftyHz.replace("\r3\r0\r0\r3.0\r", "\r3\r1\r0\r3.0\r");
    line.on("rc", {S::bytes(fiftyHz)});
    line.on("nt", {S::bytes("Feeder 4\r" + kPrompt)});
    ScriptedDialogs dialogs;
    // The date is that of the previous download, today, written as MM-dd-yy. The note change is
    // reported as well.
    dialogs.expectMessage("Settings changed since the download of " + today.toString("MM-dd-yy") +
                          ": Frequency 60 Hz -> 50 Hz, Note \"Feeder 3\" -> \"Feeder 4\"");
    w->cmdDownload->click();
    waitForExchange(w);
    EXPECT_EQ(w->lblDate->text(), "Download Complete");
    // The set-up file now holds the new frequency value and the new note.
    EXPECT_TRUE(contents(setupFile).endsWith("\r\n3\r\n1\r\n0\r\n3.0\r\n 1 \r\nFeeder 4\r\n"));
}
