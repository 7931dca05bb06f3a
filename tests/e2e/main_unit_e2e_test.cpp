// The main program's windows against the simulated unit program on a
// pseudo-terminal, through the real serial line and the port table, at the
// unit's own pace and time-out: the identity in the status bar, a unit that
// stops and is started again, and the port search.

#include "link/ComHandler.h"
#include "workspace/frmMaintenance.h"
#include "workspace/mdiZozizeroza.h"

#include "eventwait.h"
#include "exchangewait.h"
#include "programundertest.h"
#include "scripteddialogs.h"
#include "settingsstore.h"
#include "systemserialline.h"
#include "testfolder.h"

#include <QLabel>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace ComHandler;

namespace {

class UnitEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataPath = folder.makeDataFolder();
        TestFolder::configureInstallation(dataPath);
    }

    // Starts the simulated unit at 9600 baud; the device it serves, also
    // reachable through the same link path from one run to the next.
    QString startUnit()
    {
        unit = std::make_unique<ProgramUnderTest>(folder, "unitsim",
                                                  QStringList{"--paced", "--link", folder.file("unit")});
        EXPECT_TRUE(unit->started());
        return unit->readLine(5000);
    }

    // The unit's identity line as it sends it, asked for directly on the device.
    static QString identityOn(const QString &device)
    {
        QSerialPort port(device);
        if (!port.open(QIODevice::ReadWrite)) return {};
        port.write("id\r");
        QByteArray reply;
        platform::serveEventsUntil(
            [&] {
                reply += port.readAll();
                return reply.contains("Enter Command");
            },
            5000, &port);
        QString text;
        for (const char c : reply)
            if (c == '\r' || (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 127))
                text += QLatin1Char(c);
        return text.split('\r').value(1);  // after the echo
    }

    static QString panel(const mdiZozizeroza &window)
    {
        return window.findChild<QLabel *>("panel3")->text();
    }

    TestFolder folder;
    QString dataPath;
    std::unique_ptr<ProgramUnderTest> unit;
};

}  // namespace

TEST_F(UnitEndToEnd, StatusBarNamesTheUnitLosesItWhenItStopsAndFindsItAgain)
{
    ASSERT_FALSE(startUnit().isEmpty());
    const QString identity = identityOn(folder.file("unit"));
    ASSERT_FALSE(identity.trimmed().isEmpty());
    settings::write("Ports", "Com1", folder.file("unit"));

    platform::SystemSerialLine line;
    mdiZozizeroza window(line, {});
    window.load();
    ASSERT_TRUE(platform::serveEventsUntil([&] { return panel(window) == "ID " + identity; }, 5000))
        << panel(window).toStdString();
    EXPECT_EQ(window.link().unitId, identity.trimmed());

    unit->stop();
    ASSERT_TRUE(platform::serveEventsUntil([&] { return panel(window) == "No Connection"; }, 10000))
        << panel(window).toStdString();
    EXPECT_EQ(window.link().unitId, QString());

    ASSERT_FALSE(startUnit().isEmpty());  // the same unit on a new pseudo-terminal behind the link
    ASSERT_TRUE(platform::serveEventsUntil([&] { return panel(window) == "ID " + identity; }, 12000))
        << panel(window).toStdString();
}

TEST_F(UnitEndToEnd, PortSearchFindsTheUnitOnItsPortAndSavesIt)
{
    const QString device = startUnit();
    ASSERT_FALSE(device.isEmpty());
    // Port 2 is a line with nobody on it; port 5 has the unit; the others do not exist.
    const int silent = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(silent, 0);
    ASSERT_EQ(grantpt(silent), 0);
    ASSERT_EQ(unlockpt(silent), 0);
    for (int n = 1; n <= 9; ++n) settings::write("Ports", QStringLiteral("Com%1").arg(n), folder.file("none"));
    settings::write("Ports", "Com2", QString::fromLocal8Bit(ptsname(silent)));
    settings::write("Ports", "Com5", device);

    gCompany = "North Grid";
    gDataPath = dataPath;
    gSvDataPath = dataPath + "svdata/";
    platform::SystemSerialLine line;
    ComHandler::Link link(line);
    link.portName = "Com1";
    frmMaintenance form(link);
    form.show();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Zozizeroza found on Port 5");
        QTest::mouseClick(form.findChild<QPushButton *>("cmdSearch"), Qt::LeftButton);
        waitForExchange(form);
    }
    EXPECT_EQ(form.findChild<QLabel *>("lblPort")->text(), "Port 5");
    EXPECT_EQ(link.portName, "Com5");
    EXPECT_TRUE(line.isOpen());

    QTest::mouseClick(form.findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(settings::read("Data", "Port"), "Com5");
    close(silent);
}
