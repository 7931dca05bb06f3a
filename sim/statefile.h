#pragma once

// The unit kept between runs of the program: an INI file with its seed,
// firmware, identity, note, recording set-up, calibration, the reset times,
// when its recording began and how far its clock is off the computer's.
// Memory is not stored: it follows from the seed and those times.

#include "unitsettings.h"

#include <QString>
#include <optional>

namespace sim {

// Nothing when the file does not exist, or (with `error` saying why) when it
// holds settings the unit cannot take. Keys it lacks take the defaults of a
// unit of its seed and firmware whose clock reads `computerNow`.
std::optional<UnitSettings> readState(const QString &path, UnitTime computerNow, QString *error);
// False with `error` when the file could not be written.
bool writeState(const QString &path, const UnitSettings &state, UnitTime computerNow, QString *error);

}  // namespace sim
