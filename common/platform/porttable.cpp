/*
 * Maps port numbers 1 to 9 to device paths, from the settings or else from the machine's serial
 * ports in a fixed order. It also words the sentences that tell the user why a port could not be
 * opened.
 */
#include "porttable.h"

#include "settingsstore.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace platform {

namespace {

bool isUsbAdapter(const QString &name)
{
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
}

}  // namespace

QStringList serialDevices()
{
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    // USB adapters come first, then shorter names, then alphabetical order, so numbers sort as
    // numbers. For example, ttyS0, ttyUSB10, ttyUSB2 and ttyACM0 become ttyACM0, ttyUSB2,
    // ttyUSB10, ttyS0.
    std::stable_sort(ports.begin(), ports.end(), [](const QSerialPortInfo &a, const QSerialPortInfo &b) {
        bool usbA = isUsbAdapter(a.portName());
        bool usbB = isUsbAdapter(b.portName());
        if (usbA != usbB) return usbA;
        if (a.portName().size() != b.portName().size()) return a.portName().size() < b.portName().size();
        return a.portName() < b.portName();
    });
    QStringList devices;
    // The list holds the full system location of each port, not the short name it was sorted on.
    for (const QSerialPortInfo &port : ports) devices << port.systemLocation();
    return devices;
}

QString portDevice(int number)
{
    // Numbers outside 1 to 9 return empty without reading the settings.
    if (number < 1 || number > 9) return {};
    const QString configured =
        settings::read(QString::fromLatin1(settings::kPortsSection), QStringLiteral("Com%1").arg(number));
    // A configured value wins even when that device is absent; only an empty or missing key falls
    // back to the list.
    if (!configured.isEmpty()) return configured;
    const QStringList devices = serialDevices();
    // Port n is the nth device in fallback order; port 3 on a machine with two devices gets an
    // empty string.
    return number <= devices.size() ? devices[number - 1] : QString();
}

QString groupAccessProblem(const QString &port, const QString &device, const QString &group, const QString &user)
{
    return QStringLiteral("You may not open %1 (%2): it belongs to the group \"%3\". Ask your administrator "
                          "to add your user to that group (sudo adduser %4 %3), then log in again.")
        .arg(port, device, group, user.isEmpty() ? QStringLiteral("$USER") : user);
}

QString portOpenProblem(int number, const QString &device, QSerialPort::SerialPortError error)
{
    const QString port = QStringLiteral("Com%1").arg(number);
    // An empty device gets this sentence whatever the error is.
    if (device.isEmpty())
        return QStringLiteral("No serial device is assigned to %1. Connect the unit's cable or set the port in the "
                              "[Ports] section of the settings.")
            .arg(port);
    switch (error) {
    case QSerialPort::PermissionError: {
        QFileInfo info(device);
        // Only an existing device this user cannot write to points to group membership. A
        // permission error on a writable device is told as another program holding it.
        if (info.exists() && !info.isWritable()) {
            return groupAccessProblem(port, device, info.group(), QString::fromLocal8Bit(qgetenv("USER")));
        }
        return QStringLiteral("%1 (%2) is in use by another program.").arg(port, device);
    }
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("%1 (%2) does not exist. Check that the unit's cable is plugged in.").arg(port, device);
    default:
        return QStringLiteral("%1 (%2) cannot be opened.").arg(port, device);
    }
}

}  // namespace platform
