/*
 * Turns the unit's replies and a raw capture into a CSV file. fReferenceVoltages and
 * fTransientSetup gather what the header and the calibration need, and fConfigName and
 * fVoltageScale map the configuration code. transientFileText walks the capture 12 bytes at a time
 * and writes a row per frame after the first.
 */
#include "transientcapture.h"

#include "config/currentinputs.h"
#include "numbertext.h"
#include "recordfiles.h"

#include <cmath>

namespace download {

namespace {

constexpr float kAmpsPerUnit = 0.00533f;
// A first cycle this close to the unit's own reading is the same voltage, read
// through the capture's coarser scale: its ratio becomes the phase's gain.
constexpr float kCalibrationWindow = 0.2f;

}  // namespace

std::optional<std::array<float, 3>> fReferenceVoltages(const QStringList &meterReply)
{
    // Any reply length other than 12 or 10 lines gives no voltages.
    if (meterReply.size() != 12 && meterReply.size() != 10) return std::nullopt;
    const auto volts = [&](int line) { return static_cast<float>(conv::numericValue(meterReply[line])); };
    return std::array<float, 3>{volts(0), volts(1), volts(meterReply.size() == 12 ? 10 : 0)};
}

TransientSetup fTransientSetup(const QStringList &configReply, const std::array<float, 3> &reference)
{
    TransientSetup setup;
    setup.reference = reference;
    setup.configCode = conv::int16Value(configReply.value(5));
    const auto firmwareVersion = static_cast<float>(conv::numericValue(configReply.value(10)));
    setup.ctRatio = config::fCtRatioAsSet(firmwareVersion, configReply.value(6));
    setup.currentRange = config::fRangeAmpsAsSet(firmwareVersion, configReply.value(7));
    setup.currentScale = config::fCurrentRangeAmps(configReply.value(7));
    return setup;
}

QString fConfigName(int configCode)
{
    static const char *names[] = {"120 Volt Single Phase",  "120/240 Volt Single Phase", "120/208 Volt 3 Phase Y",
                                  "139/240 Volt 3 Phase Y", "240 Volt 3 Wire Delta",     "240 Volt 4 Wire Delta",
                                  "277/480 Volt 3 Phase Y",  "480 Volt 3 Wire Delta",     "480 Volt 4 Wire Delta"};
    // Codes outside 0 to 8 get the name at index 7.
    return QString::fromLatin1(configCode >= 0 && configCode <= 8 ? names[configCode] : names[7]);
}

float fVoltageScale(int configCode, int phase)
{
    static const float phaseA[] = {0.137697f, 0.137697f, 0.137697f, 0.158881f, 0.238861f,
                                   0.137697f, 0.319206f, 0.548635f, 0.238861f};
    // Outside 0 to 8, the scale is that of code 7; codes 5 and 8 use a separate scale for phase 2
    // (C).
    const float scale = configCode >= 0 && configCode <= 8 ? phaseA[configCode] : 0.548635f;
    if (phase == 2 && configCode == 5) return 0.274317f;
    if (phase == 2 && configCode == 8) return 0.474495f;
    return scale;
}

QString transientFileName(const QString &location, const QDateTime &start)
{
    return location + QLatin1Char(' ') + records::fDate(start.date(), false) + QLatin1Char(' ') +
           records::fTime(start.time()) + QStringLiteral(".csv");
}

QString transientFileText(const TransientSetup &setup, const QString &location, const QDateTime &start,
                          const QByteArray &captured)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    text += QStringLiteral("Location, ") + location + crlf;
    text += QStringLiteral("Config, ") + fConfigName(setup.configCode) + crlf;
    text += QStringLiteral("Current, 0-") + QString::number(setup.currentRange) + QStringLiteral(" Amps") + crlf;
    text += QStringLiteral("CT Ratio, ") + QString::number(setup.ctRatio) + QStringLiteral(":1") + crlf;
    text += QStringLiteral("Date, ") + start.date().toString(QStringLiteral("MM-dd-yy")) + crlf;
    text += QStringLiteral("Time, ") + start.time().toString(QStringLiteral("HH:mm:ss")) + crlf;
    text += QStringLiteral("Cycle,Voltage A,Current A,Voltage B,Current B,Voltage C,Current C") + crlf;

    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(captured[k]); };
    // A word the capture does not hold in full leaves the last value as it was.
    const auto word = [&](qsizetype k, float &value, float factor) {
        // value = sqrt(256 * first byte + second byte) * factor; bytes 1 and 0 give sqrt(256) = 16
        // times the factor.
        if (k + 1 < captured.size()) value = std::sqrt(static_cast<float>(256 * byte(k) + byte(k + 1))) * factor;
    };
    std::array<float, 3> gain{1.0f, 1.0f, 1.0f};
    float volts = 0.0f;
    // volts and amps carry over between phases and frames, so a short last word repeats the
    // previous value.
    float amps = 0.0f;
    int cycle = -1;  // the first frame calibrates and is not written
    for (qsizetype frame = 0; frame < captured.size(); frame += kTransientFrameBytes) {
        for (int phase = 0; phase < 3; ++phase) {
            // Within a frame, phase p's voltage word sits at byte 4p and its current word at 4p +
            // 2.
            const qsizetype k = frame + 4 * phase;
            word(k, volts, fVoltageScale(setup.configCode, phase) * 4.0f * gain[phase]);
            const float reference = setup.reference[phase];
            // Calibration is tried only while cycle is 0, which is the second frame; frame 0 runs
            // with cycle -1 and is read but not written. With a reference of 120 and a reading of
            // 110, 1 - 120/110 ≈ -0.09 is inside 0.2, so the gain becomes about 1.09 and 120 is
            // written. A reading of 90 gives about -0.33 and leaves the gain at 1.
            if (cycle == 0 && reference != 0.0f && volts != 0.0f &&
                std::fabs(1.0f - reference / volts) < kCalibrationWindow) {
                // The gain reaches this phase's later frames through the factor passed to `word`.
                gain[phase] = reference / volts;
                volts = reference;
            }
            word(k + 2, amps, static_cast<float>(setup.currentScale) * kAmpsPerUnit);
            // After the cycle number, each row holds a voltage and a current for A, B and C, each
            // with one decimal.
            if (cycle >= 0)
                text += QLatin1Char(',') + conv::formatNumber(volts, u"##0.0") + QLatin1Char(',') +
                        conv::formatNumber(amps, u"##0.0");
        }
        // The line end comes before the next cycle number, so the text ends with a number after
        // the last row and no line end.
        if (cycle >= 0) text += crlf;
        ++cycle;
        text += conv::printedInteger(cycle);
    }
    return text;
}

}  // namespace download
