#include "currentinputs.h"

#include "config/configreading.h"
#include "numbertext.h"
#include "rounding.h"

namespace config {

namespace {

// A clamp's range reaches three times as far as the milliamp range of the same index.
constexpr int kClampRangeFactor = 3;

}  // namespace

int fCaptureCtRatio(float firmwareVersion, const QString &ratioLine)
{
    return fMilliampRanges(firmwareVersion) ? conv::toInt16(conv::numericValue(ratioLine) / 10.0).value_or(0)
                                            : conv::int16Value(ratioLine);
}

int fCurrentRangeAmps(const QString &rangeLine)
{
    static const int amps[] = {5, 10, 25, 50, 100, 250, 500};
    for (int code = 0; code < 7; ++code)
        if (rangeLine == QString::number(code)) return amps[code];
    return 1000;
}

int fRangeAmpsAsSet(float firmwareVersion, const QString &rangeLine)
{
    const int amps = fCurrentRangeAmps(rangeLine);
    return fMilliampRanges(firmwareVersion) ? amps : kClampRangeFactor * amps;
}

bool fIsRangeAsSet(int amps)
{
    for (int code = 0; code <= 7; ++code) {
        const int milliampRange = fCurrentRangeAmps(QString::number(code));
        if (amps == milliampRange || amps == kClampRangeFactor * milliampRange) return true;
    }
    return false;
}

int fCtRatioAsSet(float firmwareVersion, const QString &ratioLine)
{
    const bool milliamps = fMilliampRanges(firmwareVersion);
    const double stored = conv::numericValue(ratioLine);
    const auto asSet = conv::toInt32(milliamps ? stored * 100.0 : stored);
    // A ratio of 0 would scale every current to nothing: the harmonic
    // analysis takes it as 1, which milliamp inputs show as 1000.
    if (!asSet || *asSet < 1) return milliamps ? 1000 : 1;
    return *asSet;
}

}  // namespace config
