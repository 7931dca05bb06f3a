/*
 * Encodes one recording interval of the simulated unit as 16-bit words and then as uppercase hex
 * text, and sizes records and memory from the recording setup. trendWords picks the layout from
 * the size recordBytes gives and the firmware word offset. The helpers scale values to tenths and
 * clamp them into a word. Where a phase's power would not fit, they switch it to the coarse unit
 * and set bit 15 of a voltage word.
 */
#include "trendrecord.h"

#include "rounding.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr quint16 kRangeBit = 0x8000;

// Negative or unconvertible values become 0 and anything above 3276.7 is capped at 32767, which
// keeps bit 15 free for the range flag.
quint16 tenths(double value)
{
    return static_cast<quint16>(std::clamp(conv::toInt32(value * 10.0).value_or(0), 0, 32767));
}

quint16 signedWord(double value)
{
    // Clamps to ±32767 and stores the two's complement, so -5 becomes FFFB.
    return static_cast<quint16>(static_cast<qint16>(std::clamp(conv::toInt32(value).value_or(0), -32767, 32767)));
}

// P and Q of one phase (or of all, on a metered record) in the unit's power
// units: `fine` units per kW, or `coarse` with the range bit when the fine
// ones would not fit in a word.
struct PowerWords {
    quint16 p, q;
    bool coarse;
};

PowerWords powerWords(double kW, double kVAr, double fine, double coarse)
{
    // Fine units are used unless the larger of |P| and |Q| would round past 32767. For example,
    // 4000 kW at 10 per kW is 40000, so that phase goes coarse and sends 4000.
    const double largest = std::max(std::fabs(kW), std::fabs(kVAr)) * fine;
    if (largest < 32767.5) return {signedWord(kW * fine), signedWord(kVAr * fine), false};
    return {signedWord(kW * coarse), signedWord(kVAr * coarse), true};
}

void appendExtras(std::vector<quint16> &w, const IntervalValues &v, int bytes)
{
    // Harmonic blocks follow the base words only for sizes 36 and 48, and the min/max block only
    // for 50; a 26-byte record gets nothing extra.
    if (bytes == 36 || bytes == 48) {
        for (int p = 0; p < 3; ++p) w.push_back(tenths(v.voltageThd[p]));
        w.push_back(tenths(v.voltage3rd));
        w.push_back(tenths(v.voltage5th));
    }
    if (bytes == 48) {
        for (int p = 0; p < 3; ++p) w.push_back(tenths(v.currentThd[p]));
        for (int p = 0; p < 3; ++p) w.push_back(tenths(v.current3rd[p]));
    }
    if (bytes == 50) {
        for (int p = 0; p < 3; ++p) {
            w.push_back(tenths(v.maxVolts[p]));
            w.push_back(tenths(v.minVolts[p]));
        }
        for (int k = 0; k < 3; ++k) {
            w.push_back(tenths(v.maxVoltsPP[k]));
            w.push_back(tenths(v.minVoltsPP[k]));
        }
    }
}

}  // namespace

int recordBytes(const RecordingSetup &setup)
{
    switch (setup.type) {
    case 0:
        if (setup.minMaxFlag != 0) return 50;
        return setup.harmonics >= 2 ? 48 : setup.harmonics == 1 ? 36 : 26;
    case 1:
        return 10;
    default:
        switch (setup.serviceType) {
        case 0: return 2;
        case 1: case 4: case 7: case 9: return 4;
        default: return 6;
        }
    }
}

int recordsPerDay(int intervalMinutes)
{
    return 1440 / std::max(intervalMinutes, 1);
}

int memoryRecords(int recordBytes)
{
    // Divides before multiplying: 24064 / 26 is 925, and times 8 that gives 7400 records of 26
    // bytes.
    return 24064 / std::max(recordBytes, 1) * 8;
}

std::vector<quint16> trendWords(const IntervalValues &v, int bytes, int offset)
{
    std::vector<quint16> w;
    if (v.blank) return std::vector<quint16>(static_cast<std::size_t>(bytes / 2), 0xFFFF);

    if (bytes <= 6) {
        for (int p = 0; p < bytes / 2; ++p) w.push_back(tenths(v.volts[p]));
        return w;
    }
    if (bytes == 10) {
        if (offset == 3) {
            for (int k = 0; k < 3; ++k) w.push_back(tenths(v.voltsPP[k]));
            w.push_back(tenths(v.volts[0]));
            w.push_back(tenths(v.volts[1]));
            return w;
        }
        const PowerWords pw =
            powerWords(v.kW[0] + v.kW[1] + v.kW[2], v.kVAr[0] + v.kVAr[1] + v.kVAr[2], 30.0, 3.0);
        for (int p = 0; p < 3; ++p) w.push_back(tenths(v.volts[p]));
        if (pw.coarse) w[0] |= kRangeBit;
        w.push_back(pw.p);
        w.push_back(pw.q);
        return w;
    }

    PowerWords pw[3];
    for (int p = 0; p < 3; ++p) pw[p] = powerWords(v.kW[p], v.kVAr[p], 10.0, 1.0);
    if (offset == 3) {
        for (int k = 0; k < 3; ++k) w.push_back(tenths(v.voltsPP[k]) | (pw[k].coarse ? kRangeBit : 0));
        for (int p = 0; p < 3; ++p) w.push_back(tenths(v.volts[p]));
    } else {
        for (int p = 0; p < 3; ++p) w.push_back(tenths(v.volts[p]) | (pw[p].coarse ? kRangeBit : 0));
    }
    for (int p = 0; p < 3; ++p) {
        w.push_back(pw[p].p);
        w.push_back(pw[p].q);
    }
    // Only offset 0 puts the line-to-line voltages after the power words; offset 3 has already
    // sent them first.
    if (offset == 0)
        for (int k = 0; k < 3; ++k) w.push_back(tenths(v.voltsPP[k]));
    w.push_back(tenths(v.ampsN));
    appendExtras(w, v, bytes);
    return w;
}

QByteArray hexWords(const std::vector<quint16> &words)
{
    QByteArray text;
    text.reserve(static_cast<qsizetype>(words.size()) * 4);
    // Each word becomes exactly four uppercase hex digits, zero-padded, so 10 becomes 000A.
    for (quint16 word : words) text += QByteArray::number(word, 16).rightJustified(4, '0').toUpper();
    return text;
}

}  // namespace sim
