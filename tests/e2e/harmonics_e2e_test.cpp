// The harmonic capture from the unitsim program on a pseudo-terminal to the
// harmonics window, with the main window as the user has it: "Harmonics"
// writes the capture file and opens the window on it, "All" downloads the
// memory and then the capture, and the unit's own harmonic content comes
// back in the table. At 9600 baud, a second capture of the day keeps the
// first unless the user says to replace it.

#include "download/frmDownload.h"
#include "harmonics/frmHarmonics.h"
#include "link/ComHandler.h"
#include "workspace/mdiZozizeroza.h"

#include "eventwait.h"
#include "folderbytes.h"
#include "numbertext.h"
#include "recordfiles.h"
#include "scripteddialogs.h"
#include "settingsstore.h"
#include "systemserialline.h"
#include "unitsimfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace ComHandler;

namespace {

class HarmonicsEndToEnd : public UnitsimTest {
protected:
    void SetUp() override
    {
        UnitsimTest::SetUp();
        // A unit with a voltage of known harmonics, one day of memory.
        QSettings state = unitState();
        const QDate start = QDateTime::currentDateTimeUtc().date();
        state.setValue("Unit/RecordingStart", QDateTime(start, QTime(0, 0), QTimeZone::utc()).toString(Qt::ISODate));
        state.setValue("Unit/VoltageHarmonics", "5:4.5,7:3");
        state.setValue("Unit/CurrentHarmonics", "3:20");
        state.setValue("Recording/Type", 2);
        state.setValue("Recording/ServiceType", 2);
        state.setValue("Recording/IntervalMinutes", 15);
        state.sync();
        startUnit(unitOptions);
        if (HasFatalFailure()) return;

        window = std::make_unique<mdiZozizeroza>(line, QString());
        window->load();
        ASSERT_TRUE(platform::serveEventsUntil([this] { return window->link().isFree() && !window->link().unitId.isEmpty(); }, 8000));
        ASSERT_TRUE(platform::serveEventsUntil([this] { return window->link().isFree(); }, 3000));
        QDir().mkpath(dataPath + "svdata/" + window->link().unitId);
    }
    void TearDown() override
    {
        window.reset();
        platform::setProgramEnding(false);
    }

    // Communication > Download, the location typed.
    frmDownload *openDownloadWindow()
    {
        window->findChild<QAction *>("mnuDownload")->trigger();
        auto *form = window->findChild<frmDownload *>();
        if (!form) return nullptr;
        waitForExchange(form);
        form->txtLoc->setText("Plant 2");
        return form;
    }

    // The harmonics window once it has analysed the capture.
    frmHarmonics *analysedHarmonicsWindow()
    {
        frmHarmonics *h = nullptr;
        platform::serveEventsUntil(
            [&] {
                h = window->findChild<frmHarmonics *>();
                return h && !h->rtbHarmonics->toPlainText().isEmpty();
            },
            3000);
        return h;
    }

    static double content(const frmHarmonics &h, int harmonic)
    {
        return conv::numericValue(h.rtbHarmonics->toPlainText().split('\n').value(harmonic + 1).mid(14, 7));
    }

    QString captureName() const { return "Plant 2 " + records::fDate(QDate::currentDate(), false) + ".hrm"; }

    QStringList unitOptions{"--seed", "7"};
    platform::SystemSerialLine line;
    std::unique_ptr<mdiZozizeroza> window;
};

// The unit sending at the pace of 9600 baud: a capture takes about three seconds.
class PacedHarmonicsEndToEnd : public HarmonicsEndToEnd {
protected:
    PacedHarmonicsEndToEnd() { unitOptions << "--paced"; }
};

// Gives one answer to the question about a capture already saved, whose
// names carry the time the new capture came in, and keeps its text; any other
// dialog fails the test.
class SavedCaptureQuestion final : public dialogs::Responder {
public:
    explicit SavedCaptureQuestion(dialogs::Answer answer) : m_answer(answer), m_previous(dialogs::setResponder(this)) {}
    ~SavedCaptureQuestion() override { dialogs::setResponder(m_previous); }
    SavedCaptureQuestion(const SavedCaptureQuestion &) = delete;
    SavedCaptureQuestion &operator=(const SavedCaptureQuestion &) = delete;

    dialogs::Answer message(QWidget *, const dialogs::Message &message) override
    {
        texts << message.text;
        if (message.buttons == dialogs::Buttons::YesNo && message.title == "Harmonics") return m_answer;
        ADD_FAILURE() << "unexpected message box: \"" << message.text.toStdString() << "\"";
        return dialogs::Answer::Ok;
    }
    QString file(QWidget *, const dialogs::FileRequest &request) override
    {
        ADD_FAILURE() << "unexpected file dialog: \"" << request.title.toStdString() << "\"";
        return {};
    }
    void beep() override {}
    QStringList texts;

private:
    dialogs::Answer m_answer;
    dialogs::Responder *m_previous;
};

// Line 4 of a capture file, the time it was written.
QString headerTime(const QByteArray &capture)
{
    return QString::fromLatin1(capture).split("\r\n").value(3);
}

}  // namespace

TEST_F(HarmonicsEndToEnd, HarmonicsWritesTheCaptureAndTheWindowShowsTheUnitsHarmonics)
{
    frmDownload *form = openDownloadWindow();
    ASSERT_NE(form, nullptr);
    ScriptedDialogs dialogs;
    form->cmdHarmonics->click();
    waitForExchange(form);
    EXPECT_EQ(form->lblDate->text(), "Harmonics Complete");
    const QString unitFolder = dataPath + "svdata/" + window->link().unitId + "/";
    EXPECT_EQ(QDir(unitFolder).entryList(QDir::Files), QStringList{captureName()});

    frmHarmonics *h = analysedHarmonicsWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->cboFiles->currentText(), captureName());
    EXPECT_EQ(h->lblConfig->text(), "120/208 Volt 3 Phase Y");
    // The unit's 5th at 4.5 % and 7th at 3 %, within what whole samples allow.
    EXPECT_NEAR(content(*h, 5), 4.5, 0.15);
    EXPECT_NEAR(content(*h, 7), 3.0, 0.15);
    for (int harmonic : {2, 3, 4, 6, 8, 9, 11, 13}) EXPECT_LT(content(*h, harmonic), 0.3) << harmonic;
    EXPECT_NEAR(conv::numericValue(h->lblTHD->text().mid(28)), 5.41, 0.15);
    // Its phase B current carries the unit's 3rd at 20 %: about 25 of the
    // samples' 127 steps, so half a step either way moves it by 0.4.
    h->optB->click();
    h->cmdI->click();
    EXPECT_NEAR(content(*h, 3), 20.0, 0.6);
}

TEST_F(HarmonicsEndToEnd, AllDownloadsTheMemoryAndThenTheCapture)
{
    frmDownload *form = openDownloadWindow();
    ASSERT_NE(form, nullptr);
    ScriptedDialogs dialogs;
    form->cmdAll->click();
    waitForExchange(form);
    EXPECT_EQ(form->lblDate->text(), "Download Complete");
    ASSERT_TRUE(platform::serveEventsUntil([&] { return form->lblDate->text() == "Harmonics Complete"; }, 8000));
    const QString unitFolder = dataPath + "svdata/" + window->link().unitId + "/";
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(QDir(unitFolder).entryList(QDir::Files).contains(captureName()));
    EXPECT_TRUE(QFile::exists(unitFolder + records::trendFileName(today)));
    EXPECT_TRUE(QFile::exists(unitFolder + records::minMaxFileName(today)));
    EXPECT_TRUE(QFile::exists(dataPath + "svdata/" + records::summaryFileName("Plant 2", today)));
    frmHarmonics *h = analysedHarmonicsWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_NEAR(content(*h, 5), 4.5, 0.15);
}

TEST_F(PacedHarmonicsEndToEnd, ASecondCaptureOfTheDayIsKeptBesideTheFirstUnlessTheUserReplacesIt)
{
    frmDownload *form = openDownloadWindow();
    ASSERT_NE(form, nullptr);
    const QString unitFolder = dataPath + "svdata/" + window->link().unitId + "/";
    const QString dated = captureName();
    {
        ScriptedDialogs dialogs;
        form->cmdHarmonics->click();
        waitForExchange(form);
    }
    ASSERT_EQ(form->lblDate->text(), "Harmonics Complete");
    const FolderBytes before = snapshot(unitFolder);
    ASSERT_EQ(before.keys(), QStringList{dated});
    frmHarmonics *h = analysedHarmonicsWindow();
    ASSERT_NE(h, nullptr);

    // "Yes" keeps the first capture and saves the second under its time.
    SavedCaptureQuestion keep(dialogs::Answer::Yes);
    form->cmdHarmonics->click();
    waitForExchange(form);
    EXPECT_EQ(form->lblDate->text(), "Harmonics Complete");
    const FolderBytes kept = snapshot(unitFolder);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[dated], before[dated]);
    const QString timed = kept.lastKey() == dated ? kept.firstKey() : kept.lastKey();
    const QString secondTime = headerTime(kept[timed]);
    EXPECT_EQ(timed, dated.chopped(4) + " " + QString(secondTime).replace(':', '-') + ".hrm");
    EXPECT_EQ(keep.texts, QStringList{"A harmonic capture is already saved as \"" + dated + "\".\nKeep it and save the "
                                      "new capture as \"" + timed + "\"?\nNo replaces the saved capture with the new "
                                      "one."});
    // The window lists both, shows the new one, and opens the first.
    ASSERT_TRUE(platform::serveEventsUntil([&] { return h->lblTime->text() == secondTime; }, 3000));
    EXPECT_EQ(h->cboFiles->count(), 2);
    EXPECT_EQ(h->cboFiles->currentText(), timed);
    h->cboFiles->setCurrentText(dated);
    EXPECT_EQ(h->lblTime->text(), headerTime(before[dated]));
    EXPECT_NEAR(content(*h, 5), 4.5, 0.15);

    // "No" replaces the dated capture; the one kept beside it stays as it was.
    SavedCaptureQuestion replace(dialogs::Answer::No);
    form->cmdHarmonics->click();
    waitForExchange(form);
    EXPECT_EQ(replace.texts.size(), 1);
    const FolderBytes after = snapshot(unitFolder);
    EXPECT_EQ(after.keys(), kept.keys());
    EXPECT_EQ(after[timed], kept[timed]);
    EXPECT_NE(headerTime(after[dated]), headerTime(before[dated]));
    ASSERT_TRUE(platform::serveEventsUntil([&] { return h->lblTime->text() == headerTime(after[dated]); }, 3000));
    EXPECT_EQ(h->cboFiles->count(), 2);
}
