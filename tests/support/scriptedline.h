#pragma once

// An in-memory serial line for link tests: it plays a scripted unit. When the
// computer has sent a command line (text + carriage return), the line answers
// with what the script holds for that command: the echo, reply bytes, pauses,
// silence or a failure of the device. The bytes arrive in one piece, in
// random chunks or one byte at a time, each piece in its own turn of the event
// loop, as a real line delivers them.

#include "serialline.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <random>

class ScriptedLine final : public platform::SerialLine {
    Q_OBJECT
public:
    enum class Delivery { Whole, Chunks, Bytes };

    // One step of an answer.
    struct Step {
        QByteArray bytes;
        int pauseMs = 0;  // before these bytes
        bool fail = false;  // the device fails after the bytes
    };
    static Step bytes(const QByteArray &b) { return {b, 0, false}; }
    static Step pause(int ms) { return {{}, ms, false}; }
    static Step fail() { return {{}, 0, true}; }

    explicit ScriptedLine(Delivery delivery = Delivery::Whole, unsigned seed = 1);

    // Port numbers that open (default: 1 to 9) and the one the unit listens
    // on (default: every port). A port that does not open gives `problem`.
    void setPorts(const QSet<int> &ports, const QString &problem = QStringLiteral("no such port"));
    void setUnitPort(int number) { m_unitPort = number; }

    // The answer to `command`: its echo (the command and a carriage return),
    // then the steps. Later calls for the same command replace the answer;
    // answers given with once() or onEach() still come first.
    ScriptedLine &on(const QByteArray &command, const QList<Step> &steps);
    // Answers the command with each list of steps in turn, each after its
    // echo, and with the last one every later time: a reply the line damages
    // once.
    ScriptedLine &onEach(const QByteArray &command, const QList<QList<Step>> &turns);
    // The answer without an echo of its own: the steps are all that is sent.
    ScriptedLine &onRaw(const QByteArray &command, const QList<Step> &steps);
    // An answer (with its echo) for the next time `command` comes only; such
    // answers are used up in the order given before the lasting one applies.
    ScriptedLine &once(const QByteArray &command, const QList<Step> &steps);
    // Bytes the unit sends unasked.
    void feed(const QList<Step> &steps);

    // How often `command` was received, and the commands received, also
    // while an exchange runs.
    qsizetype commandCount(const QString &command) const;
    QStringList commandsSoFar() const;

    // What the computer did; read once the exchange is over.
    QByteArray written;          // every byte, in order
    QList<qint64> writtenAtMs;   // when each byte was written
    QStringList commands;        // each command line received, without its carriage return
    QList<int> opened;           // port number of every successful open
    QList<int> openAttempts;     // port number of every open
    QString lineSettings;        // of the last open
    int clears = 0;

    bool open(int number, const QString &lineSettings, QString *problem) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    qint64 bytesAvailable() const override { return m_input.size(); }
    QByteArray read(qint64 maxBytes) override;
    bool write(const QByteArray &bytes) override;
    void clearInput() override;

protected:
    bool event(QEvent *event) override;

private:
    struct Piece {
        QByteArray bytes;
        int delayMs = 0;
        bool fail = false;
    };
    void play(const QList<Step> &steps);
    void scheduleNext();
    void deliver();

    Delivery m_delivery;
    std::mt19937 m_random;
    QSet<int> m_ports;
    QString m_problem;
    int m_unitPort = 0;
    int m_number = 0;
    bool m_open = false;
    // The script is changed, and the commands counted, by the test while an
    // exchange on the link's thread uses them.
    mutable QMutex m_scriptLock;
    QHash<QByteArray, QList<Step>> m_answers;
    QHash<QByteArray, QList<QList<Step>>> m_turns;  // answers still to come in turn
    QByteArray m_pendingCommand;
    QByteArray m_input;
    QList<Piece> m_pieces;
    QTimer m_timer;  // a child: it moves with the line to the link's thread
    QElapsedTimer m_clock;
};
