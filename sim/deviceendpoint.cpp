/*
 * Serves a real serial device as the simulator's endpoint. open sets the port name and the line
 * settings, opens the port for reading and writing, raises RTS and DTR, and forwards every
 * arriving chunk as received. Resource and read errors are reported as lost. openSerialDevice
 * returns null, with the error text filled in, when the port cannot be opened.
 */
#include "endpoint.h"
#include "systemserialline.h"

#include <QSerialPort>

namespace sim {

namespace {

class DeviceEndpoint final : public Endpoint {
public:
    bool open(const QString &path, QString *error)
    {
        m_path = path;
        m_port.setPortName(path);
        platform::applyLineSettings(m_port, QString());
        if (!m_port.open(QIODevice::ReadWrite)) {
            *error = QStringLiteral("%1 cannot be opened: %2").arg(path, m_port.errorString());
            return false;
        }
        // RTS and DTR are raised only once the port has opened.
        m_port.setRequestToSend(true);
        m_port.setDataTerminalReady(true);
        connect(&m_port, &QSerialPort::readyRead, this, [this] { emit received(m_port.readAll()); });
        connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
            // Other serial errors are neither reported nor acted on here.
            if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError) emit lost();
        });
        return true;
    }

    QString path() const override { return m_path; }
    void write(const QByteArray &bytes) override { m_port.write(bytes); }
    void close() override { m_port.close(); }
    void hangUp() override
    {
        // Waits at most one second for pending output to drain, then closes and reports the
        // hang-up.
        m_port.waitForBytesWritten(1000);
        close();
        emit hungUp();
    }

private:
    QString m_path;
    QSerialPort m_port;
};

}  // namespace

std::unique_ptr<Endpoint> openSerialDevice(const QString &path, QString *error)
{
    auto endpoint = std::make_unique<DeviceEndpoint>();
    if (!endpoint->open(path, error)) return nullptr;
    return endpoint;
}

}  // namespace sim
