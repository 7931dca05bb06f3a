#pragma once

// zozi-collect's command line: a command, then its options, each "--name
// VALUE" or "--name=VALUE", or a switch "--name" alone; an option the table
// calls repeatable may be given more than once. The command table says which options each
// command takes and which it needs, and for a command that has kinds (report
// minmax) which kinds come right after its name; commands are added as rows.

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace collect {

enum class Command { List, Export, Report, Download };
enum class Option { Data, Entry, Database, Start, Days, Format, Out, Port, Device, Location, Capture };

struct OptionRow {
    Option option;
    const char *flag;       // "--data"
    const char *valueName;  // "DIR"; nullptr: a switch, which takes no value
    const char *help;
    bool repeatable = false;  // each value is kept, in the order given
};

struct CommandRow {
    Command command;
    const char *name;
    const char *summary;
    std::vector<Option> required;
    std::vector<Option> optional;
    // When not empty, one of these must follow the command's name.
    std::vector<const char *> kinds;
};

const std::vector<OptionRow> &optionTable();
const std::vector<CommandRow> &commandTable();
const OptionRow &rowOf(Option option);
const CommandRow &rowOf(Command command);

struct Invocation {
    enum class Action { Run, Help, Refuse };
    Action action = Action::Refuse;
    // Run: the command to run; Help: the command asked about, or none for
    // the program's help.
    std::optional<Command> command;
    QString kind;                  // Run: the command's kind, for a command that has kinds
    // Run: every option given with its values, none empty; a switch has none.
    QMap<Option, QStringList> values;
    QString problem;               // Refuse: what is wrong, for the user
};

// `arguments` without the program's name.
Invocation fParseArguments(const QStringList &arguments);

// The help text of the program (no command) or of one command.
QStringList fHelpText(std::optional<Command> command);

}  // namespace collect
