#pragma once

// What the configuration window shows of the unit's "rc" reply: eleven
// lines, numbered from 0 (type, record size, period, -, -, service type, CT
// ratio, range, frequency, phase offset, firmware version).

#include <QString>
#include <QStringList>
#include <optional>

namespace config {

constexpr int kConfigLines = 11;

// Units from firmware 3.3 on whose version has an odd last digit take clamps;
// all others take milliamp inputs, whose CT ratio the unit keeps divided by 100.
bool fMilliampRanges(float firmwareVersion);
// The Meter window needs firmware above 3.34.
bool fMeterShown(float firmwareVersion);
// The period list's index for a recording period in minutes: 1, 2, 5, else 15.
int fPeriodIndex(double minutes);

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
    // The list choices; nothing where the unit's value is not in the list,
    // so that the list keeps its previous choice.
    std::optional<int> typeIndex;
    int periodIndex = 3;
    std::optional<int> serviceIndex;
    std::optional<int> rangeIndex;
    std::optional<int> frequencyIndex;
    QString ratioText;   // as the window shows it: times 100 with milliamp ranges
    QString offsetText;
    QString recordBytes;  // line 1 as sent
};

// `lines` holds at least kConfigLines lines.
ConfigReading fReadConfig(const QStringList &lines);

}  // namespace config
