/*
 * Turns a parsed Invocation into its effect: a refusal message, the help lines, or a command run
 * through its own function with a request built from the option values. Every run first finds the
 * svdata folder, so even list ends with BadArguments when that folder cannot be found.
 */
#include "commands.h"

#include "datafolder.h"
#include "download.h"
#include "export.h"
#include "listing.h"
#include "report.h"

namespace collect {

namespace {

// Gives the first value of an option, or nothing when the option was not given or is a switch,
// whose list is empty.
std::optional<QString> valueOf(const Invocation &invocation, Option option)
{
    const auto found = invocation.values.find(option);
    return found == invocation.values.end() || found->isEmpty() ? std::nullopt : std::optional<QString>(found->first());
}

}  // namespace

ExitStatus zRun(const Invocation &invocation, Output &output, std::chrono::milliseconds lockWait)
{
    switch (invocation.action) {
    case Invocation::Action::Refuse:
        output.message(invocation.problem + QStringLiteral(" (zozi-collect --help tells more)"));
        return ExitStatus::BadArguments;
    case Invocation::Action::Help:
        for (const QString &line : fHelpText(invocation.command)) output.result(line);
        return ExitStatus::Complete;
    case Invocation::Action::Run: break;
    }
    QString problem;
    const auto svdata = fSvdataFolder(valueOf(invocation, Option::Data), problem);
    if (!svdata) {
        output.message(problem);
        return ExitStatus::BadArguments;
    }
    switch (*invocation.command) {
    case Command::List: return zList(*svdata, output);
    case Command::Export:
        // The dereferences depend on fParseArguments, which refuses a Run that lacks a required
        // option; export requires --entry and --db, and download requires --location.
        return zExport({*svdata, *valueOf(invocation, Option::Entry), *valueOf(invocation, Option::Database), lockWait},
                       output);
    case Command::Report:
        return zReport({*svdata, invocation.kind, *valueOf(invocation, Option::Entry), valueOf(invocation, Option::Start),
                        valueOf(invocation, Option::Days), valueOf(invocation, Option::Format),
                        valueOf(invocation, Option::Out)},
                       output);
    case Command::Download:
        // Every --port value is passed in the order given, and --capture counts by presence alone.
        return zDownload({*svdata, invocation.values.value(Option::Port),
                          valueOf(invocation, Option::Device).value_or(QString()), *valueOf(invocation, Option::Location),
                          invocation.values.contains(Option::Capture), lockWait},
                         output);
    }
    // Reached only for a Command value the switch does not list.
    return ExitStatus::BadArguments;
}

}  // namespace collect
