// The command line: what each command takes and needs, help, and every way
// an argument list is refused (with a reason a user can act on).

#include "arguments.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace collect;

namespace {

using Action = Invocation::Action;

// One argument list and what parsing it must give. A null `problem` requires the parse to report
// no problem at all, Help included; a non-null one is matched as a substring.
struct Case {
    QStringList arguments;
    Action action;
    std::optional<Command> command;
    // Each option maps to every value given for it, in the order given; a switch such as --capture
    // maps to an empty list.
    QMap<Option, QStringList> values;
    // Since it is a substring, a prefix such as "report needs one of" is enough to check the start
    // of a longer reason.
    const char *problem;  // part of the reason, for a refusal
    // The report's kind word. It is compared only for a Run, so every non-report Run case expects
    // the empty default.
    const char *kind = "";
};

}  // namespace

// Each case is parsed on its own. The table pins down precedence: an unknown option refuses even
// when --help follows it, and help is recognised only where an option may stand, never inside an
// option's value.
TEST(CollectArguments, CommandsOptionsHelpAndRefusals)
{
    // Holds spaces, yet must come through as one value exactly as given.
    const QString entry = QStringLiteral("Plant 2 download on 03-07-2010");
    // Every Refuse case expects no command. Help expects the command it was asked about, or none
    // for bare --help. A repeated option is refused unless it is --port with a different value
    // each time.
    const Case cases[] = {
        {{"list"}, Action::Run, Command::List, {}, nullptr},
        {{"list", "--data", "/srv/data"}, Action::Run, Command::List, {{Option::Data, {"/srv/data"}}}, nullptr},
        {{"list", "--data=/srv/data"}, Action::Run, Command::List, {{Option::Data, {"/srv/data"}}}, nullptr},
        {{"export", "--entry", entry, "--db", "dbname=pq"},
         Action::Run, Command::Export, {{Option::Entry, {entry}}, {Option::Database, {"dbname=pq"}}}, nullptr},
        // A value may hold "=" and start with "-".
        {{"export", "--db=host=/run/pg port=5", "--entry", "-x", "--data", "d"},
         Action::Run, Command::Export,
         {{Option::Entry, {"-x"}}, {Option::Database, {"host=/run/pg port=5"}}, {Option::Data, {"d"}}}, nullptr},
        {{"--help"}, Action::Help, std::nullopt, {}, nullptr},
        {{"-h"}, Action::Help, std::nullopt, {}, nullptr},
        {{"--help", "export"}, Action::Help, Command::Export, {}, nullptr},
        {{"export", "--entry", "x", "-h"}, Action::Help, Command::Export, {}, nullptr},
        // Help is asked for where an option may stand, not in an option's value.
        {{"export", "--entry", "-h", "--db", "x"}, Action::Run, Command::Export,
         {{Option::Entry, {"-h"}}, {Option::Database, {"x"}}}, nullptr},
        {{"list", "--bogus", "--help"}, Action::Refuse, std::nullopt, {}, "unknown option \"--bogus\""},
        {{}, Action::Refuse, std::nullopt, {}, "no command given"},
        {{"lst"}, Action::Refuse, std::nullopt, {}, "unknown command \"lst\""},
        {{"--data", "d"}, Action::Refuse, std::nullopt, {}, "unknown command \"--data\""},
        {{"--help", "lst"}, Action::Refuse, std::nullopt, {}, "--help takes at most the name of a command"},
        {{"list", "--entry", "x"}, Action::Refuse, std::nullopt, {}, "list takes no --entry option"},
        {{"list", "--dta", "d"}, Action::Refuse, std::nullopt, {}, "unknown option \"--dta\""},
        {{"list", "d"}, Action::Refuse, std::nullopt, {}, "unexpected argument \"d\""},
        {{"list", "--data"}, Action::Refuse, std::nullopt, {}, "--data needs a DIR"},
        {{"list", "--data="}, Action::Refuse, std::nullopt, {}, "--data needs a DIR"},
        {{"list", "--data", ""}, Action::Refuse, std::nullopt, {}, "--data needs a DIR"},
        {{"list", "--data", "a", "--data=b"}, Action::Refuse, std::nullopt, {}, "--data is given twice"},
        {{"export", "--entry", "x"}, Action::Refuse, std::nullopt, {}, "export needs --db CONNINFO"},
        {{"export", "--db", "x"}, Action::Refuse, std::nullopt, {}, "export needs --entry TEXT"},
        // report: its kind first, then its options.
        {{"report", "tabular", "--entry", entry, "--start=03/05/10", "--days", "7", "--format", "f.fmt", "--out", "t.txt"},
         Action::Run, Command::Report,
         {{Option::Entry, {entry}}, {Option::Start, {"03/05/10"}}, {Option::Days, {"7"}}, {Option::Format, {"f.fmt"}}, {Option::Out, {"t.txt"}}},
         nullptr, "tabular"},
        {{"report", "xlsx", "--entry", "-h"}, Action::Run, Command::Report, {{Option::Entry, {"-h"}}}, nullptr, "xlsx"},
        {{"report", "-h"}, Action::Help, Command::Report, {}, nullptr},
        {{"report", "minmax", "--help"}, Action::Help, Command::Report, {}, nullptr},
        {{"report", "--entry", "x"}, Action::Refuse, std::nullopt, {}, "report needs one of minmax | blinks | tabular | xlsx first"},
        {{"report"}, Action::Refuse, std::nullopt, {}, "report needs one of minmax | blinks | tabular | xlsx first"},
        {{"report", "Tabular", "--entry", "x"}, Action::Refuse, std::nullopt, {}, "report needs one of"},
        {{"report", "blinks", "minmax", "--entry", "x"}, Action::Refuse, std::nullopt, {}, "unexpected argument \"minmax\""},
        {{"report", "blinks"}, Action::Refuse, std::nullopt, {}, "report needs --entry TEXT"},
        {{"report", "blinks", "--entry", "x", "--db", "d"}, Action::Refuse, std::nullopt, {}, "report takes no --db option"},
        {{"export", "tabular", "--entry", "x", "--db", "d"}, Action::Refuse, std::nullopt, {}, "unexpected argument \"tabular\""},
        {{"list", "--days", "2"}, Action::Refuse, std::nullopt, {}, "list takes no --days option"},
        // download: --port repeated keeps every line in its order; --capture is a switch.
        {{"download", "--port", "Com3", "--location", "Plant 2", "--port=Com1", "--capture"}, Action::Run,
         Command::Download,
         {{Option::Port, {"Com3", "Com1"}}, {Option::Location, {"Plant 2"}}, {Option::Capture, {}}}, nullptr},
        {{"download", "--port", "Com3", "--port", "Com3", "--location", "x"}, Action::Refuse, std::nullopt, {},
         "--port \"Com3\" is given twice"},
        {{"download", "--device", "/dev/a", "--device", "/dev/b", "--location", "x"}, Action::Refuse, std::nullopt, {},
         "--device is given twice"},
        {{"download", "--capture", "--capture", "--location", "x"}, Action::Refuse, std::nullopt, {},
         "--capture is given twice"},
        {{"download", "--capture=yes", "--location", "x"}, Action::Refuse, std::nullopt, {}, "--capture takes no value"},
        // A switch takes no value: what follows it is read on its own.
        {{"download", "--capture", "Com1", "--location", "x"}, Action::Refuse, std::nullopt, {},
         "unexpected argument \"Com1\""},
        {{"export", "--capture", "--entry", "x", "--db", "d"}, Action::Refuse, std::nullopt, {},
         "export takes no --capture option"},
    };
    for (const Case &c : cases) {
        // Joining with '|' keeps empty and space-holding arguments visible in a failure message,
        // e.g. {"list", "--data", ""} shows as "list|--data|".
        SCOPED_TRACE(c.arguments.join(QLatin1Char('|')).toStdString());
        const Invocation got = fParseArguments(c.arguments);
        // The command is checked for every action, so a Help for a command must name that command
        // and a refusal must name none.
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(got.command, c.command);
        // For Help and Refuse the table leaves values and kind at their defaults, which are not
        // checked.
        if (c.action == Action::Run) {
            EXPECT_EQ(got.values, c.values);
            EXPECT_EQ(got.kind, QLatin1String(c.kind));
        }
        // A refusal only needs to contain the expected part of its reason; a case with no problem
        // needs an empty one.
        if (c.problem)
            EXPECT_TRUE(got.problem.contains(QLatin1String(c.problem))) << got.problem.toStdString();
        else
            EXPECT_TRUE(got.problem.isEmpty()) << got.problem.toStdString();
    }
}

// The help and the manual page name every command and option of the table,
// so that a command added to the table cannot go undocumented.
TEST(CollectArguments, HelpAndManualPageNameEveryCommandAndOption)
{
    // The general help, with no command named, as one text to search.
    const QString help = fHelpText(std::nullopt).join(QLatin1Char('\n'));
    // The manual page is read from the source tree via ZZ_SOURCE_DIR, so this test needs the
    // sources next to the build.
    QFile page(QStringLiteral(ZZ_SOURCE_DIR "/packaging/man/zozi-collect.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // Troff escapes its minus signs.
    const QString manual = QString::fromUtf8(page.readAll()).remove(QLatin1Char('\\'));
    // Both the general help and the manual page must show "zozi-collect <name>" for each command
    // row, and each command's own help must show the flag of every option it requires or allows.
    for (const CommandRow &command : commandTable()) {
        const QString name = QString::fromLatin1(command.name);
        EXPECT_TRUE(help.contains(QStringLiteral("zozi-collect ") + name)) << command.name;
        EXPECT_TRUE(manual.contains(QStringLiteral("zozi-collect ") + name)) << command.name;
        const QString own = fHelpText(command.command).join(QLatin1Char('\n'));
        for (const std::vector<Option> *options : {&command.required, &command.optional})
            for (Option o : *options) EXPECT_TRUE(own.contains(QLatin1String(rowOf(o).flag))) << command.name;
    }
    // Every option row's flag must appear in the general help and the manual page, whichever
    // commands use it.
    for (const OptionRow &option : optionTable()) {
        EXPECT_TRUE(help.contains(QLatin1String(option.flag))) << option.flag;
        EXPECT_TRUE(manual.contains(QLatin1String(option.flag))) << option.flag;
    }
    // QStringList::contains matches a whole element, so this usage must be one complete line of
    // the download help, not just part of one.
    EXPECT_TRUE(fHelpText(Command::Download)
                    .contains("Usage: zozi-collect download --location TEXT [--port NAME]... [--device PATH] [--capture] "
                              "[--data DIR]"));
    // Each listed exit status must appear in the manual page as a ".B <status>" line.
    for (const char *status : {"0", "1", "2", "4"}) EXPECT_TRUE(manual.contains(QStringLiteral(".B %1").arg(status))) << status;
}
