// The configuration window against the simulated unit program on a
// pseudo-terminal, at the unit's 9600-baud pace and the link's own timing:
// the read, a change of one setting, the clock, a new identity that the
// status bar then shows, a unit that falls silent in the middle of a read, and
// a new recording set-up that would cost the unit its recorded days.

#include "config/frmConfig.h"
#include "download/frmDownload.h"
#include "link/ComHandler.h"
#include "workspace/mdiZozizeroza.h"

#include "eventwait.h"
#include "scripteddialogs.h"
#include "settingsstore.h"
#include "systemserialline.h"
#include "unitsimfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace ComHandler;

namespace {

// The system's serial line, keeping the command lines the computer sent.
class RecordingLine final : public platform::SerialLine {
public:
    RecordingLine() : m_line(this)
    {
        connect(&m_line, &platform::SerialLine::readyRead, this, &platform::SerialLine::readyRead);
        connect(&m_line, &platform::SerialLine::failed, this, &platform::SerialLine::failed);
    }
    bool open(int number, const QString &lineSettings, QString *problem) override
    {
        return m_line.open(number, lineSettings, problem);
    }
    void close() override { m_line.close(); }
    bool isOpen() const override { return m_line.isOpen(); }
    qint64 bytesAvailable() const override { return m_line.bytesAvailable(); }
    QByteArray read(qint64 maxBytes) override { return m_line.read(maxBytes); }
    bool write(const QByteArray &bytes) override
    {
        m_written += bytes;
        return m_line.write(bytes);
    }
    void clearInput() override { m_line.clearInput(); }

    // Each command line sent since the last call, bare returns left out.
    QStringList takeCommands()
    {
        QStringList commands = QString::fromLatin1(m_written).split('\r', Qt::SkipEmptyParts);
        if (!m_written.endsWith('\r') && !commands.isEmpty()) commands.removeLast();
        m_written.clear();
        return commands;
    }

private:
    platform::SystemSerialLine m_line;
    QByteArray m_written;
};

const QStringList kRead = {"rc", "rc", "nt", "nt", "cr", "id"};

class ConfigEndToEnd : public UnitsimTest {
protected:
    void SetUp() override
    {
        UnitsimTest::SetUp();
        QSettings state = unitState();
        state.setValue("Unit/Identity", "20417");
        state.setValue("Unit/Note", "Feeder 3");
        state.setValue("Recording/Type", 0);
        state.setValue("Recording/ServiceType", 2);
        state.setValue("Recording/Frequency", 0);
        state.setValue("Recording/IntervalMinutes", 15);
        state.setValue("Recording/MinMaxFlag", 3);
    }

    void startUnit(const QStringList &more = {}) { UnitsimTest::startUnit(QStringList{"--paced"} + more); }

    // The main window on the unit, its identity known, with Communication >
    // Configuration opened and read.
    frmConfig *openConfiguration()
    {
        window = std::make_unique<mdiZozizeroza>(line, QString());
        window->load();
        EXPECT_TRUE(platform::serveEventsUntil([this] { return window->link().isFree() && !window->link().unitId.isEmpty(); }, 8000));
        line.takeCommands();
        window->findChild<QAction *>("mnuConficuration")->trigger();
        auto *form = window->findChild<frmConfig *>();
        if (form) {
            EXPECT_TRUE(platform::serveEventsUntil([&] { return idle(form) && !form->txtID->text().isEmpty(); }, 10000));
        }
        return form;
    }

    bool idle(const frmConfig *form) const { return !form->isExchangeRunning() && window->link().isFree(); }

    // Presses the button when no identity check holds the link, so that the
    // exchange runs at once and the commands sent are the button's alone:
    // the identity checks wait until the exchange has ended, and the next
    // comes a whole interval later, after the test has taken the commands.
    void press(const frmConfig *form, QPushButton *button)
    {
        ASSERT_TRUE(platform::serveEventsUntil([&] { return idle(form); }, 5000));
        QTimer *identityChecks = window->findChild<QTimer *>("tmrID");
        identityChecks->stop();
        line.takeCommands();
        button->click();
        ASSERT_TRUE(waitForExchange(form));
        identityChecks->start();
    }

    QString statusUnit() const { return window->findChild<QLabel *>("panel3")->text(); }

    RecordingLine line;
    ComHandler::Link link{line};
    std::unique_ptr<mdiZozizeroza> window;
};

}  // namespace

TEST_F(ConfigEndToEnd, ReadThenChangingOnlyTheFrequencySendsOnlyTheVoltageGroup)
{
    startUnit();
    frmConfig *form = openConfiguration();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->cboType->currentText(), "Overview");
    EXPECT_EQ(form->cboPeriod->currentText(), "15 Minute");
    EXPECT_EQ(form->cboConfig->currentText(), "120 / 208 Y");
    EXPECT_EQ(form->cboFreq->currentText(), "60 Hz");
    EXPECT_TRUE(form->chkPerMM->isChecked());
    EXPECT_EQ(form->lblDays->text(), "40");
    EXPECT_EQ(form->txtNote->text(), "Feeder 3");
    EXPECT_EQ(form->txtID->text(), "20417");
    EXPECT_EQ(form->frmID->title(), "Unit ID - V 3.35");
    EXPECT_TRUE(window->findChild<QAction *>("mnuMeter")->isVisible());
    const auto shown = QDateTime::fromString(form->lblDate->text(), "MM/dd/yy 'at' HH:mm:ss").addYears(100);
    EXPECT_LE(std::abs(shown.secsTo(QDateTime::currentDateTime())), 60) << form->lblDate->text().toStdString();

    form->cboFreq->setCurrentIndex(1);
    EXPECT_TRUE(form->isMarked(form->cboFreq));
    press(form, form->cmdSend);
    EXPECT_EQ(line.takeCommands(), QStringList{"vc 2,1"} + kRead);
    EXPECT_EQ(form->cboFreq->currentText(), "50 Hz");
    EXPECT_FALSE(form->isMarked(form->cboFreq));
    EXPECT_EQ(form->cboConfig->currentText(), "120 / 208 Y");
    EXPECT_EQ(form->lblDays->text(), "40");  // the recording was left as it was
}

TEST_F(ConfigEndToEnd, SettingTheClockAndRenamingTheUnit)
{
    QSettings(folder.file("unit.ini"), QSettings::IniFormat).setValue("Unit/ClockOffsetSeconds", -3600);
    startUnit();
    frmConfig *form = nullptr;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Time in Zozizeroza is not accurate");
        form = openConfiguration();
        ASSERT_NE(form, nullptr);
    }
    press(form, form->cmdDate);  // no warning now
    const QStringList sent = line.takeCommands();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].startsWith("dt ")) << sent[0].toStdString();
    EXPECT_EQ(sent[1], "cr");
    const auto shown = QDateTime::fromString(form->lblDate->text(), "MM/dd/yy 'at' HH:mm:ss").addYears(100);
    EXPECT_LE(std::abs(shown.secsTo(QDateTime::currentDateTime())), 10) << form->lblDate->text().toStdString();

    form->txtID->setText("Plant 7");
    press(form, form->cmdSendID);
    EXPECT_EQ(line.takeCommands(), (QStringList{"id Plant 7", "id"}));
    EXPECT_EQ(form->txtID->text(), "Plant 7");
    // The next identity check names the renamed unit.
    EXPECT_TRUE(platform::serveEventsUntil([&] { return statusUnit() == "ID Plant 7"; }, 8000))
        << statusUnit().toStdString();
    EXPECT_EQ(window->link().unitId, "Plant 7");
}

// Read pressed twice while the main window's identity check talks to the
// unit: no "busy" word, the read waits for the check and runs once.
TEST_F(ConfigEndToEnd, ClicksDuringTheIdentityCheckWaitForItAndRunOnce)
{
    startUnit();
    frmConfig *form = openConfiguration();
    ASSERT_NE(form, nullptr);
    line.takeCommands();
    form->txtNote->setText("edited");
    ScriptedDialogs dialogs;  // any message box fails the test
    bool clicked = false;
    QTimer watch;
    // Only the identity check holds the link while the window is idle.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (clicked || window->link().isFree() || form->isExchangeRunning()) return;
        clicked = true;
        form->cmdRead->click();
        form->cmdRead->click();
        EXPECT_TRUE(form->isExchangeWaiting());
    });
    watch.start(5);
    ASSERT_TRUE(platform::serveEventsUntil([&] { return clicked; }, 8000));
    ASSERT_TRUE(platform::serveEventsUntil([&] { return !form->isExchangeWaiting() && idle(form); }, 10000));
    watch.stop();
    EXPECT_EQ(line.takeCommands(), QStringList{"id"} + kRead);
    EXPECT_EQ(form->txtNote->text(), "Feeder 3");  // the read ran and showed the unit's note
}

TEST_F(ConfigEndToEnd, AUnitFallingSilentInTheReadLeavesTheWindowUsable)
{
    startUnit({"--silent-after", "2"});  // answers "rc" twice, then nothing
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    QMdiArea area;
    area.show();
    auto *form = new frmConfig(link);
    QMdiSubWindow *frame = area.addSubWindow(form);
    frame->show();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Communications Error");
        form->zLoad();
        waitForExchange(form);
    }
    EXPECT_EQ(line.takeCommands(), (QStringList{"rc", "rc", "nt"}));
    EXPECT_EQ(form->cboConfig->currentText(), "120 / 208 Y");  // what came before the silence
    EXPECT_EQ(form->txtNote->text(), "");
    EXPECT_FALSE(link.busy);
    EXPECT_TRUE(form->cmdRead->isEnabled());
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Communications Error");
        form->cmdRead->click();
        waitForExchange(form);
    }
    EXPECT_EQ(line.takeCommands(), QStringList{"rc"});
    form->cmdExit->click();
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// A new Period makes the unit start a new recording. While it holds days the
// user is asked first: Cancel and Download send nothing and the days stay
// (Download opens the download window on them); Send anyway sends it and the
// unit holds the one day of its new recording.
TEST_F(ConfigEndToEnd, ANewPeriodAsksBeforeTheUnitsRecordedDaysAreLost)
{
    // Recording since the small hours four days ago: five days.
    const QDateTime recordingStart(QDate::currentDate().addDays(-4), QTime(0, 30), QTimeZone::utc());
    unitState().setValue("Unit/RecordingStart", recordingStart.toString(Qt::ISODate));
    startUnit();
    frmConfig *form = openConfiguration();
    ASSERT_NE(form, nullptr);
    QMdiArea *area = window->mdiArea();

    // The days the unit holds, as the download window shows them when it opens.
    const auto daysShown = [&] {
        window->findChild<QAction *>("mnuDownload")->trigger();
        auto *download = window->findChild<frmDownload *>();
        if (!download) return QString("no download window");
        EXPECT_TRUE(platform::serveEventsUntil(
            [&] { return download->lblDate->text().contains("Available") && window->link().isFree(); }, 10000));
        const QString shown = download->lblDate->text();
        qobject_cast<QMdiSubWindow *>(download->parentWidget())->close();
        platform::serveEventsFor(50);
        return shown;
    };
    ASSERT_EQ(daysShown(), "5 Days Available");
    line.takeCommands();

    const QString question = "The unit will start a new recording and its recorded days will no longer be "
                             "available. Download them first?";
    form->cboPeriod->setCurrentIndex(2);  // 5 Minute
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(question, dialogs::Answer::Cancel);
        press(form, form->cmdSend);
    }
    EXPECT_EQ(line.takeCommands(), QStringList{"ld"});
    EXPECT_TRUE(form->isMarked(form->cboPeriod));

    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(question, dialogs::Answer::Yes);
        press(form, form->cmdSend);
        ASSERT_TRUE(platform::serveEventsUntil([&] { return window->findChild<frmDownload *>() != nullptr; }, 2000));
    }
    auto *download = window->findChild<frmDownload *>();
    ASSERT_TRUE(platform::serveEventsUntil(
        [&] { return download->lblDate->text().contains("Available") && window->link().isFree(); }, 10000));
    EXPECT_EQ(download->lblDate->text(), "5 Days Available");
    EXPECT_EQ(line.takeCommands(), (QStringList{"ld", "ld"}));  // the question's, the download window's
    EXPECT_EQ(unitState().value("Unit/RecordingStart").toString(), recordingStart.toString(Qt::ISODate));
    qobject_cast<QMdiSubWindow *>(download->parentWidget())->close();
    platform::serveEventsFor(50);
    ASSERT_EQ(area->subWindowList().size(), 1);

    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(question, dialogs::Answer::No);
        press(form, form->cmdSend);
    }
    EXPECT_EQ(line.takeCommands(), QStringList({"ld", "rp 0,5,3"}) + kRead);
    EXPECT_EQ(form->cboPeriod->currentText(), "5 Minute");
    EXPECT_FALSE(form->isMarked(form->cboPeriod));
    EXPECT_EQ(daysShown(), "1 Day Available");
    EXPECT_NE(unitState().value("Unit/RecordingStart").toString(), recordingStart.toString(Qt::ISODate));
}
