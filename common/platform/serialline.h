#pragma once

// The serial line to the unit as the link sees it: a numbered port that opens
// and closes, bytes waiting, read, write, discard the input. The real line is
// a serial device (SystemSerialLine); tests and the simulated unit plug in
// their own line behind the same interface.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace platform {

class SerialLine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens port "Com" + number with line settings such as "9600,n,8,1"
    // (empty: 9600 baud, 8 data bits, no parity, 1 stop bit), asserting RTS
    // and DTR. False with a sentence for the user in `problem` when it fails.
    virtual bool open(int number, const QString &lineSettings, QString *problem) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual qint64 bytesAvailable() const = 0;
    // Up to `maxBytes` of the waiting bytes, at once.
    virtual QByteArray read(qint64 maxBytes) = 0;
    virtual bool write(const QByteArray &bytes) = 0;
    virtual void clearInput() = 0;

signals:
    // Bytes arrived; a wait on the line wakes on it.
    void readyRead();
    // The device went away or failed while open.
    void failed();
};

}  // namespace platform
