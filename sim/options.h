#pragma once

// The command line of the unitsim program.

#include "unitsettings.h"

#include <QStringList>
#include <optional>

namespace sim {

struct Options {
    std::optional<quint64> seed;      // given: overrides the state file
    std::optional<QString> firmware;  // likewise
    bool paced = false;
    QString linkPath;
    QString devicePath;
    QString statePath;
    Faults faults;
};

// Nothing, with `error` saying why, for a command line that cannot be used;
// `help` set when the user asked for the usage text, which comes in `error`.
std::optional<Options> parseOptions(const QStringList &arguments, QString *error, bool *help = nullptr);

}  // namespace sim
