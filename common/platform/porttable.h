#pragma once

// Numbered serial ports. Port "Com" + n (1 to 9) is the device path stored
// under key "Com" + n of the settings section "Ports"; a number without a key
// falls back to the machine's serial ports in a stable order: USB adapters
// (ttyUSB, ttyACM) first, then built-in ports, each sorted by name. Any number
// may name any device, a pseudo-terminal included.

#include <QSerialPort>
#include <QString>
#include <QStringList>

namespace platform {

// The machine's serial devices in fallback order.
QStringList serialDevices();

// The device of port n, or empty when n names none.
QString portDevice(int number);

// A sentence telling the user why `device` could not be opened as port n,
// with what to do when the answer is known (permissions, missing device).
QString portOpenProblem(int number, const QString &device, QSerialPort::SerialPortError error);

// The sentence for a device the user may not open: it names the group that
// owns it and the command that adds the user to that group.
QString groupAccessProblem(const QString &port, const QString &device, const QString &group, const QString &user);

}  // namespace platform
