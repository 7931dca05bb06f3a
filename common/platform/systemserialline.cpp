/*
 * Opens a QSerialPort either by port number, through the port table, or by device path. The parsed
 * line settings are applied before the device is touched, and an Opening result is turned into the
 * sentence the caller asked for. The port's readyRead is passed on as the line's readyRead, and
 * loss of the device while open is passed on as failed.
 */
#include "systemserialline.h"

#include "porttable.h"

#include <QStringList>

namespace platform {

namespace {
// Caps how many received bytes the port buffers.
constexpr qint64 kReceiveBufferBytes = 8192;

QString badSettingsProblem(const QString &lineSettings)
{
    return QStringLiteral("The line settings \"%1\" cannot be used.").arg(lineSettings);
}
}  // namespace

bool applyLineSettings(QSerialPort &port, const QString &lineSettings)
{
    // A field left off takes its default. For example, "19200,e" gives 19200 baud, even parity, 8
    // data bits and 1 stop bit.
    const QStringList fields = lineSettings.split(QLatin1Char(','));
    bool ok = true;
    const int baud = fields.value(0).isEmpty() ? 9600 : fields[0].trimmed().toInt(&ok);
    // Text that is not a number, zero and negative speeds are all refused.
    if (!ok || baud <= 0) return false;
    const QString parity = fields.value(1, QStringLiteral("n")).trimmed().toLower();
    const int dataBits = fields.value(2).isEmpty() ? 8 : fields[2].trimmed().toInt(&ok);
    // QSerialPort's DataBits values run from 5 to 8, so the cast below stays in range.
    if (!ok || dataBits < 5 || dataBits > 8) return false;
    const QString stopBits = fields.value(3, QStringLiteral("1")).trimmed();

    port.setBaudRate(baud);
    port.setDataBits(static_cast<QSerialPort::DataBits>(dataBits));
    if (parity == QLatin1String("n"))
        port.setParity(QSerialPort::NoParity);
    else if (parity == QLatin1String("e"))
        port.setParity(QSerialPort::EvenParity);
    else if (parity == QLatin1String("o"))
        port.setParity(QSerialPort::OddParity);
    else
        return false;
    if (stopBits == QLatin1String("1"))
        port.setStopBits(QSerialPort::OneStop);
    else if (stopBits == QLatin1String("2"))
        port.setStopBits(QSerialPort::TwoStop);
    else
        return false;
    port.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

SystemSerialLine::SystemSerialLine(QObject *parent) : SerialLine(parent), m_port(this)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLine::readyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Losing the device shows up as a read error as well as a resource error.
        if (m_port.isOpen() && (error == QSerialPort::ResourceError || error == QSerialPort::ReadError))
            emit failed();
    });
}

bool SystemSerialLine::open(int number, const QString &lineSettings, QString *problem)
{
    // Closing first lets the same object switch to another port.
    close();
    const QString device = portDevice(number);
    if (device.isEmpty()) {
        // With an empty device, portOpenProblem returns the "no device assigned" sentence.
        if (problem) *problem = portOpenProblem(number, device, QSerialPort::DeviceNotFoundError);
        return false;
    }
    const Opening opening = openOn(device, lineSettings);
    // The port's own error picks the sentence: permissions, missing device or a general refusal.
    if (opening == Opening::Refused && problem) *problem = portOpenProblem(number, device, m_port.error());
    if (opening == Opening::BadSettings && problem) *problem = badSettingsProblem(lineSettings);
    return opening == Opening::Open;
}

bool SystemSerialLine::openDevice(const QString &device, const QString &lineSettings, QString *problem)
{
    close();
    const Opening opening = openOn(device, lineSettings);
    if (opening == Opening::Refused && problem)
        *problem = QStringLiteral("%1 cannot be opened: %2").arg(device, m_port.errorString());
    if (opening == Opening::BadSettings && problem) *problem = badSettingsProblem(lineSettings);
    return opening == Opening::Open;
}

SystemSerialLine::Opening SystemSerialLine::openOn(const QString &device, const QString &lineSettings)
{
    m_port.setPortName(device);
    // Bad settings are found before opening, so the device is never opened with them.
    if (!applyLineSettings(m_port, lineSettings)) return Opening::BadSettings;
    m_port.setReadBufferSize(kReceiveBufferBytes);
    if (!m_port.open(QIODevice::ReadWrite)) return Opening::Refused;
    // RTS and DTR are raised only once the port is open.
    m_port.setRequestToSend(true);
    m_port.setDataTerminalReady(true);
    return Opening::Open;
}

void SystemSerialLine::close()
{
    if (m_port.isOpen()) m_port.close();
}

bool SystemSerialLine::write(const QByteArray &bytes)
{
    // True only when the port accepted every byte.
    return m_port.write(bytes) == bytes.size();
}

void SystemSerialLine::clearInput()
{
    // clear drops what the driver holds; readAll then discards whatever is still in the port's
    // buffer.
    m_port.clear(QSerialPort::Input);
    m_port.readAll();
}

}  // namespace platform
