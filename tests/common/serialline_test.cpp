/*
 * Tests the serial line over a real pseudo-terminal: settings text is applied to a port, a port
 * number is resolved through the Ports table to a device, and bytes go both ways before pending
 * input is cleared. A port whose device is missing must fail and name the port.
 */
#include "eventwait.h"
#include "settingsstore.h"
#include "systemserialline.h"
#include "testfolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

TEST(SystemSerialLine, LineSettingsDefaultTo9600EightNoneOne)
{
    QSerialPort port;
    ASSERT_TRUE(applyLineSettings(port, QString()));
    EXPECT_EQ(port.baudRate(), 9600);
    EXPECT_EQ(port.dataBits(), QSerialPort::Data8);
    EXPECT_EQ(port.parity(), QSerialPort::NoParity);
    EXPECT_EQ(port.stopBits(), QSerialPort::OneStop);
    // The settings text is the baud rate, parity letter, data bits and stop bits, separated by
    // commas; a baud rate on its own is also accepted.
    ASSERT_TRUE(applyLineSettings(port, QStringLiteral("19200,e,7,2")));
    EXPECT_EQ(port.baudRate(), 19200);
    EXPECT_EQ(port.parity(), QSerialPort::EvenParity);
    EXPECT_EQ(port.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(port.stopBits(), QSerialPort::TwoStop);
    EXPECT_TRUE(applyLineSettings(port, QStringLiteral("9600")));
    for (const char *bad : {"fast", "9600,x,8,1", "9600,n,9,1", "9600,n,8,3"})
        EXPECT_FALSE(applyLineSettings(port, QString::fromLatin1(bad))) << bad;
}

TEST(SystemSerialLine, TalksThroughAPseudoTerminalNamedInThePortTable)
{
    TestFolder folder;
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // The slave side of the pseudo-terminal is entered as Com2, so opening port 2 reaches it while
    // the test writes and reads on the master side.
    settings::write("Ports", "Com2", QString::fromLocal8Bit(ptsname(master)));

    SystemSerialLine line;
    QString problem;
    ASSERT_TRUE(line.open(2, QString(), &problem)) << problem.toStdString();
    EXPECT_TRUE(line.isOpen());

    ASSERT_EQ(write(master, "id\r", 3), 3);
    EXPECT_TRUE(serveEventsUntil([&] { return line.bytesAvailable() >= 3; }, 2000, &line));
    EXPECT_EQ(line.read(100), "id\r");

    ASSERT_TRUE(line.write("rc\r"));
    serveEventsFor(50);
    char buf[16] = {};
    EXPECT_EQ(read(master, buf, sizeof buf), 3);
    EXPECT_EQ(QByteArray(buf, 3), "rc\r");

    ASSERT_EQ(write(master, "stale", 5), 5);
    // Waiting until all five bytes have arrived means clearInput has real buffered data to drop.
    serveEventsUntil([&] { return line.bytesAvailable() >= 5; }, 2000, &line);
    line.clearInput();
    EXPECT_EQ(line.bytesAvailable(), 0);

    line.close();
    EXPECT_FALSE(line.isOpen());
    close(master);
}

TEST(SystemSerialLine, PortWithoutDeviceSaysWhy)
{
    TestFolder folder;
    settings::write("Ports", "Com7", folder.file("gone"));
    SystemSerialLine line;
    QString problem;
    EXPECT_FALSE(line.open(7, QString(), &problem));
    EXPECT_TRUE(problem.contains("Com7")) << problem.toStdString();
    EXPECT_FALSE(line.isOpen());
}
