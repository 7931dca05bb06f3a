#pragma once

// Runs a unit model in real time for a line: feeds it what the computer
// sends, keeps its clock with the computer's, lets a running capture stream,
// and hands the unit's bytes on from the event loop, either at once in small
// chunks or at the pace of a 9600-baud line (about 1.04 ms a character).
// Pauses and hang-ups the model asks for happen here. Nothing is handed on
// from inside receive(): the bytes come later, as from a real line.

#include "unitmodel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>

namespace sim {

enum class Pacing { Fast, Baud9600 };

class UnitRunner : public QObject {
    Q_OBJECT
public:
    UnitRunner(UnitModel &model, Pacing pacing, QObject *parent = nullptr);

    void receive(const QByteArray &bytes);
    // Forgets what was not handed on yet.
    void discardOutput();
    // Brings the unit's clock up to the present.
    void catchUp();

signals:
    void send(const QByteArray &bytes);
    void hangUp();

private:
    void enqueue(Output &&output);
    void deliver();
    int tick() const;

    UnitModel &m_model;
    Pacing m_pacing;
    QElapsedTimer m_clock;
    qint64 m_advancedTo = 0;
    std::deque<Output::Piece> m_queue;
    qsizetype m_headSent = 0;        // bytes of the first piece already handed on
    qint64 m_quietUntil = 0;         // a pause runs until then
    qint64 m_paceStart = 0;          // the pace is counted from here...
    qint64 m_pacedSent = 0;          // ...with this many characters sent since
    QTimer m_deliveryTimer;
    QTimer m_captureTimer;
};

}  // namespace sim
