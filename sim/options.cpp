/*
 * Parses unitsim's command line into Options. The fixed options are declared directly. The fault
 * counters come from kCounts, and each is read as a whole number and written into Faults through a
 * member pointer. Any parse error, stray positional argument or bad value returns nullopt with a
 * message in *error. Asking for help also returns nullopt, with *help set and the help text in
 * *error.
 */
#include "options.h"

#include "numbertext.h"

#include <QCommandLineParser>

namespace sim {

namespace {

// One fault counter: its option name and help text, the Faults member it fills, and the smallest
// value it accepts.
struct CountOption {
    const char *name;
    const char *description;
    int Faults::*field;
    int lowest;
};

const CountOption kCounts[] = {
    {"silent-after", "Answer N commands, then nothing.", &Faults::silentAfter, 0},
    {"wrong-echo-on", "Echo command number N wrongly.", &Faults::wrongEchoOn, 1},
    {"drop-every", "Lose every Nth character sent.", &Faults::dropEvery, 1},
    {"duplicate-every", "Send every Nth character twice.", &Faults::duplicateEvery, 1},
    {"noise-every", "Add a noise character (above 127, line feed, tab) after every Nth.", &Faults::noiseEvery, 1},
    {"pause-on", "Pause in the first reply line of command number N (see --pause-ms).", &Faults::pauseOn, 1},
    {"pause-ms", "Length of that pause in milliseconds.", &Faults::pauseMs, 1},
    {"disconnect-on", "Drop the line half-way through the reply to command number N, and end.",
     &Faults::disconnectOn, 1},
};

// Returns the value only if the whole trimmed text is a number with no fraction, from `lowest` up
// to 2147483647. For example, "12abc" stops after two characters, and "2.5" is not whole; both are
// refused.
std::optional<long long> wholeNumber(const QString &text, long long lowest)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const conv::NumberPrefix n = conv::numberPrefix(std::string_view(bytes.constData(), bytes.size()));
    if (!n.found || n.consumed != static_cast<std::size_t>(bytes.size()) || n.value != static_cast<long long>(n.value) ||
        n.value < lowest || n.value > 2147483647.0)
        return std::nullopt;
    return static_cast<long long>(n.value);
}

}  // namespace

std::optional<Options> parseOptions(const QStringList &arguments, QString *error, bool *help)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated unit. Serves a new pseudo-terminal (or --device) and prints the path of the device "
        "to open as the first line of its output; runs until it is ended."));
    // A plain option rather than QCommandLineParser's built-in help, so that asking for help
    // returns to the caller instead of exiting from inside the parser.
    const QCommandLineOption helpOption(QStringLiteral("help"), QStringLiteral("Show this text."));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the unit and its service."),
                                  QStringLiteral("N"));
    const QCommandLineOption firmware(QStringLiteral("firmware"),
                                      QStringLiteral("Firmware version: 3.0, 3.2, 3.3, 3.31 or 3.35 (default)."),
                                      QStringLiteral("version"));
    const QCommandLineOption paced(QStringLiteral("paced"), QStringLiteral("Send at the pace of 9600 baud."));
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Also make PATH a symbolic link to the device."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption device(QStringLiteral("device"),
                                    QStringLiteral("Serve this serial device (9600 8-N-1) instead."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("Keep identity, settings, clock and memory in FILE between runs."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption longLine(QStringLiteral("long-line"),
                                      QStringLiteral("Send the first two records of each history day on one line."));
    parser.addOptions({helpOption, seed, firmware, paced, link, device, state, longLine});
    // Built in kCounts order, so counts[i] pairs with kCounts[i] when the values are read back.
    QList<QCommandLineOption> counts;
    for (const CountOption &c : kCounts) {
        counts << QCommandLineOption(QString::fromLatin1(c.name), QString::fromLatin1(c.description),
                                     QStringLiteral("N"));
        parser.addOption(counts.last());
    }
    // Cleared first, so it is true only when help was asked for.
    if (help) *help = false;
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(helpOption)) {
        if (help) *help = true;
        *error = parser.helpText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    Options o;
    if (parser.isSet(seed)) {
        const auto n = wholeNumber(parser.value(seed), 0);
        if (!n) {
            *error = QStringLiteral("--seed needs a whole number.");
            return std::nullopt;
        }
        o.seed = static_cast<quint64>(*n);
    }
    if (parser.isSet(firmware)) {
        const QString version = parser.value(firmware).trimmed();
        if (firmwareNumber(version) < 3.0f) {
            *error = QStringLiteral("--firmware needs a version such as 3.31.");
            return std::nullopt;
        }
        o.firmware = version;
    }
    o.paced = parser.isSet(paced);
    // An option that is not given reads as an empty string, which the caller takes to mean the
    // option is off.
    o.linkPath = parser.value(link);
    o.devicePath = parser.value(device);
    o.statePath = parser.value(state);
    o.faults.longLine = parser.isSet(longLine);
    for (std::size_t i = 0; i < std::size(kCounts); ++i) {
        if (!parser.isSet(counts[static_cast<qsizetype>(i)])) continue;
        const auto n = wholeNumber(parser.value(counts[static_cast<qsizetype>(i)]), kCounts[i].lowest);
        if (!n) {
            *error = QStringLiteral("--%1 needs a whole number of at least %2.")
                         .arg(QString::fromLatin1(kCounts[i].name))
                         .arg(kCounts[i].lowest);
            return std::nullopt;
        }
        // The member pointer writes the value into the Faults field named in the table.
        o.faults.*kCounts[i].field = static_cast<int>(*n);
    }
    // A pause needs both where and how long; giving only one of the two is an error.
    if ((o.faults.pauseOn > 0) != (o.faults.pauseMs > 0)) {
        *error = QStringLiteral("--pause-on and --pause-ms go together.");
        return std::nullopt;
    }
    return o;
}

}  // namespace sim
