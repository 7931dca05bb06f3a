// "Harmonics" and "All" of the download window against a scripted unit: the
// capture file, the refusals, the window the capture opens, and closing the
// download window while the capture comes in.

#include "capturefixture.h"
#include "download/frmDownload.h"
#include "harmonics/frmHarmonics.h"
#include "offsetclock.h"
#include "scripteddialogs.h"
#include "windowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace ComHandler;
using S = ScriptedLine;
using capturefixture::captureReply;
using capturefixture::kConfigurationReply;
using capturefixture::kPrompt;

namespace {

// These are the sample lines the scripted unit sends, built from a known set of harmonics. The
// same list scripts the reply and is the expected body of the saved file.
QStringList samples()
{
    return capturefixture::threePhaseSamples(capturefixture::knownHarmonics());
}

// "<missing>" makes a failed open show up as a clear mismatch in EXPECT_EQ, instead of an empty
// array.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Harmonics windows that zOpen gets with no parent are top-level widgets, so this looks for them
// among the application's windows.
QList<frmHarmonics *> harmonicsWindows()
{
    QList<frmHarmonics *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<frmHarmonics *>(w)) found << h;
    return found;
}

// This fixture scripts a connected unit that answers the three commands a capture sends, in the
// order the tests expect: "ld", "rc", "hm".
class HarmonicsDownload : public ConnectedUnitTest {
protected:
    void SetUp() override
    {
        ConnectedUnitTest::SetUp();
        // The number before the prompt in the "ld" reply is the count of days.
        // CancelStopsTheWholeOfAll scripts 2, and its message speaks of 2 days.
        line.on("ld", {S::bytes("1\r" + kPrompt)});
        line.on("rc", {S::bytes(kConfigurationReply)});
        line.on("hm", {S::bytes(captureReply(samples()))});
    }
    void TearDown() override
    {
        // Parentless harmonics windows would outlive the test, so they are deleted before the
        // window fixture's own teardown.
        qDeleteAll(harmonicsWindows());
        WindowTest::TearDown();
    }

    std::unique_ptr<frmDownload> open()
    {
        // The captureSaved connection is what opens a harmonics window after each saved capture.
        // Without it, harmonicsWindows() stays empty.
        auto window = std::make_unique<frmDownload>(link);
        // As the main window does.
        QObject::connect(window.get(), &frmDownload::captureSaved,
                         [](const QString &name, const QString &unit) { frmHarmonics::zOpen(nullptr, name, unit); });
        window->show();
        // This waits for the opening "ld" exchange to finish, so "ld" is always first in
        // line.commands before any button is clicked.
        window->zQueryDaysAvailable();
        waitForExchange(window);
        // The location text begins both the capture's file name and its first line.
        window->txtLoc->setText("Plant 2");
        return window;
    }

    // 7 March 2010, 14:05:09.
    OffsetClock clock{0, 14 * 3600 + 5 * 60 + 9.2, QDate(2010, 3, 7)};
};

}  // namespace

TEST_F(HarmonicsDownload, WritesTheCaptureFileAndOpensTheWindowOnIt)
{
    // The unit folder exists here, so no question about adding it comes up.
    QDir().mkpath(unitFolder);
    auto w = open();
    ScriptedDialogs dialogs;
    w->cmdHarmonics->click();
    waitForExchange(w);
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(w->lblDate->text(), "Harmonics Complete");
    // The order is the day count from open(), then the configuration, then the capture itself.
    EXPECT_EQ(line.commands, (QStringList{"ld", "rc", "hm"}));
    EXPECT_FALSE(link.busy);
    // The firmware version is read from the "rc" reply in kConfigurationReply.
    EXPECT_FLOAT_EQ(link.firmwareVersion, 3.2f);
    const QString name = "Plant 2 03-07-2010.hrm";
    EXPECT_EQ(QDir(unitFolder).entryList(QDir::Files), QStringList{name});
    // The file holds the location, the header line, the date, and the clock's 14:05:09.2 cut to
    // whole seconds, followed by the 128 sample lines. Every line ends in CRLF.
    EXPECT_EQ(contents(unitFolder + "/" + name),
              "Plant 2\r\n2,60,100\r\n03-07-10\r\n14:05:09\r\n" + samples().join("\r\n").toLatin1() + "\r\n");

    // The window opens on it and, a moment later, shows its phase A voltage.
    ASSERT_EQ(harmonicsWindows().size(), 1);
    frmHarmonics *h = harmonicsWindows()[0];
    // The window fills its text only after a delay, so events are served for up to 2000 ms until
    // the text appears.
    ASSERT_TRUE(platform::serveEventsUntil([&] { return !h->rtbHarmonics->toPlainText().isEmpty(); }, 2000));
    EXPECT_EQ(h->cboFiles->currentText(), name);
    EXPECT_TRUE(h->lblPhase->text().startsWith("Voltage  Phase A = "));
    // The fixture's 5th harmonic shows as 4.410% with its decibel value on the same row.
    EXPECT_TRUE(h->rtbHarmonics->toPlainText().contains("    5          4.410%       -27.110"));
}

// A before-and-after comparison: the second capture of the day at the same
// place is saved beside the first unless the user chooses to replace it.
TEST_F(HarmonicsDownload, ASecondCaptureOfTheDayReplacesTheFirstOnlyWhenTheUserSaysSo)
{
    QDir().mkpath(unitFolder);
    auto w = open();
    // The first capture of a day is named by location and date. A second one keeps that name and
    // adds the time with dashes.
    const QString dated = "Plant 2 03-07-2010.hrm";
    const QString timed = "Plant 2 03-07-2010 15-30-00.hrm";
    const auto savedFiles = [&] {
        QStringList files = QDir(unitFolder).entryList(QDir::Files);
        files.sort();
        return files;
    };
    // The question names both files: Yes keeps the saved capture and writes the new one under the
    // timed name, while No overwrites the dated file.
    const QString question = "A harmonic capture is already saved as \"" + dated + "\".\nKeep it and save the new "
                             "capture as \"" + timed + "\"?\nNo replaces the saved capture with the new one.";
    {
        ScriptedDialogs dialogs;
        w->cmdHarmonics->click();
        waitForExchange(w);
    }
    // These bytes are kept to show that answering Yes leaves the first file untouched.
    const QByteArray before = contents(unitFolder + "/" + dated);
    ASSERT_EQ(harmonicsWindows().size(), 1);
    frmHarmonics *h = harmonicsWindows()[0];
    ASSERT_TRUE(platform::serveEventsUntil([&] { return h->lblTime->text() == "14:05:09"; }, 2000));

    // After: the samples a quarter of a cycle on, an hour and a half later; kept beside the first.
    const QStringList after = QStringList(samples()).mid(32) + QStringList(samples()).mid(0, 32);
    line.on("hm", {S::bytes(captureReply(after))});
    {
        // The clock at 15:30:00.2 gives the name part "15-30-00" and the time line "15:30:00".
        OffsetClock later{0, 15 * 3600 + 30 * 60 + 0.2, QDate(2010, 3, 7)};
        ScriptedDialogs dialogs;
        dialogs.expectMessage(question, dialogs::Answer::Yes);
        w->cmdHarmonics->click();
        waitForExchange(w);
        // The question is shown under the window title "Harmonics".
        EXPECT_EQ(dialogs.messages().value(0).title, "Harmonics");
    }
    EXPECT_EQ(w->lblDate->text(), "Harmonics Complete");
    EXPECT_EQ(savedFiles(), (QStringList{timed, dated}));  // " " sorts before "."
    EXPECT_EQ(contents(unitFolder + "/" + dated), before);
    EXPECT_EQ(contents(unitFolder + "/" + timed),
              "Plant 2\r\n2,60,100\r\n03-07-10\r\n15:30:00\r\n" + after.join("\r\n").toLatin1() + "\r\n");
    // The open window lists both and shows the new one; the first still opens.
    ASSERT_TRUE(platform::serveEventsUntil([&] { return h->lblTime->text() == "15:30:00"; }, 2000));
    // The harmonics window already open is reused for the new capture instead of a second one
    // being opened.
    EXPECT_EQ(harmonicsWindows().size(), 1);
    EXPECT_EQ(h->cboFiles->count(), 2);
    EXPECT_EQ(h->cboFiles->currentText(), timed);
    // Choosing the first file in the combo box reloads it at once, so its time goes back to
    // 14:05:09.
    h->cboFiles->setCurrentText(dated);
    EXPECT_EQ(h->lblTime->text(), "14:05:09");
    EXPECT_TRUE(h->lblPhase->text().startsWith("Voltage  Phase A = "));

    // Replaced when the user says so; the capture kept beside it stays as it was.
    const QByteArray keptBeside = contents(unitFolder + "/" + timed);
    // The original samples are sent again, this time at 16:00:00.
    line.on("hm", {S::bytes(captureReply(samples()))});
    {
        OffsetClock evening{0, 16 * 3600 + 0.2, QDate(2010, 3, 7)};
        ScriptedDialogs dialogs;
        // The question carries the time part the new capture would get, 16-00-00.
        dialogs.expectMessage(QString(question).replace("15-30-00", "16-00-00"), dialogs::Answer::No);
        w->cmdHarmonics->click();
        waitForExchange(w);
    }
    EXPECT_EQ(savedFiles(), (QStringList{timed, dated}));  // " " sorts before "."
    // No rewrites the dated file with the new capture. The samples are the same as the first
    // capture's, so only the time line differs from the file kept earlier.
    EXPECT_EQ(contents(unitFolder + "/" + dated), QByteArray(before).replace("14:05:09", "16:00:00"));
    EXPECT_EQ(contents(unitFolder + "/" + timed), keptBeside);
    ASSERT_TRUE(platform::serveEventsUntil([&] { return h->lblTime->text() == "16:00:00"; }, 2000));
    EXPECT_EQ(h->cboFiles->count(), 2);
    // Replacing keeps two entries in the list and selects the dated one.
    EXPECT_EQ(h->cboFiles->currentText(), dated);
}

TEST_F(HarmonicsDownload, RefusalsAndShortOrDamagedCapturesWriteNothing)
{
    // The unit folder is not created yet, so the second refusal below hits the "does not exist"
    // question.
    auto w = open();
    {
        ScriptedDialogs dialogs;
        // With no unit id, the click stops before any exchange and the label keeps its plain
        // "Harmonics".
        link.unitId.clear();
        dialogs.expectMessage("No connected unit.  Download cancelled.");
        w->cmdHarmonics->click();
        waitForExchange(w);
        link.unitId = "20417";
        EXPECT_EQ(w->lblDate->text(), "Harmonics");
    }
    {
        ScriptedDialogs dialogs;
        // Answering No to adding the folder brings a second message, and the download is
        // cancelled.
        dialogs.expectMessage("Folder for Unit 20417 does not exist.\nWant to add it?", dialogs::Answer::No)
            .expectMessage("Download cancelled by user.");
        w->cmdHarmonics->click();
        waitForExchange(w);
    }
    QDir().mkpath(unitFolder);
    QStringList damaged = samples();
    damaged[5] = "80 80 80 8";
    // Each case scripts "rc" and "hm" and names the single message it expects. hmEchoed picks
    // line.on or line.onRaw for the "hm" reply. In order, the cases are a wrong configuration
    // reply, an empty raw capture, a capture cut to 100 lines without its prompt, and a damaged
    // line.
    const struct {
        QList<S::Step> rc, hm;
        bool hmEchoed;
        const char *message;
    } cases[] = {
        {{S::bytes("1\r18\r15\r" + kPrompt)}, {}, true, "Communications Error"},
        {{S::bytes(kConfigurationReply)}, {}, false, "Communications Error"},
        {{S::bytes(kConfigurationReply)}, {S::bytes(captureReply(samples().mid(0, 100)).chopped(kPrompt.size()))}, true,
         "The unit sent 100 of the 128 lines of the harmonic capture.  Nothing was saved; download it again."},
        {{S::bytes(kConfigurationReply)}, {S::bytes(captureReply(damaged))}, true,
         "Line 6 of the harmonic capture arrived damaged.  Nothing was saved; download it again."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        line.on("rc", c.rc);
        if (c.hmEchoed)
            line.on("hm", c.hm);
        else
            line.onRaw("hm", c.hm);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.message);
        w->cmdHarmonics->click();
        waitForExchange(w);
        // Every failure must release the link, or the next case could not start.
        EXPECT_FALSE(link.busy);
    }
    // None of the refusals or failures leaves a file or opens a window.
    EXPECT_TRUE(QDir(unitFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(harmonicsWindows().isEmpty());
}

TEST_F(HarmonicsDownload, AllRunsTheHistoricalDownloadThenTheCapture)
{
    QDir().mkpath(unitFolder);
    // The "hi 0" reply and the prompt-only "mm" and "bk" replies give the historical download just
    // enough to finish.
    line.on("hi 0", {S::bytes("1,5223\r04B004B004B0006400000064000000640000\r" + kPrompt)});
    line.on("mm", {S::bytes(kPrompt)});
    line.on("bk", {S::bytes(kPrompt)});
    auto w = open();
    ScriptedDialogs dialogs;
    QElapsedTimer sinceHistorical;
    w->cmdAll->click();
    waitForExchange(w);
    // Timing starts once the historical part has returned, so elapsed() measures the wait before
    // the capture.
    sinceHistorical.start();
    EXPECT_EQ(w->lblDate->text(), "Download Complete");
    // During the 550 ms before the capture, no other download can start.
    ASSERT_TRUE(w->tmrHarm->isActive());
    for (QPushButton *b : {w->cmdDownload, w->cmdHarmonics, w->cmdAll, w->cmdTransient})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    ASSERT_TRUE(platform::serveEventsUntil([&] { return w->lblDate->text() == "Harmonics Complete"; }, 3000));
    // 500 ms is a lower bound below the 550 ms delay.
    EXPECT_GE(sinceHistorical.elapsed(), 500);
    // Each table is read twice; the note goes into the saved set-up.
    EXPECT_EQ(line.commands, (QStringList{"ld", "rc", "hi 0", "mm", "mm", "bk", "bk", "nt", "rc", "hm"}));
    // Both parts leave their file: the historical .dat and the capture .hrm.
    EXPECT_TRUE(QFile::exists(unitFolder + "/H100307.dat"));
    EXPECT_TRUE(QFile::exists(unitFolder + "/Plant 2 03-07-2010.hrm"));
    EXPECT_EQ(harmonicsWindows().size(), 1);
}

TEST_F(HarmonicsDownload, CancelStopsTheWholeOfAll)
{
    QDir().mkpath(unitFolder);
    // Two days are scripted, so a cancel after the first one leaves the download incomplete.
    line.on("ld", {S::bytes("2\r" + kPrompt)});
    // The 200 ms pause inside the "hi 0" reply keeps the download running when the cancel fires at
    // 100 ms.
    line.on("hi 0", {S::bytes("1,5222\r"), S::pause(200), S::bytes("04B004B004B0006400000064000000640000\r" + kPrompt)});
    auto w = open();
    QTimer::singleShot(100, w.get(), [&] { w->cmdCancel->click(); });
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Download cancelled after 1 of 2 days.  The min/max and interruption records were not "
                          "read.\n\nSaved: 03/06/10.\n\nThe download is incomplete; download again to get the rest.");
    w->cmdAll->click();
    waitForExchange(w);
    // 800 ms is longer than the 550 ms delay, so a capture still pending would have started within
    // this wait.
    platform::serveEventsFor(800);
    EXPECT_FALSE(line.commands.contains("hm"));
    EXPECT_TRUE(harmonicsWindows().isEmpty());
}

// The window lives in the main window's area, which deletes it on closing:
// closed while the capture comes in, it stays until the capture is saved,
// then the harmonics window opens in the same area and the download window goes.
TEST_F(HarmonicsDownload, ClosingDuringTheCaptureSavesItThenCloses)
{
    QDir().mkpath(unitFolder);
    const QByteArray reply = captureReply(samples());
    // The reply is split around a 300 ms pause, so the close at 150 ms lands while the capture is
    // still arriving.
    line.on("hm", {S::bytes(reply.left(800)), S::pause(300), S::bytes(reply.mid(800))});
    // The pause must stay well inside the reply time-out on a loaded machine.
    ComHandler::linkTiming.replySeconds = 1.0f;
    QMdiArea area;
    area.show();
    // This is created with new because the area's sub-window owns it and deletes it on closing.
    auto *form = new frmDownload(link);
    QObject::connect(form, &frmDownload::captureSaved,
                     [&area](const QString &name, const QString &unit) { frmHarmonics::zOpen(&area, name, unit); });
    // QPointer turns null once the frame is deleted, which is how the test sees that the download
    // window went.
    QPointer<QMdiSubWindow> frame = area.addSubWindow(form);
    frame->show();
    form->zQueryDaysAvailable();
    waitForExchange(form);
    form->txtLoc->setText("Plant 2");
    bool stayedDuringTheCapture = false, greyDuringTheCapture = false;
    QString note;
    // At 150 ms, in the middle of the capture, this records whether the button is disabled, tries
    // to close the frame, and then records whether the frame stayed and what the label says.
    QTimer::singleShot(150, frame, [&] {
        greyDuringTheCapture = !form->cmdHarmonics->isEnabled();
        frame->close();
        stayedDuringTheCapture = frame->isVisible();
        note = form->lblOf->text();
    });
    ScriptedDialogs dialogs;
    form->cmdHarmonics->click();
    waitForExchange(form);
    // deleteLater only deletes when posted DeferredDelete events are sent. Sending them here lets
    // the frame be checked as gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(greyDuringTheCapture);
    EXPECT_TRUE(stayedDuringTheCapture);
    EXPECT_EQ(note, "Closing after the capture");
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(QFile::exists(unitFolder + "/Plant 2 03-07-2010.hrm"));
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_NE(qobject_cast<frmHarmonics *>(area.subWindowList()[0]->widget()), nullptr);
    // The harmonics window opens at the area's origin.
    EXPECT_EQ(area.subWindowList()[0]->pos(), QPoint(0, 0));
    EXPECT_FALSE(link.busy);
}

TEST_F(HarmonicsDownload, ExitDuringTheCaptureWritesNothing)
{
    QDir().mkpath(unitFolder);
    const QByteArray reply = captureReply(samples());
    line.on("hm", {S::bytes(reply.left(800)), S::pause(300), S::bytes(reply.mid(800))});
    auto w = open();
    // Setting the program-ending flag at 150 ms lands in the middle of the capture.
    QTimer::singleShot(150, w.get(), [&] { platform::setProgramEnding(true); });
    w->cmdHarmonics->click();
    waitForExchange(w);
    settleAfterExit(link);
    // The flag is global, so it is cleared before the checks and does not affect later tests.
    platform::setProgramEnding(false);
    EXPECT_TRUE(QDir(unitFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(harmonicsWindows().isEmpty());
    EXPECT_FALSE(link.busy);
}
