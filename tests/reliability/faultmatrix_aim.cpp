/*
 * Picks where a fault lands in a stage's operation and sets it on the simulated line.
 * stageCommands finds the commands whose first word is one of the stage's codes. aimAt uses the
 * seed to choose one of those commands and, for faults on characters, a spacing no longer than
 * that command's echo and answer. describe writes the aim as text for a failure message.
 * FaultAimer writes the aim into the line's faults; the character faults are switched on and off
 * by follow as each command is counted.
 */
#include "faultmatrix.h"

#include "link/ComHandler.h"

#include <QHash>
#include <random>

namespace faultmatrix {

namespace {

const char *faultName(Fault f)
{
    switch (f) {
    case Fault::Drop: return "drop";
    case Fault::Duplicate: return "duplicate";
    case Fault::Noise: return "noise";
    case Fault::Silence: return "silence";
    case Fault::WrongEcho: return "wrong echo";
    case Fault::LongLine: return "long line";
    case Fault::Pause: return "pause";
    case Fault::Disconnect: return "disconnect";
    }
    return "?";
}

// Only these faults take a spacing and are armed just while one answer is sent.
bool onCharacters(Fault f)
{
    return f == Fault::Drop || f == Fault::Duplicate || f == Fault::Noise;
}

// The bytes the unit sends for the command at `index` (its echo and answer),
// from a unit that received the operation's commands before it.
int answerLength(const QStringList &commands, int index)
{
    // Replays the earlier commands so the model answers the aimed one from the same state.
    sim::UnitModel model(unitSettings());
    for (int i = 0; i < index; ++i) model.receive(commands[i].toLatin1() + '\r');
    return int(model.receive(commands[index].toLatin1() + '\r').bytes().size());
}

}  // namespace

QList<int> stageCommands(const Stage &stage, const QStringList &commands)
{
    QList<int> found;
    for (int i = 0; i < commands.size(); ++i)
        if (stage.codes.contains(commands[i].section(QLatin1Char(' '), 0, 0))) found << i;
    return found;
}

Aim aimAt(Fault fault, int seed, const Stage &stage, const QStringList &commands, const QList<int> &targets)
{
    // Depends only on the seed, fault and stage, so a failing aim can be repeated. `targets` must
    // not be empty.
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u + static_cast<unsigned>(fault) * 131u +
                     qHash(QLatin1String(stage.name)));
    Aim aim{fault, seed, targets[int(rng() % unsigned(targets.size()))], {}};
    aim.command = commands[aim.index];
    // Yields 1 to the answer's length, so at least one character of the answer is hit.
    if (onCharacters(fault)) aim.every = 1 + int(rng() % unsigned(answerLength(commands, aim.index)));
    // Half the seeds pause for less than the reply time-out, half for more.
    const int timeoutMs = int(ComHandler::linkTiming.replySeconds * 1000);
    if (fault == Fault::Pause) aim.pauseMs = rng() % 2 ? timeoutMs / 2 : timeoutMs * 2;
    return aim;
}

QString describe(const Aim &aim)
{
    QString text = QString::fromLatin1(faultName(aim.fault));
    if (aim.every > 0) text += QStringLiteral(" every %1th character").arg(aim.every);
    if (aim.pauseMs > 0) text += QStringLiteral(" of %1 ms").arg(aim.pauseMs);
    return text + QStringLiteral(" at command %1 (\"%2\"), seed %3").arg(aim.index + 1).arg(aim.command).arg(aim.seed);
}

FaultAimer::FaultAimer(sim::SimulatedLine &line, const Aim &aim, int first)
    : m_line(line), m_aim(aim), m_target(first + aim.index + 1)
{
    sim::Faults &f = line.faults();
    switch (aim.fault) {
    case Fault::Silence: f.silentAfter = m_target - 1; break;
    case Fault::WrongEcho: f.wrongEchoOn = m_target; break;
    case Fault::LongLine: f.longLine = true; break;
    case Fault::Pause:
        f.pauseOn = m_target;
        f.pauseMs = aim.pauseMs;
        break;
    case Fault::Disconnect: f.disconnectOn = m_target; break;
    case Fault::Drop:
    case Fault::Duplicate:
    case Fault::Noise:
        // The unit answers as the command's carriage return arrives, so the
        // state is followed at every delivery, before the computer goes on.
        connect(&line, &platform::SerialLine::readyRead, this, &FaultAimer::follow, Qt::DirectConnection);
        // The aimed command may come first, with the count already at `m_target - 1`.
        follow();
        break;
    }
}

void FaultAimer::follow()
{
    const int received = int(m_line.commands().size());
    sim::Faults &f = m_line.faults();
    // Armed only while the command before the target has been answered; once the target arrives
    // the fault is cleared.
    const bool arm = received == m_target - 1;
    if (arm == m_armed) return;
    m_armed = arm;
    const int every = arm ? m_aim.every : 0;
    // Only the aimed fault's field gets the spacing; the other two stay at 0.
    f.dropEvery = m_aim.fault == Fault::Drop ? every : 0;
    f.duplicateEvery = m_aim.fault == Fault::Duplicate ? every : 0;
    f.noiseEvery = m_aim.fault == Fault::Noise ? every : 0;
}

}  // namespace faultmatrix
