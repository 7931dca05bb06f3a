// The live windows and calibration against the simulated unit program on a
// pseudo-terminal, at the unit's 9600-baud pace and the link's own timing:
// the program's start with the viewer, the meter's two-second polls beside
// the identity checks, and a calibration the unit then reports.

#include "link/ComHandler.h"
#include "live/Meter.h"
#include "live/frmCalibration.h"
#include "live/frmViewer.h"
#include "workspace/mdiZozizeroza.h"

#include "eventwait.h"
#include "exchangewait.h"
#include "numbertext.h"
#include "programundertest.h"
#include "settingsstore.h"
#include "systemserialline.h"
#include "testfolder.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace ComHandler;

namespace {

class LiveEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setProgramEnding(false);
        dataPath = folder.makeDataFolder();
        TestFolder::configureInstallation(dataPath);
        settings::write("Ports", "Com1", folder.file("unit"));
        QSettings state(folder.file("unit.ini"), QSettings::IniFormat);
        state.setValue("Unit/Identity", "20417");
        state.setValue("Recording/ServiceType", 2);  // 120 / 208 Y: three phases
        state.setValue("Recording/IntervalMinutes", 15);
        state.sync();
        unit = std::make_unique<ProgramUnderTest>(
            folder, "unitsim", QStringList{"--paced", "--state", folder.file("unit.ini"), "--link", folder.file("unit")});
        ASSERT_TRUE(unit->started());
        ASSERT_FALSE(unit->readLine(5000).isEmpty());
        window = std::make_unique<mdiZozizeroza>(line, QString());
    }

    QAction *entry(const char *name) const { return window->findChild<QAction *>(QString::fromLatin1(name)); }

    // Presses the button once the window's own exchanges are over and no
    // identity check holds the link, so that its exchange runs at once.
    void press(const LiveWindow *form, QPushButton *button)
    {
        ASSERT_TRUE(platform::serveEventsUntil(
            [&] { return window->link().isFree() && !form->isExchangeWaiting() && !form->isExchangeRunning(); }, 8000));
        button->click();
        ASSERT_TRUE(waitForExchange(form));
    }

    TestFolder folder;
    QString dataPath;
    std::unique_ptr<ProgramUnderTest> unit;
    platform::SystemSerialLine line;
    std::unique_ptr<mdiZozizeroza> window;
};

}  // namespace

TEST_F(LiveEndToEnd, TheProgramStartsWithTheViewerFilledAndTheCommunicationMenuHeld)
{
    window->startUp();
    frmViewer *viewer = nullptr;
    ASSERT_TRUE(platform::serveEventsUntil([&] { return (viewer = window->findChild<frmViewer *>()) != nullptr; }, 3000));
    EXPECT_FALSE(entry("mnuUnit")->isEnabled());
    ASSERT_TRUE(platform::serveEventsUntil([&] { return !viewer->realtimeValue("Blinks").isEmpty(); }, 10000));
    EXPECT_EQ(viewer->settingValue("Phases"), "3");
    EXPECT_EQ(viewer->settingValue("Period"), "15");
    EXPECT_TRUE(viewer->settingValue("Hist Reset").contains("  ")) << viewer->settingValue("Hist Reset").toStdString();
    for (const char *voltage : {"Voltage A", "Voltage B", "Voltage C"}) {
        const double volts = conv::numericValue(viewer->realtimeValue(voltage));
        EXPECT_GT(volts, 100.0) << voltage;
        EXPECT_LT(volts, 140.0) << voltage;
    }
    EXPECT_TRUE(viewer->tmrUpdate->isActive());

    // The next second's reading comes in; then the user closes the viewer.
    viewer->fxgRealtime->item(0, 1)->setText("-");
    ASSERT_TRUE(platform::serveEventsUntil([&] { return viewer->realtimeValue("Voltage A") != "-"; }, 5000));
    window->mdiArea()->subWindowList()[0]->close();
    ASSERT_TRUE(platform::serveEventsUntil([&] { return window->findChild<frmViewer *>() == nullptr; }, 5000));
    EXPECT_TRUE(entry("mnuUnit")->isEnabled());
    // The identity checks had their turns between the viewer's reads.
    EXPECT_TRUE(platform::serveEventsUntil([this] { return window->link().unitId == "20417"; }, 8000));
}

TEST_F(LiveEndToEnd, TheMeterShowsTheUnitsReadingsEveryTwoSeconds)
{
    window->load();
    ASSERT_TRUE(platform::serveEventsUntil([this] { return window->link().isFree() && window->link().unitId == "20417"; }, 8000));
    entry("mnuMeter")->trigger();
    auto *meter = window->findChild<Meter *>();
    ASSERT_NE(meter, nullptr);
    // When each poll starts, seen from the event loop.
    QList<qint64> pollStarts;
    QElapsedTimer clock;
    clock.start();
    bool wasRunning = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (meter->isExchangeRunning() && !wasRunning) pollStarts << clock.elapsed();
        wasRunning = meter->isExchangeRunning();
    });
    probe.start(10);
    for (QLabel *display : meter->segMeter) display->setText("-");
    platform::serveEventsFor(9000);

    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(meter->segMeter[i]->isVisible()) << i;
        EXPECT_NE(meter->segMeter[i]->text(), "-") << i;
    }
    const double volts = conv::numericValue(meter->segMeter[0]->text());
    EXPECT_GT(volts, 100.0);
    EXPECT_LT(volts, 140.0);
    // Every two seconds; a tick that met the identity check waits for the next.
    ASSERT_GE(pollStarts.size(), 3);
    for (qsizetype i = 1; i < pollStarts.size(); ++i) {
        const qint64 gap = pollStarts[i] - pollStarts[i - 1];
        const qint64 ticks = (gap + 1000) / 2000;
        EXPECT_GE(ticks, 1) << gap;
        EXPECT_LE(ticks, 2) << gap;
        EXPECT_NEAR(double(gap), ticks * 2000.0, 300.0) << gap;
    }
}

TEST_F(LiveEndToEnd, ACalibrationChangesTheFactorTheUnitReports)
{
    window->load();
    ASSERT_TRUE(platform::serveEventsUntil([this] { return window->link().isFree() && window->link().unitId == "20417"; }, 8000));
    entry("mnuCal")->trigger();
    auto *form = window->findChild<frmCalibration *>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(entry("mnuUnit")->isEnabled());
    press(form, form->cmdRead);
    EXPECT_EQ(form->txtFudge[0]->text(), "1.000");
    const double measured = conv::numericValue(form->lblCal[0]->text());
    ASSERT_GT(measured, 100.0);

    // A reference 2 % above the unit's reading.
    form->txtCal->setText(conv::formatNumber(measured * 1.02, u"##0.0"));
    press(form, form->cmdCal[0]);
    const double taken = conv::numericValue(form->txtFudge[0]->text());
    EXPECT_NEAR(taken, 1.02, 0.0015) << form->txtFudge[0]->text().toStdString();
    EXPECT_EQ(form->txtFudge[1]->text(), "1.000");

    // Asked again, the unit says the same.
    form->txtFudge[0]->setText("");
    press(form, form->cmdRead);
    EXPECT_DOUBLE_EQ(conv::numericValue(form->txtFudge[0]->text()), taken);
    form->cmdExit->click();
    EXPECT_TRUE(entry("mnuUnit")->isEnabled());
}
