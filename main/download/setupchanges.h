#pragma once

// What changed in the unit's set-up since the unit's previous download: the
// set-up each download saves beside its files, compared setting by setting
// and named as the configuration window shows them.

#include "unitsetup.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace download {

// One text per setting that differs, in the order of the "rc" reply, then
// the note and the identity: "Frequency 60 Hz -> 50 Hz". A setting that one
// of the two lacks (a note the unit did not answer) is not compared.
QStringList fSetupChanges(const records::UnitSetup &previous, const records::UnitSetup &current);

// "Settings changed since the download of 03-07-10: Frequency 60 Hz -> 50 Hz";
// nothing when there is no previous set-up or nothing changed.
std::optional<QString> fSetupChangeNotice(const std::optional<records::UnitSetup> &previous,
                                          const records::UnitSetup &current);

// The set-up saved with the unit's latest download up to `downloadDate` (that
// day's included) in the unit folder; nothing when none can be read.
std::optional<records::UnitSetup> fPreviousSetup(const QString &unitFolder, const QDate &downloadDate);

}  // namespace download
