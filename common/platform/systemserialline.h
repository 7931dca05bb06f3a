#pragma once

// The serial line on a real device: port numbers resolve through the port
// table, and the line runs at 9600 baud, 8-N-1, no handshaking, unless the
// line settings say otherwise.

#include "serialline.h"

#include <QSerialPort>

namespace platform {

class SystemSerialLine final : public SerialLine {
    Q_OBJECT
public:
    explicit SystemSerialLine(QObject *parent = nullptr);

    bool open(int number, const QString &lineSettings, QString *problem) override;
    // The line on `device` itself, not through the port table.
    bool openDevice(const QString &device, const QString &lineSettings, QString *problem);
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    qint64 bytesAvailable() const override { return m_port.bytesAvailable(); }
    QByteArray read(qint64 maxBytes) override { return m_port.read(maxBytes); }
    bool write(const QByteArray &bytes) override;
    void clearInput() override;

    QString deviceName() const { return m_port.portName(); }

private:
    enum class Opening { Open, BadSettings, Refused };
    Opening openOn(const QString &device, const QString &lineSettings);

    QSerialPort m_port;
};

// "9600,n,8,1" into the port's speed and framing; false when it cannot be read.
bool applyLineSettings(QSerialPort &port, const QString &lineSettings);

}  // namespace platform
