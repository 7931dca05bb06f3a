// unitsim: a simulated unit on a pseudo-terminal (or a serial device). The
// first line of its output is the device to open; it serves until ended.

#include "endpoint.h"
#include "options.h"
#include "quitsignals.h"
#include "statefile.h"
#include "unitrunner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

void say(std::FILE *stream, const QString &text)
{
    // Every message is one line, flushed at once, so a reader waiting for the device path gets it
    // without buffering delay.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

sim::UnitTime computerNow()
{
    return sim::unitTime(QDateTime::currentDateTime());
}

// Replaces a link left by an earlier run; never anything else.
bool makeLink(const QString &target, const QString &linkPath, QString *error)
{
    const QFileInfo existing(linkPath);
    // Only a symbolic link is removed. A regular file at that path stays, so QFile::link fails and
    // the error is given.
    if (existing.isSymLink()) QFile::remove(linkPath);
    if (QFile::link(target, linkPath)) return true;
    *error = QStringLiteral("The link %1 cannot be made (is something else there?).").arg(linkPath);
    return false;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString error;
    bool help = false;
    const auto options = sim::parseOptions(QCoreApplication::arguments(), &error, &help);
    if (!options) {
        // Asking for help prints the text to stdout and exits 0; any other option error goes to
        // stderr and exits 2.
        say(help ? stdout : stderr, error);
        return help ? 0 : 2;
    }

    std::optional<sim::UnitSettings> stored;
    if (!options->statePath.isEmpty()) {
        // readState signals failure through `error`; a non-empty error ends the program before
        // anything is opened.
        stored = sim::readState(options->statePath, computerNow(), &error);
        if (!error.isEmpty()) {
            say(stderr, error);
            return 2;
        }
    }
    // Stored state takes precedence over defaults, but --seed and --firmware, when given, override
    // whichever was chosen.
    sim::UnitSettings settings = stored ? *stored
                                        : sim::defaultSettings(options->seed.value_or(1), computerNow(),
                                                               options->firmware.value_or(QStringLiteral("3.35")));
    if (options->seed) settings.seed = *options->seed;
    if (options->firmware) settings.firmware = *options->firmware;
    sim::UnitModel unit(settings);
    unit.faults() = options->faults;

    std::unique_ptr<sim::Endpoint> endpoint = options->devicePath.isEmpty()
                                                  ? sim::openPseudoTerminal(&error)
                                                  : sim::openSerialDevice(options->devicePath, &error);
    if (!endpoint) {
        say(stderr, error);
        return 1;
    }
    // The link is made only after the endpoint exists, since it points at the endpoint's path.
    if (!options->linkPath.isEmpty() && !makeLink(endpoint->path(), options->linkPath, &error)) {
        say(stderr, error);
        return 1;
    }
    // The device path must be the first line of output, as callers read it to know what to open.
    say(stdout, endpoint->path());

    sim::UnitRunner runner(unit, options->paced ? sim::Pacing::Baud9600 : sim::Pacing::Fast);
    // The change count at the last save; a save happens only when the unit's count has moved from
    // it.
    int savedChanges = unit.changeCount();
    auto save = [&] {
        if (options->statePath.isEmpty()) return;
        // The runner is brought up to date before the state is read, so the file matches what was
        // last answered.
        runner.catchUp();
        if (!sim::writeState(options->statePath, unit.state(), computerNow(), &error)) say(stderr, error);
        savedChanges = unit.changeCount();
    };
    QObject::connect(endpoint.get(), &sim::Endpoint::received, &runner, [&](const QByteArray &bytes) {
        runner.receive(bytes);
        // Each received chunk that changed the unit is saved at once, so a killed process loses at
        // most the chunk in progress.
        if (unit.changeCount() != savedChanges) save();
    });
    QObject::connect(&runner, &sim::UnitRunner::send, endpoint.get(), &sim::Endpoint::write);
    QObject::connect(&runner, &sim::UnitRunner::hangUp, endpoint.get(), &sim::Endpoint::hangUp);
    QObject::connect(endpoint.get(), &sim::Endpoint::hungUp, &app, [] {
        say(stderr, QStringLiteral("The line was dropped half-way through a reply, as asked."));
        QCoreApplication::quit();
    });
    QObject::connect(endpoint.get(), &sim::Endpoint::lost, &app, [&] {
        say(stderr, QStringLiteral("%1 went away.").arg(endpoint->path()));
        QCoreApplication::quit();
    });
    if (!sim::quitOnTerminationSignals(app)) say(stderr, QStringLiteral("Signals cannot end this program cleanly."));

    const int result = QCoreApplication::exec();
    // A final save runs after the event loop ends, whatever ended it.
    save();
    endpoint->close();
    // The link is removed only if it still points at this device, so a link since made by another
    // run is left alone.
    if (!options->linkPath.isEmpty() && QFileInfo(options->linkPath).symLinkTarget() == endpoint->path())
        QFile::remove(options->linkPath);
    return result;
}
