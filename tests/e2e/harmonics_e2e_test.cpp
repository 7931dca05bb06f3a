// The harmonic capture from the unitsim program on a pseudo-terminal to the
// harmonics window, with the main window as the user has it: "Harmonics"
// writes the capture file and opens the window on it, "All" downloads the
// memory and then the capture, and the unit's own harmonic content comes
// back in the table.

#include "download/frmDownload.h"
#include "harmonics/frmHarmonics.h"
#include "link/ComHandler.h"
#include "workspace/mdiZozizeroza.h"

#include "eventwait.h"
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
        startUnit({"--seed", "7"});
        if (HasFatalFailure()) return;

        window = std::make_unique<mdiZozizeroza>(line, QString());
        window->load();
        ASSERT_TRUE(platform::serveEventsUntil([] { return !gUnitID.isEmpty(); }, 8000));
        ASSERT_TRUE(platform::serveEventsUntil([] { return !gLinkBusy; }, 3000));
        QDir().mkpath(dataPath + "svdata/" + gUnitID);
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
        if (form) form->txtLoc->setText("Plant 2");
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

    platform::SystemSerialLine line;
    std::unique_ptr<mdiZozizeroza> window;
};

}  // namespace

TEST_F(HarmonicsEndToEnd, HarmonicsWritesTheCaptureAndTheWindowShowsTheUnitsHarmonics)
{
    frmDownload *form = openDownloadWindow();
    ASSERT_NE(form, nullptr);
    ScriptedDialogs dialogs;
    form->cmdHarmonics->click();
    EXPECT_EQ(form->lblDate->text(), "Harmonics Complete");
    const QString unitFolder = dataPath + "svdata/" + gUnitID + "/";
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
    EXPECT_EQ(form->lblDate->text(), "Download Complete");
    ASSERT_TRUE(platform::serveEventsUntil([&] { return form->lblDate->text() == "Harmonics Complete"; }, 8000));
    const QString unitFolder = dataPath + "svdata/" + gUnitID + "/";
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(QDir(unitFolder).entryList(QDir::Files).contains(captureName()));
    EXPECT_TRUE(QFile::exists(unitFolder + records::trendFileName(today)));
    EXPECT_TRUE(QFile::exists(unitFolder + records::minMaxFileName(today)));
    EXPECT_TRUE(QFile::exists(dataPath + "svdata/" + records::summaryFileName("Plant 2", today)));
    frmHarmonics *h = analysedHarmonicsWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_NEAR(content(*h, 5), 4.5, 0.15);
}
