#pragma once

// What the configuration window shows of the unit's "rc" reply: eleven
// lines, numbered from 0 (type, record size, period, -, -, service type, CT
// ratio, range, frequency, phase offset, firmware version).

#include <QString>
#include <QStringList>
#include <optional>

namespace config {

constexpr int kConfigLines = 11;

// A reply is read twice and taken only when both agree and every value is
// one the unit can hold: a line that lost or gained a character, or lines
// shifted by a lost line, would otherwise show (and a Send of its group would
// store) values the unit never had.

// Units from firmware 3.3 on whose version has an odd last digit take clamps;
// all others take milliamp inputs, whose CT ratio the unit keeps divided by 100.
bool fMilliampRanges(float firmwareVersion);
// The Meter window needs firmware above 3.34.
bool fMeterShown(float firmwareVersion);
// The period list's index for a recording period in minutes (1, 2, 5 or 15);
// nothing for any other.
std::optional<int> fPeriodIndex(double minutes);

// The three option boxes of the Recording frame.
struct OptionBoxes {
    bool periodicMinMax = false;
    bool voltageHarmonics = false;
    bool currentHarmonics = false;
    bool operator==(const OptionBoxes &) const = default;
};
// The boxes after a read whose record size line is `recordBytes`: "36" voltage
// harmonics only, "48" both harmonics, "50" periodic min/max; any other text
// clears all three. A box the code does not name keeps its state in `shown`.
OptionBoxes fOptionBoxes(const QString &recordBytes, OptionBoxes shown);

struct ConfigReading {
    float firmwareVersion = 0.0f;
    QString versionText;  // line 10 without surrounding blanks
    bool milliampRanges = true;
    bool meterShown = false;
    // The list choices.
    int typeIndex = 0;
    int periodIndex = 3;
    int serviceIndex = 0;
    int rangeIndex = 0;
    int frequencyIndex = 0;
    QString ratioText;   // as the window shows it: times 100 with milliamp ranges
    QString offsetText;
    QString recordBytes;  // line 1 as sent
};

// What the window shows of `lines` (at least kConfigLines of them); nothing
// when a line the window uses is not one number within its list or range (a
// reply damaged on the line): type 0 to 2, a record size of 2 to 62 bytes, a
// period of 1, 2, 5 or 15 minutes, service 0 to 9, a CT ratio of 1 to 32767
// as the unit stores it, range 0 to 7, frequency 0 or 1, an offset within
// one turn either way and a firmware version above 0.
std::optional<ConfigReading> fReadConfig(const QStringList &lines);

}  // namespace config
