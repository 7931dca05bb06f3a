/*
 * Decodes one hexadecimal trend record into trend values. decodeTrendRecord reads signed 16-bit
 * words with recordWord and zeroes a record whose words are all -1 (FFFF). Then, by the record's
 * width, it either shifts the voltage words or runs a back-calculation. zBackFig3 and zBackFig1
 * turn each power pair p, q into a magnitude scaled by a voltage and an angle in tenths of a
 * degree. They write both over the pair in place.
 */
#include "trenddecoder.h"

#include "rounding.h"

#include <algorithm>
#include <cmath>

namespace download {

namespace {

// The angle constant the unit's records were scaled with; keep it, not M_PI,
// so the angles match those of earlier downloads to the last digit.
constexpr double kPi = 3.141593;

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// Bit 15 of a voltage word marks the unit's other range: strip it and say so.
bool takeRangeFlag(double &word)
{
    if (word >= 0) return false;
    // Negative words come from recordWord's two's-complement reading of 8000 to FFFF, and masking
    // with 0x7FFF drops bit 15. For example, 0x8064 was read as -32668 and becomes 100.
    word = static_cast<double>(static_cast<std::int32_t>(word) & 0x7FFF);
    return true;
}

// Angle in tenths of a degree, 0 to below 3600.
double angleTenths(double p, double q)
{
    // atan only covers -90 to 90 degrees. So p < 0 adds 180 degrees, and a negative result with p
    // >= 0 adds 360. For example, p = -1, q = 1 gives -450 + 1800 = 1350. A p of 0 gives 0
    // whatever q is.
    double theta = p == 0 ? 0.0 : std::atan(q / p) * 1800.0 / kPi;
    if (p < 0)
        theta += 1800;
    else if (theta < 0)
        theta += 3600;
    return theta;
}

int roundedInt(double value)
{
    // When conv::toInt16 gives nothing, the result is 0.
    return conv::toInt16(value).value_or(0);
}

}  // namespace

int wordOffset(float firmwareVersion)
{
    return 3.1f <= firmwareVersion ? 3 : 0;
}

bool isWholeRecord(QStringView line, int recordBytes)
{
    return line.size() == 2 * recordBytes &&
           std::all_of(line.begin(), line.end(), [](QChar c) { return hexDigit(c) >= 0; });
}

int recordWord(QStringView line, int j)
{
    const QStringView group = line.mid(4 * j, 4);
    int value = 0;
    int digits = 0;
    for (QChar c : group) {
        const int d = hexDigit(c);
        if (d < 0) break;
        value = value * 16 + d;
        ++digits;
    }
    // Only a full four-digit group is sign-extended: "FFFF" gives -1, while a three-digit "FFF"
    // stays 4095.
    if (digits == 4 && value >= 0x8000) value -= 0x10000;
    return value;
}

void zBackFig3(records::TrendValues &v, int c)
{
    for (int a = 0; a < 3; ++a) {
        // Phase a's pair sits at 2a + c + 3 and 2a + c + 4, after the voltage words.
        double p = v[2 * a + c + 3];
        double q = v[2 * a + c + 4];
        // Without the range flag, the pair is scaled down by a further 10.
        if (!takeRangeFlag(v[a])) {
            p /= 10;
            q /= 10;
        }
        const double s = std::sqrt(p * p + q * q);
        const double theta = angleTenths(p, q);
        const double volts = v[c + a];
        // The magnitude times 100000 over the phase voltage; a zero voltage gives 0 instead of a
        // division by zero.
        v[2 * a + c + 3] = volts != 0 ? s * 100000 / volts : 0;
        v[2 * a + c + 4] = theta;
    }
}

void zBackFig1(records::TrendValues &v, int c)
{
    const bool otherRange = takeRangeFlag(v[c]);
    // The one power pair is divided by 3 in the flagged range and by 30 otherwise. Its magnitude
    // and angle are then written against each of the three voltages.
    const double divisor = otherRange ? 3 : 30;
    const double p = v[c + 3] / divisor;
    const double q = v[c + 4] / divisor;
    const double s = std::sqrt(p * p + q * q);
    const double theta = angleTenths(p, q);
    for (int i = c; i <= c + 2; ++i) {
        v[2 * i + 3] = v[i] != 0 ? s * 100000 / v[i] : 0;
        v[2 * i + 4] = theta;
    }
}

records::TrendValues decodeTrendRecord(QStringView line, int recordBytes, int c)
{
    records::TrendValues v{};
    // Reads at most kTrendValues words, and only words whose first character lies within the
    // line's 2 * recordBytes characters.
    for (int j = 0; 4 * j + 1 <= 2 * recordBytes && j < records::kTrendValues; ++j) v[j] = recordWord(line, j);

    // The index of the record's last word. For example, 10 bytes give 5 words, last index 4; wide
    // records are capped at kTrendValues - 1.
    const int last = std::min(roundedInt(recordBytes / 2.0 - 1), records::kTrendValues - 1);
    if (last >= 0 && std::all_of(v.begin(), v.begin() + last + 1, [](double w) { return w == -1; }))
        std::fill(v.begin(), v.begin() + last + 1, 0.0);

    // Records of 2, 4 and 6 bytes carry no power words. The first c words move up by 3, and the
    // places from recordBytes / 2 + c to c + 8 are cleared.
    if (recordBytes == 2 || recordBytes == 4 || recordBytes == 6) {
        for (int l = 0; l < c; ++l) {
            v[l + 3] = v[l];
            v[l] = 0;
        }
        for (int k = roundedInt(recordBytes / 2.0 + c); k <= c + 8; ++k) v[k] = 0;
    } else if (recordBytes == 10) {
        zBackFig1(v, c);
    } else {
        zBackFig3(v, c);
    }
    return v;
}

}  // namespace download
