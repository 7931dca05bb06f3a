#pragma once

// A serial line with a simulated unit on it, in memory, for tests of the
// link and of the windows. It opens only on the port numbers it answers on
// (so a search over Com1 to Com9 finds it there), feeds what is written to
// the unit and delivers the unit's answer from the event loop with
// readyRead, fast or at 9600 baud. The unit's faults, the commands it
// received and what it holds are all reachable from here.

#include "serialline.h"
#include "unitrunner.h"

#include <QList>

namespace sim {

class SimulatedLine final : public platform::SerialLine {
    Q_OBJECT
public:
    // A unit of seed 1 whose clock reads the computer's time.
    explicit SimulatedLine(QObject *parent = nullptr);
    explicit SimulatedLine(UnitSettings settings, Pacing pacing = Pacing::Fast, QObject *parent = nullptr);

    // The port numbers the unit answers on; port 1 unless told otherwise.
    void answerOn(const QList<int> &ports) { m_ports = ports; }

    UnitModel &unit() { return m_model; }
    Faults &faults() { return m_model.faults(); }
    const QStringList &commands() const { return m_model.commands(); }
    int commandCount(const QString &code) const { return m_model.commandCount(code); }
    // The port it is open on, 0 when closed.
    int port() const { return m_open ? m_port : 0; }

    bool open(int number, const QString &lineSettings, QString *problem) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    qint64 bytesAvailable() const override { return m_input.size(); }
    QByteArray read(qint64 maxBytes) override;
    bool write(const QByteArray &bytes) override;
    void clearInput() override { m_input.clear(); }

private:
    void arrive(const QByteArray &bytes);
    void lose();

    UnitModel m_model;
    UnitRunner m_runner;
    QList<int> m_ports = {1};
    bool m_open = false;
    int m_port = 0;
    QByteArray m_input;
};

}  // namespace sim
