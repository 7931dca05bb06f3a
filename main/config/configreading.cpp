#include "configreading.h"

#include "choicelists.h"
#include "numbertext.h"
#include "rounding.h"

namespace config {

namespace {

// The list index a line names, when the list has it.
std::optional<int> fListIndex(const QString &line, const QStringList &list)
{
    const auto index = conv::toInt16(conv::numericValue(line));
    if (!index || *index < 0 || *index >= list.size()) return std::nullopt;
    return *index;
}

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

int fPeriodIndex(double minutes)
{
    if (minutes == 1) return 0;
    if (minutes == 2) return 1;
    if (minutes == 5) return 2;
    return 3;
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

ConfigReading fReadConfig(const QStringList &lines)
{
    ConfigReading r;
    r.firmwareVersion = static_cast<float>(conv::numericValue(lines[10]));
    r.versionText = lines[10].trimmed();
    r.milliampRanges = fMilliampRanges(r.firmwareVersion);
    r.meterShown = fMeterShown(r.firmwareVersion);
    r.typeIndex = fListIndex(lines[0], typeTexts());
    r.recordBytes = lines[1];
    r.periodIndex = fPeriodIndex(conv::numericValue(lines[2]));
    r.serviceIndex = fListIndex(lines[5], serviceTexts());
    r.rangeIndex = fListIndex(lines[7], rangeTexts(r.milliampRanges));
    r.frequencyIndex = fListIndex(lines[8], frequencyTexts());
    const double ratio = conv::numericValue(lines[6]);
    r.ratioText = conv::plainNumber(r.milliampRanges ? ratio * 100.0 : ratio);
    r.offsetText = conv::plainNumber(conv::numericValue(lines[9]));
    return r;
}

}  // namespace config
