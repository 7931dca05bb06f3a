#pragma once

// The unit's set-up as a memory download read it, saved beside the
// download's min/max and interruption files (records::setupFileName): what
// the chart program needs and the record files lack (the line frequency), and
// what the next download compares its own set-up with.
//
// Layout, one item a line, CR LF: the location; the download date
// MM-DD-YYYY; the unit's identity; the number of "rc" reply lines as a
// printed integer; those lines as received; the number of note lines as a
// printed integer, 1 when the unit answered "nt" and 0 when it did not; the
// note.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace records {

struct UnitSetup {
    QString location;
    QDate downloadDate;
    QString unitId;
    QStringList configuration;    // the "rc" reply, lines numbered from 0
    std::optional<QString> note;  // nothing when the unit did not answer "nt"
    bool operator==(const UnitSetup &) const = default;
};

QStringList setupFileLines(const UnitSetup &setup);
// Nothing when the file cannot be read, stops short of what its counts say
// or holds a download date other than one the download writes.
std::optional<UnitSetup> readSetupFile(const QString &path);

// The line frequency the set-up records (line 8 of "rc": 0 is 60 Hz, 1 is
// 50 Hz); nothing when it holds no such line or another value.
std::optional<int> fLineFrequencyHz(const UnitSetup &setup);

}  // namespace records
