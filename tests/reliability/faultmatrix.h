#pragma once

// The pieces of the serial fault matrix: the faults, how one is aimed at a
// command of a stage, and the stages themselves (each opens its window on
// the simulated unit and runs the user's operation once).

#include "folderbytes.h"
#include "link/link.h"
#include "simulatedline.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace faultmatrix {

enum class Fault { Drop, Duplicate, Noise, Silence, WrongEcho, LongLine, Pause, Disconnect };
inline constexpr Fault kFaults[] = {Fault::Drop,      Fault::Duplicate, Fault::Noise, Fault::Silence,
                                    Fault::WrongEcho, Fault::LongLine,  Fault::Pause, Fault::Disconnect};

// One operation of a stage, in its window, on the link it was opened on.
class Session {
public:
    virtual ~Session() = default;
    virtual void act() = 0;
    // The values the window shows afterwards, as one text; empty where they
    // move with the unit's clock.
    virtual QString shown() const = 0;
};

struct Stage {
    const char *name;
    QStringList codes;         // the commands of the operation a fault is aimed at
    bool keepsEarlierFiles;    // the operation replaces files an earlier one saved
    std::function<std::unique_ptr<Session>(ComHandler::Link &)> open;
    // The files as compared with the clean run's: what depends on the time of
    // day the operation ran is left out.
    std::function<FolderBytes(const FolderBytes &)> normalise = [](const FolderBytes &f) { return f; };
};

const std::vector<const char *> &stageNames();
const Stage &stageNamed(const char *name);

// The unit every run starts from; another service seed gives another unit
// of the same identity, whose files differ from this one's.
sim::UnitSettings unitSettings(quint64 serviceSeed = 7);
// The settings of the unit a user can change, one text each.
QStringList unitView(const sim::UnitSettings &unit);
// The window's values say that the operation failed.
bool failureShown(const QString &shown);
// How many seeds each fault gets: ZZ_FAULT_SEEDS, 1 unless set.
int seedCount();

// A fault aimed at one command of the operation.
struct Aim {
    Fault fault;
    int seed;
    int index;     // of the command among the operation's commands, from 0
    QString command;
    int every = 0;    // drop, duplicate, noise: every Nth character of that command's answer
    int pauseMs = 0;
};

// The operation's commands that belong to the stage, by index.
QList<int> stageCommands(const Stage &stage, const QStringList &commands);
// Where the seed puts the fault, from the clean run's commands.
Aim aimAt(Fault fault, int seed, const Stage &stage, const QStringList &commands, const QList<int> &targets);
QString describe(const Aim &aim);

// Sets the unit's faults so that they hit the aimed command. The faults on
// characters only hold while that command is answered: they are set once the
// command before it has been answered and cleared once it has been.
class FaultAimer : public QObject {
public:
    // `first`: the commands the unit had received before the operation began.
    FaultAimer(sim::SimulatedLine &line, const Aim &aim, int first);

private:
    void follow();

    sim::SimulatedLine &m_line;
    Aim m_aim;
    int m_target;  // the aimed command's number as the unit counts them
    bool m_armed = false;
};

}  // namespace faultmatrix
