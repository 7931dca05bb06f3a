#pragma once

// Where the unitsim program meets the computer: a new pseudo-terminal whose
// other side the computer opens like a serial device, or a real serial
// device (a null-modem cable to another machine).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

namespace sim {

class Endpoint : public QObject {
    Q_OBJECT
public:
    // The device the computer opens.
    virtual QString path() const = 0;
    virtual void write(const QByteArray &bytes) = 0;
    virtual void close() = 0;
    // Closes once the other side has what was written (at most a second
    // later), as a cable pulled just after the last character went out.
    virtual void hangUp() = 0;

signals:
    void received(const QByteArray &bytes);
    // The device went away.
    void lost();
    void hungUp();
};

std::unique_ptr<Endpoint> openPseudoTerminal(QString *error);
std::unique_ptr<Endpoint> openSerialDevice(const QString &path, QString *error);

}  // namespace sim
