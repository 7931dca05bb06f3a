/*
 * Connects the in-memory unit to the serial-line interface. A write goes to the runner, which
 * later hands the unit's answer back through its send signal into arrive, where it is buffered in
 * m_input and announced with readyRead. A hang-up from the runner goes to lose, which closes the
 * line and emits failed. Closing drops both buffered input and any answer the runner still holds.
 */
#include "simulatedline.h"

#include "porttable.h"

#include <QDateTime>

namespace sim {

SimulatedLine::SimulatedLine(QObject *parent)
    : SimulatedLine(defaultSettings(1, unitTime(QDateTime::currentDateTime())), Pacing::Fast, parent)
{
}

SimulatedLine::SimulatedLine(UnitSettings settings, Pacing pacing, QObject *parent)
    : platform::SerialLine(parent), m_model(std::move(settings)), m_runner(m_model, pacing, this)
{
    connect(&m_runner, &UnitRunner::send, this, &SimulatedLine::arrive);
    connect(&m_runner, &UnitRunner::hangUp, this, &SimulatedLine::lose);
}

bool SimulatedLine::open(int number, const QString &, QString *problem)
{
    // Closing first means a reopen, even on another port, starts with empty input and no pending
    // answer from before.
    close();
    if (!m_ports.contains(number)) {
        if (problem) *problem = platform::portOpenProblem(number, QString(), QSerialPort::DeviceNotFoundError);
        return false;
    }
    m_open = true;
    m_port = number;
    return true;
}

void SimulatedLine::close()
{
    m_open = false;
    m_input.clear();
    m_runner.discardOutput();
}

QByteArray SimulatedLine::read(qint64 maxBytes)
{
    const QByteArray bytes = m_input.left(maxBytes);
    m_input.remove(0, bytes.size());
    return bytes;
}

bool SimulatedLine::write(const QByteArray &bytes)
{
    if (!m_open) return false;
    m_runner.receive(bytes);
    return true;
}

void SimulatedLine::arrive(const QByteArray &bytes)
{
    // Answers that reach a closed line are dropped.
    if (!m_open) return;
    m_input += bytes;
    emit readyRead();
}

void SimulatedLine::lose()
{
    if (!m_open) return;
    m_open = false;
    m_input.clear();
    emit failed();
}

}  // namespace sim
