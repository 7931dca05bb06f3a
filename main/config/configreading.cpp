#include "configreading.h"

#include "choicelists.h"
#include "numbertext.h"
#include "rounding.h"

#include <cmath>

namespace config {

namespace {

// The whole number a line holds, when it holds one and nothing else and it
// lies within lowest .. highest.
std::optional<int> fWholeIn(const QString &line, int lowest, int highest)
{
    const std::optional<double> value = conv::numberOnly(line);
    if (!value || *value != std::floor(*value) || *value < lowest || *value > highest) return std::nullopt;
    return static_cast<int>(*value);
}

// The index a line names in a list of `size` entries.
std::optional<int> fListIndex(const QString &line, qsizetype size)
{
    return fWholeIn(line, 0, static_cast<int>(size) - 1);
}

// The sizes the record size rule can give, from a voltage record of one
// phase to an overview with periodic min/max and current harmonics.
constexpr int kSmallestRecord = 2;
constexpr int kLargestRecord = 62;
// The unit stores a CT ratio as a positive 16-bit number.
constexpr int kLargestRatio = 32767;
constexpr double kOneTurn = 360.0;

}  // namespace

bool fMilliampRanges(float firmwareVersion)
{
    if (firmwareVersion < 3.3f) return true;
    const auto hundredths = conv::toInt32(double(firmwareVersion) * 100.0);
    return !hundredths || *hundredths % 2 == 0;
}

bool fMeterShown(float firmwareVersion)
{
    return firmwareVersion > 3.34f;
}

std::optional<int> fPeriodIndex(double minutes)
{
    if (minutes == 1) return 0;
    if (minutes == 2) return 1;
    if (minutes == 5) return 2;
    if (minutes == 15) return 3;
    return std::nullopt;
}

OptionBoxes fOptionBoxes(const QString &recordBytes, OptionBoxes shown)
{
    if (recordBytes == QLatin1String("36")) {
        shown.voltageHarmonics = true;
        shown.currentHarmonics = false;
    } else if (recordBytes == QLatin1String("48")) {
        shown.voltageHarmonics = true;
        shown.currentHarmonics = true;
    } else if (recordBytes == QLatin1String("50")) {
        shown.periodicMinMax = true;
    } else {
        shown = {};
    }
    return shown;
}

std::optional<ConfigReading> fReadConfig(const QStringList &lines)
{
    const std::optional<double> version = conv::numberOnly(lines[10]);
    if (!version || !(*version > 0.0)) return std::nullopt;
    ConfigReading r;
    r.firmwareVersion = static_cast<float>(*version);
    r.versionText = lines[10].trimmed();
    r.milliampRanges = fMilliampRanges(r.firmwareVersion);
    r.meterShown = fMeterShown(r.firmwareVersion);
    r.recordBytes = lines[1];
    const auto type = fListIndex(lines[0], typeTexts().size());
    const auto recordBytes = fWholeIn(lines[1], kSmallestRecord, kLargestRecord);
    const auto minutes = conv::numberOnly(lines[2]);
    const auto period = minutes ? fPeriodIndex(*minutes) : std::nullopt;
    const auto service = fListIndex(lines[5], serviceTexts().size());
    const auto ratio = fWholeIn(lines[6], 1, kLargestRatio);
    const auto range = fListIndex(lines[7], rangeTexts(r.milliampRanges).size());
    const auto frequency = fListIndex(lines[8], frequencyTexts().size());
    const auto offset = conv::numberOnly(lines[9]);
    if (!type || !recordBytes || !period || !service || !ratio || !range || !frequency || !offset ||
        std::abs(*offset) > kOneTurn)
        return std::nullopt;
    r.typeIndex = *type;
    r.periodIndex = *period;
    r.serviceIndex = *service;
    r.rangeIndex = *range;
    r.frequencyIndex = *frequency;
    r.ratioText = conv::plainNumber(r.milliampRanges ? *ratio * 100.0 : *ratio);
    r.offsetText = conv::plainNumber(*offset);
    return r;
}

}  // namespace config
