/*
 * Parses zozi-collect's command line against two static tables, one row per option and one per
 * command, and builds the help text from the same rows. fParseArguments reads the arguments once,
 * in this order: a help request, the command name, the command's kind when its row lists kinds,
 * then each option, checked against the command's required and optional lists. It returns an
 * Invocation that is Run, Help or Refuse with a problem. fHelpText formats the same rows as usage
 * and option lines, so a row added to a table shows up in both parsing and help.
 */
#include "arguments.h"

#include <algorithm>

namespace collect {

namespace {

const QString kProgram = QStringLiteral("zozi-collect");

bool isHelp(const QString &argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// Linear search by exact flag text. It returns nullptr for a flag no row has, which the parser
// turns into an unknown-option refusal; a joined argument is looked up by its part before the
// equals sign.
const OptionRow *optionOfFlag(const QString &flag)
{
    for (const OptionRow &row : optionTable())
        if (flag == QLatin1String(row.flag)) return &row;
    return nullptr;
}

const CommandRow *commandOfName(const QString &name)
{
    for (const CommandRow &row : commandTable())
        if (name == QLatin1String(row.name)) return &row;
    return nullptr;
}

// True when the option is in either of the command's lists. An option the option table knows but
// the command does not list is refused, e.g. --db for report.
bool takes(const CommandRow &command, Option option)
{
    return std::ranges::count(command.required, option) + std::ranges::count(command.optional, option) > 0;
}

// Invocation's action defaults to Refuse, so only the problem needs setting.
Invocation refuse(const QString &problem)
{
    Invocation invocation;
    invocation.problem = problem;
    return invocation;
}

// With no command this is the program's help; fHelpText takes the same optional.
Invocation help(std::optional<Command> command)
{
    Invocation invocation;
    invocation.action = Invocation::Action::Help;
    invocation.command = command;
    return invocation;
}

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// For report this gives "minmax | blinks | tabular | xlsx", in the row's order.
QString kindsText(const CommandRow &command)
{
    QStringList kinds;
    for (const char *kind : command.kinds) kinds << QLatin1String(kind);
    return kinds.join(QStringLiteral(" | "));
}

// "--data DIR", "--capture"
QString optionText(const OptionRow &row)
{
    return row.valueName ? QStringLiteral("%1 %2").arg(row.flag, row.valueName) : QString::fromLatin1(row.flag);
}

// For download: "zozi-collect download --location TEXT [--port NAME]... [--device PATH]
// [--capture] [--data DIR]". A kind list goes in parentheses right after the name, required
// options stand bare, optional ones go in brackets, and a repeatable one gets "...".
QString usageLine(const CommandRow &command)
{
    QString line = kProgram + QLatin1Char(' ') + QLatin1String(command.name);
    if (!command.kinds.empty()) line += QStringLiteral(" (%1)").arg(kindsText(command));
    for (Option o : command.required) line += QLatin1Char(' ') + optionText(rowOf(o));
    for (Option o : command.optional)
        line += QStringLiteral(" [%1]%2").arg(optionText(rowOf(o)), rowOf(o).repeatable ? QStringLiteral("...") : QString());
    return line;
}

QString optionLine(const QString &flags, const QString &help)
{
    // A negative field width left-aligns: "--data DIR" (10 characters) gets six spaces to reach
    // 16, then one more before the help. A longer flag text is not cut; it pushes the help right.
    return QStringLiteral("  %1 ").arg(flags, -16) + help;
}

QString optionLine(const OptionRow &row)
{
    return optionLine(optionText(row), QString::fromLatin1(row.help));
}

}  // namespace

const std::vector<OptionRow> &optionTable()
{
    // Built on first call and kept. Each Option value has exactly one row here, which rowOf
    // depends on, and the order is the order of the program's help.
    static const std::vector<OptionRow> table{
        {Option::Data, "--data", "DIR", "the data folder; without it, the one the shared settings name"},
        {Option::Entry, "--entry", "TEXT", "a download as zozi-collect list shows it"},
        {Option::Database, "--db", "CONNINFO", "the PostgreSQL database: a libpq connection string or URI"},
        {Option::Start, "--start", "MM/DD/YY", "the first day, one of the download's days; without it, its first"},
        {Option::Days, "--days", "N", "how many days from the first (1 to 371); without it, 1"},
        {Option::Format, "--format", "FILE", "the chart format; without it, the one the chart program uses"},
        {Option::Out, "--out", "FILE", "where the report goes; without it, where the chart program puts it"},
        {Option::Port, "--port", "NAME",
         "the unit's line as the main program names it, Com1 to Com9; repeated, one line after another", true},
        {Option::Device, "--device", "PATH", "the unit's line as a device, /dev/ttyUSB0"},
        {Option::Location, "--location", "TEXT", "where the unit records, as the download window takes it"},
        {Option::Capture, "--capture", nullptr, "the unit's harmonic capture too, after its memory"},
    };
    return table;
}

const std::vector<CommandRow> &commandTable()
{
    // Built on first call and kept. A row's required options must be given, its optional ones may
    // be, and its kinds, when listed, are the only words accepted right after its name.
    static const std::vector<CommandRow> table{
        {Command::List, "list", "Lists the units, their downloads and the downloads' days, one per line.",
         {}, {Option::Data}, {}},
        {Command::Export, "export",
         "Writes a download's samples, interruptions and min/max into PostgreSQL.",
         {Option::Entry, Option::Database}, {Option::Data}, {}},
        {Command::Report, "report",
         "Writes the chart program's min/max, interruption or tabular report, or its workbook, of a download.",
         {Option::Entry}, {Option::Start, Option::Days, Option::Format, Option::Out, Option::Data},
         {"minmax", "blinks", "tabular", "xlsx"}},
        {Command::Download, "download",
         "Downloads the memory of the unit on each line given (--port, or --device) into its unit folder, one line "
         "after another, and prints a line for each.",
         {Option::Location}, {Option::Port, Option::Device, Option::Capture, Option::Data}, {}},
    };
    return table;
}

const OptionRow &rowOf(Option option)
{
    // Precondition: the option has a row in optionTable, since find's result is dereferenced
    // without a check; the same holds for commands below.
    return *std::ranges::find(optionTable(), option, &OptionRow::option);
}

const CommandRow &rowOf(Command command)
{
    return *std::ranges::find(commandTable(), command, &CommandRow::command);
}

Invocation fParseArguments(const QStringList &arguments)
{
    // An empty list is a refusal, not the program's help.
    if (arguments.isEmpty()) return refuse(QStringLiteral("no command given"));
    if (isHelp(arguments[0])) {
        // Only "--help" or "--help COMMAND" is accepted: "--help report" gives report's help,
        // while "--help nope" and "--help report minmax" are refused.
        if (arguments.size() == 1) return help(std::nullopt);
        const CommandRow *command = commandOfName(arguments[1]);
        if (arguments.size() == 2 && command) return help(command->command);
        return refuse(QStringLiteral("--help takes at most the name of a command"));
    }
    // Options cannot come before the command; the first argument that is not a help flag must name
    // one.
    const CommandRow *command = commandOfName(arguments[0]);
    if (!command) return refuse(QStringLiteral("unknown command %1").arg(quoted(arguments[0])));

    Invocation invocation;
    invocation.action = Invocation::Action::Run;
    invocation.command = command->command;
    qsizetype first = 1;
    // For a command with kinds, the next word must be one of them or a help flag. Help is checked
    // first: "report --help" gives report's help, while "report --entry X" is refused as needing a
    // kind.
    if (!command->kinds.empty()) {
        if (arguments.size() > 1 && isHelp(arguments[1])) return help(command->command);
        const bool known = arguments.size() > 1 && std::ranges::count_if(command->kinds, [&](const char *kind) {
                                                       return arguments[1] == QLatin1String(kind);
                                                   }) > 0;
        if (!known) return refuse(QStringLiteral("%1 needs one of %2 first").arg(command->name, kindsText(*command)));
        invocation.kind = arguments[1];
        first = 2;
    }
    // Each pass takes one option and, for a valued option not joined with "=", also the argument
    // after it, so i can advance by two.
    for (qsizetype i = first; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Where an option may stand: an option's value may be "-h" too.
        if (isHelp(argument)) return help(command->command);
        // Only an argument that starts with "--" and has "=" somewhere is split: "--days=3" gives
        // flag "--days" and value "3". "-x=1" stays whole and is refused as an unknown option.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const bool joined = argument.startsWith(QLatin1String("--")) && equals > 0;
        const QString flag = joined ? argument.left(equals) : argument;
        const OptionRow *option = optionOfFlag(flag);
        if (!option) {
            // An unmatched argument starting with '-' is named by its flag part as an unknown
            // option; anything else is named whole as a stray argument.
            return refuse(argument.startsWith(QLatin1Char('-'))
                              ? QStringLiteral("unknown option %1").arg(quoted(flag))
                              : QStringLiteral("unexpected argument %1").arg(quoted(argument)));
        }
        if (!takes(*command, option->option))
            return refuse(QStringLiteral("%1 takes no %2 option").arg(command->name, option->flag));
        // A repeatable option may recur, but only with a new value, which is checked below.
        if (invocation.values.contains(option->option) && !option->repeatable)
            return refuse(QStringLiteral("%1 is given twice").arg(option->flag));
        // A switch records an empty value list, and callers test its presence in the map;
        // "--capture=yes" is refused.
        if (!option->valueName) {
            if (joined) return refuse(QStringLiteral("%1 takes no value").arg(option->flag));
            invocation.values.insert(option->option, {});
            continue;
        }
        QString value;
        if (joined) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        }
        // Covers a missing value, "--days=" and an empty argument alike, so values never holds an
        // empty string.
        if (value.isEmpty()) return refuse(QStringLiteral("%1 needs a %2").arg(option->flag, option->valueName));
        QStringList &values = invocation.values[option->option];
        // The same value twice is refused even for a repeatable option: "--port Com1 --port Com1"
        // fails, while "--port Com1 --port Com2" keeps both, in order.
        if (values.contains(value)) return refuse(QStringLiteral("%1 %2 is given twice").arg(option->flag, quoted(value)));
        values << value;
    }
    // Checked after every argument is read, in the row's order, so the first missing option is the
    // one named, e.g. "export needs --entry TEXT".
    for (Option o : command->required)
        if (!invocation.values.contains(o)) return refuse(QStringLiteral("%1 needs %2").arg(command->name, optionText(rowOf(o))));
    return invocation;
}

QStringList fHelpText(std::optional<Command> command)
{
    QStringList lines;
    if (command) {
        const CommandRow &row = rowOf(*command);
        // A command's help: usage, summary, then only that command's options, required before
        // optional.
        lines << QStringLiteral("Usage: ") + usageLine(row) << QString() << QString::fromLatin1(row.summary)
              << QString() << QStringLiteral("Options:");
        for (Option o : row.required) lines << optionLine(rowOf(o));
        for (Option o : row.optional) lines << optionLine(rowOf(o));
        lines << optionLine(QStringLiteral("-h, --help"), QStringLiteral("this text"));
    } else {
        // The program's help lists every command and every option in the table, whichever command
        // takes it.
        lines << QStringLiteral("Usage: %1 COMMAND [OPTIONS]").arg(kProgram) << QString()
              << QStringLiteral("Reads the downloads of the data folder for scripts and databases.") << QString()
              << QStringLiteral("Commands:");
        for (const CommandRow &row : commandTable())
            lines << QStringLiteral("  ") + usageLine(row) << QStringLiteral("      ") + QString::fromLatin1(row.summary);
        lines << QString() << QStringLiteral("Options:");
        for (const OptionRow &row : optionTable()) lines << optionLine(row);
        lines << optionLine(QStringLiteral("-h, --help"), QStringLiteral("this text; after a command, that command's help"));
    }
    // The exit-status paragraph ends both kinds of help.
    lines << QString()
          << QStringLiteral("Exit status: 0 complete; 1 finished with something missing (the output says what")
          << QStringLiteral("was kept); 2 bad arguments; 3 no unit answered; 4 a lock, a file or the database")
          << QStringLiteral("could not be taken")
          << QStringLiteral("or written. Messages go to standard error, one line each. See zozi-collect(1).");
    return lines;
}

}  // namespace collect
