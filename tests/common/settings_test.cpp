/*
 * Checks the shared settings store and the port table built on it: values written under the Data
 * and Ports groups land as bracketed sections with key=value lines in one file. A port number
 * resolves first through the table and then through the machine's own serial devices. Failures to
 * open a port give messages that name the port, the cause and the group needed, and a store that
 * cannot be parsed reports itself as not readable.
 */
#include "porttable.h"
#include "settingsstore.h"
#include "testfolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(SettingsStore, SharedFileWithDataAndPortsGroups)
{
    TestFolder folder;
    // A key that has not been written yet gives back the default passed in.
    EXPECT_EQ(settings::read("Data", "Utility", "Enter Company Name"), "Enter Company Name");
    settings::write("Data", "Utility", "North Grid");
    settings::write("Data", "Path", "/srv/data/");
    settings::write("Ports", "Com3", "/dev/pts/7");
    EXPECT_EQ(settings::read("Data", "Utility"), "North Grid");

    QFile file(folder.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << folder.settingsFile().toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("[Data]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Utility=North Grid"));
    EXPECT_TRUE(text.contains("[Ports]"));
    EXPECT_TRUE(text.contains("Com3=/dev/pts/7"));
}

TEST(PortTable, NumbersResolveThroughTheTableThenTheMachinesPorts)
{
    TestFolder folder;
    settings::write("Ports", "Com3", "/dev/pts/7");
    EXPECT_EQ(platform::portDevice(3), "/dev/pts/7");

    const QStringList machine = platform::serialDevices();
    // A number with no table entry falls back to the machine's device list, counted from 1, and a
    // number past the end of that list gives an empty name.
    for (int n : {1, 2, 9}) EXPECT_EQ(platform::portDevice(n), n <= machine.size() ? machine[n - 1] : QString()) << n;
    EXPECT_EQ(platform::portDevice(0), QString());
    EXPECT_EQ(platform::portDevice(10), QString());
    for (const QString &device : machine) {
        // USB adapters come before built-in ports.
        if (!device.contains("ttyUSB") && !device.contains("ttyACM")) {
            // Once the first built-in port is found, no USB or ACM adapter may appear after it in
            // the list.
            for (qsizetype i = machine.indexOf(device); i < machine.size(); ++i)
                EXPECT_FALSE(machine[i].contains("ttyUSB") || machine[i].contains("ttyACM"));
            break;
        }
    }
}

TEST(PortTable, OpenProblemsSayWhyAndWhatToDo)
{
    TestFolder folder;
    settings::write("Ports", "Com4", folder.file("no-such-device"));
    QSerialPort port;
    port.setPortName(platform::portDevice(4));
    ASSERT_FALSE(port.open(QIODevice::ReadWrite));
    const QString message = platform::portOpenProblem(4, platform::portDevice(4), port.error());
    EXPECT_TRUE(message.contains("Com4")) << message.toStdString();
    EXPECT_TRUE(message.contains("does not exist")) << message.toStdString();

    // With no device assigned, the message says so instead of naming an error.
    EXPECT_TRUE(platform::portOpenProblem(5, QString(), QSerialPort::NoError).contains("No serial device is assigned to Com5"));
}

TEST(PortTable, GroupProblemNamesTheGroupAndTheCommand)
{
    const QString message = platform::groupAccessProblem("Com1", "/dev/ttyUSB0", "dialout", "alice");
    EXPECT_TRUE(message.contains("\"dialout\"")) << message.toStdString();
    EXPECT_TRUE(message.contains("sudo adduser alice dialout")) << message.toStdString();
    EXPECT_TRUE(platform::groupAccessProblem("Com1", "/dev/ttyUSB0", "dialout", "").contains("sudo adduser $USER dialout"));
}

TEST(PortTable, PermissionProblemNamesTheGroup)
{
    TestFolder folder;
    const QString device = folder.file("ttyUSB0");
    QFile f(device);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(QFile::ReadOwner);
    // A process that may write a read-only file, such as one with administrator rights, cannot
    // show the permission failure, so the test is skipped.
    if (QFileInfo(device).isWritable()) GTEST_SKIP() << "running with rights that ignore file permissions";
    const QString message = platform::portOpenProblem(2, device, QSerialPort::PermissionError);
    EXPECT_TRUE(message.contains("You may not open Com2")) << message.toStdString();
    EXPECT_TRUE(message.contains(QFileInfo(device).group())) << message.toStdString();
}

TEST(SettingsStore, UnparsableStoreIsNotReadable)
{
    TestFolder folder;
    EXPECT_TRUE(settings::readable());  // no file yet: every key has its default
    settings::write("Data", "Path", "/srv/data/");
    EXPECT_TRUE(settings::readable());
    QFile file(folder.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The missing closing bracket makes the group header unparsable.
    file.write("[Data\nPath=/srv/data/\n");
    file.close();
    EXPECT_FALSE(settings::readable());
}
