// The trend records of the unit read back, through a decoder written here on
// its own from the record file rules, as the values the unit measured.

#include "exchange.h"
#include "trendrecord.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>

using namespace sim;

namespace {

using Values = std::array<double, 25>;

// Word j from the four characters at 4j + 1; FFFF-style groups are negative;
// a short group is read as far as it has hexadecimal digits.
double word(const QString &line, int j)
{
    // Word j is the four characters at 4j, read as hexadecimal up to the first other character;
    // "FF9C" is 65436, which is at least 0x8000 and so becomes -100, while a group cut short by
    // the end of the line stays unsigned.
    const QString group = line.mid(4 * j, 4);
    int value = 0;
    for (QChar ch : group) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(ch.toUpper());
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return group.size() == 4 && value >= 0x8000 ? value - 65536 : value;
}

// Turns a power pair into the current and angle stored at currentAt and currentAt + 1: the current
// is the magnitude times 100000 over the volts word, and the angle is in tenths of a degree from 0
// to 3600. For example p = 3, q = 4 with volts 1200 give s = 5, current 416.7 and angle 531.3; p <
// 0 adds 1800, and p == 0 gives angle 0.
void backFigure(Values &v, double p, double q, double volts, int currentAt)
{
    const double s = std::sqrt(p * p + q * q);
    double theta = p == 0 ? 0 : std::atan(q / p) * 1800 / 3.141593;
    if (p < 0)
        theta += 1800;
    else if (theta < 0)
        theta += 3600;
    v[currentAt] = volts != 0 ? s * 100000 / volts : 0;
    v[currentAt + 1] = theta;
}

// The 25 values of one record line, before the division by 10.
Values decode(const QString &line, int recordBytes, float firmware)
{
    Values v{};
    // c is the word offset: 3 from firmware 3.1 on, 0 before.
    const int c = 3.1f <= firmware ? 3 : 0;
    // Reads as many words as the record has characters for, up to 25; a 10-byte record has 20
    // characters and gives words 0 to 4.
    for (int j = 0; 4 * j + 1 <= 2 * recordBytes && j < 25; ++j) v[j] = word(line, j);
    // m is the index of the last word, recordBytes/2 - 1; a record whose words 0 to m are all -1
    // (FFFF groups) is blank and decodes to zeros.
    const int m = static_cast<int>(std::lround(recordBytes / 2.0 - 1));
    if (std::all_of(v.begin(), v.begin() + m + 1, [](double x) { return x == -1; }))
        std::fill(v.begin(), v.begin() + m + 1, 0.0);
    // Records of 6 bytes or fewer hold only volts: with c = 3 they move from words 0 to 2 up to 3
    // to 5, and the words after them, up to c + 8, are cleared.
    if (recordBytes == 2 || recordBytes == 4 || recordBytes == 6) {
        for (int l = 0; l < c; ++l) {
            v[l + 3] = v[l];
            v[l] = 0;
        }
        for (int k = recordBytes / 2 + c; k <= c + 8; ++k) v[k] = 0;
    } else if (recordBytes == 10) {
        double p, q;
        if (v[c] >= 0) {
            p = v[c + 3] / 30;
            q = v[c + 4] / 30;
        } else {
            v[c] = static_cast<int>(v[c]) & 0x7FFF;
            p = v[c + 3] / 3;
            q = v[c + 4] / 3;
        }
        // Each phase gets the same total power, figured back against its own volts word, into
        // words 2i + 3 and 2i + 4.
        for (int i = c; i <= c + 2; ++i) backFigure(v, p, q, v[i], 2 * i + 3);
    } else {
        // Larger records carry one pair per phase. The sign of word a marks that phase as coarse:
        // this word holds phase volts at c = 0 and line-to-line volts at c = 3. Fine pairs are
        // divided by 10, and coarse pairs are used as they stand.
        for (int a = 0; a < 3; ++a) {
            double p, q;
            if (v[a] >= 0) {
                p = v[2 * a + c + 3] / 10;
                q = v[2 * a + c + 4] / 10;
            } else {
                v[a] = static_cast<int>(v[a]) & 0x7FFF;
                p = v[2 * a + c + 3];
                q = v[2 * a + c + 4];
            }
            backFigure(v, p, q, v[c + a], 2 * a + c + 3);
        }
    }
    for (double &x : v) x /= 10;  // as the trend file holds them
    return v;
}

double angleGap(double a, double b)
{
    // Distance around the circle in degrees: 350 and 10 are 20 apart, not 340.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// What each decoded field should hold, and how near, given how finely the
// record quantises it: tenths of volts, power in `perKW` steps per kW.
struct Check {
    int field;
    double expected;
    double tolerance;
    bool angle = false;
};

std::vector<Check> expectedFields(const IntervalValues &t, int bytes, int c, const std::array<bool, 3> &coarse)
{
    std::vector<Check> checks;
    // Half a tenth, plus a tiny margin, so that a value exactly half a tenth away still passes.
    const double volt = 0.05 + 1e-9;
    auto amps = [&](double volts, double current, double perKW) {
        // A power word can be off by half a step, 0.5/perKW kW, in each of p and q, hence the
        // square root of 2. The current's tolerance is that error over volts, plus the volts
        // rounding scaled by the current, plus 0.051 for the current's own tenths. At perKW 10 and
        // 120 V the power term is about 0.59 A.
        const double powerError = 0.5 / perKW * std::sqrt(2.0);
        return Check{0, current, powerError * 1000 / volts + current * volt / volts + 0.051};
    };
    auto angle = [&](double kva, double deg, double perKW) {
        const double powerError = 0.5 / perKW * std::sqrt(2.0);
        // The angle's tolerance is the angle that power error can turn the pair by; asin is capped
        // at 1 so that small loads allow any angle.
        return Check{0, deg, std::asin(std::min(1.0, powerError / kva)) * 180 / std::numbers::pi + 0.051, true};
    };
    auto at = [](Check check, int field) {
        check.field = field;
        return check;
    };
    // Volts-only records check one volts word for every two bytes, starting at offset c.
    if (bytes <= 6) {
        for (int p = 0; p < bytes / 2; ++p) checks.push_back({c + p, t.volts[p], volt});
        return checks;
    }
    if (bytes == 10) {
        // With c = 3 a 10-byte record holds three line-to-line volts and two phase volts, and no
        // power.
        if (c == 3) {
            for (int k = 0; k < 3; ++k) checks.push_back({k, t.voltsPP[k], volt});
            checks.push_back({3, t.volts[0], volt});
            checks.push_back({4, t.volts[1], volt});
            return checks;
        }
        // The single pair is the service total, so each phase expects the total kVA over its own
        // volts as its current and the total's angle; a zero volts word must give a current of
        // exactly 0.
        const double kW = t.kW[0] + t.kW[1] + t.kW[2], kVAr = t.kVAr[0] + t.kVAr[1] + t.kVAr[2];
        const double kva = std::hypot(kW, kVAr);
        const double perKW = coarse[0] ? 3 : 30;
        for (int i = 0; i < 3; ++i) {
            checks.push_back({i, t.volts[i], volt});
            checks.push_back(t.volts[i] == 0 ? Check{3 + 2 * i, 0.0, 0.0}
                                             : at(amps(t.volts[i], kva * 1000 / t.volts[i], perKW), 3 + 2 * i));
            checks.push_back(at(angle(kva, std::atan2(kVAr, kW) * 180 / std::numbers::pi, perKW), 4 + 2 * i));
        }
        return checks;
    }
    for (int p = 0; p < 3; ++p) {
        // Per-phase records: 10 steps per kW in the fine range, 1 in the coarse. The volts and
        // line-to-line fields trade places with c. A phase with zero volts gets no current or
        // angle check, so those fields must decode to 0.
        const double perKW = coarse[p] ? 1 : 10;
        checks.push_back({c == 0 ? p : 3 + p, t.volts[p], volt});
        checks.push_back({c == 0 ? 9 + p : p, t.voltsPP[p], volt});
        if (t.volts[p] == 0) continue;
        checks.push_back(at(amps(t.volts[p], t.amps[p], perKW), 2 * p + c + 3));
        checks.push_back(at(angle(std::hypot(t.kW[p], t.kVAr[p]), t.angle[p], perKW), 2 * p + c + 4));
    }
    // Neutral current sits at word 12. A 36-byte record adds voltage THD and the 3rd and 5th
    // harmonics, 48 bytes add current THD and the 3rd harmonic, and 50 bytes add maximum and
    // minimum volts.
    checks.push_back({12, t.ampsN, volt});
    if (bytes == 36 || bytes == 48) {
        for (int p = 0; p < 3; ++p) checks.push_back({13 + p, t.voltageThd[p], volt});
        checks.push_back({16, t.voltage3rd, volt});
        checks.push_back({17, t.voltage5th, volt});
    }
    if (bytes == 48) {
        for (int p = 0; p < 3; ++p) checks.push_back({18 + p, t.currentThd[p], volt});
        for (int p = 0; p < 3; ++p) checks.push_back({21 + p, t.current3rd[p], volt});
    }
    if (bytes == 50) {
        for (int p = 0; p < 3; ++p) {
            checks.push_back({13 + 2 * p, t.maxVolts[p], volt});
            checks.push_back({14 + 2 * p, t.minVolts[p], volt});
            checks.push_back({19 + 2 * p, t.maxVoltsPP[p], volt});
            checks.push_back({20 + 2 * p, t.minVoltsPP[p], volt});
        }
    }
    return checks;
}

struct Layout {
    int type, minMax, harmonics, service, bytes;
};

// Each entry gives the type, minMax flag, harmonics and service, then the record size in bytes the
// unit should report for them.
constexpr Layout kLayouts[] = {
    {2, 0, 0, 0, 2}, {2, 0, 0, 1, 4}, {2, 0, 0, 2, 6}, {1, 0, 0, 2, 10},
    {0, 0, 0, 2, 26}, {0, 0, 1, 5, 36}, {0, 0, 2, 8, 48}, {0, 3, 0, 6, 50},
};

struct Counts {
    int records = 0;
    int coarse = 0;  // records with a power word in the coarse range
};

// Decodes every record of every day the unit holds and compares each field
// with what the unit measured.
Counts compareAllDays(const UnitSettings &settings, const Layout &layout)
{
    UnitSettings s = settings;
    s.setup.type = layout.type;
    s.setup.minMaxFlag = layout.minMax;
    s.setup.harmonics = layout.harmonics;
    s.setup.serviceType = layout.service;
    UnitModel unit(s);
    const float firmware = firmwareNumber(s.firmware);
    const int c = wordOffset(s.firmware);
    // The second line of the rc reply gives the record size.
    EXPECT_EQ(ask(unit, "rc").lines.value(1), QString::number(layout.bytes));
    Counts counts;
    int blanks = 0;
    for (int d = 0; d < unit.daysAvailable(); ++d) {
        const QStringList listing = ask(unit, QStringLiteral("hi %1").arg(d)).lines;
        const DayRecords truth = *unit.day(d);
        // The first line of the listing is the day number and its date word; one line per record
        // follows.
        EXPECT_EQ(listing.value(0), QStringLiteral("%1,%2").arg(d).arg(truth.dateWord));
        EXPECT_EQ(listing.size(), 1 + static_cast<qsizetype>(truth.records.size()));
        for (std::size_t k = 0; k < truth.records.size() && k + 1 < static_cast<std::size_t>(listing.size()); ++k) {
            const QString &line = listing[static_cast<qsizetype>(k) + 1];
            const IntervalValues &t = truth.records[k];
            const Values v = decode(line, layout.bytes, firmware);
            EXPECT_EQ(line.size(), 2 * layout.bytes);
            ++counts.records;
            // Blank records must decode to all zeros, and nothing else is checked for them.
            if (t.blank) {
                ++blanks;
                EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](double x) { return x == 0; })) << line.toStdString();
                continue;
            }
            // The range bits tell how finely the power was recorded.
            std::array<bool, 3> coarse{};
            // Coarse flags come from the signs of words 0 to 2 only where they carry them: records
            // over 10 bytes, and 10-byte records at c = 0, which have one flag for their single
            // pair.
            if (layout.bytes > 10 || (layout.bytes == 10 && c == 0))
                for (int p = 0; p < (layout.bytes == 10 ? 1 : 3); ++p) coarse[p] = word(line, p) < 0;
            const bool anyCoarse = coarse[0] || coarse[1] || coarse[2];
            const std::vector<Check> checks = expectedFields(t, layout.bytes, c, coarse);
            counts.coarse += anyCoarse;
            std::vector<bool> checked(25, false);
            for (const Check &ch : checks) {
                checked[ch.field] = true;
                const double gap = ch.angle ? angleGap(v[ch.field], ch.expected) : std::fabs(v[ch.field] - ch.expected);
                EXPECT_LE(gap, ch.tolerance) << "day " << d << " record " << k << " field " << ch.field << ": "
                                             << v[ch.field] << " for " << ch.expected << " in " << line.toStdString();
            }
            // Any field that no check covers must decode to 0.
            for (int f = 0; f < 25; ++f)
                if (!checked[f]) {
                    EXPECT_EQ(v[f], 0) << "field " << f << " of " << line.toStdString();
                }
        }
    }
    // Each layout must yield over 300 records, with some blank but fewer than half.
    EXPECT_GT(counts.records, 300);
    EXPECT_GT(blanks, 0);
    EXPECT_LT(blanks, counts.records / 2);
    return counts;
}

}  // namespace

TEST(TrendRecords, DecodeToTheMeasuredValuesForEveryLayoutAndWordOffset)
{
    for (const char *firmware : {"3.0", "3.31"}) {
        for (const Layout &layout : kLayouts) {
            SCOPED_TRACE(std::string(firmware) + " bytes " + std::to_string(layout.bytes));
            // The default load always stays in the fine range.
            EXPECT_EQ(compareAllDays(testSettings(QString::fromLatin1(firmware)), layout).coarse, 0);
        }
    }
}

TEST(TrendRecords, LargePowersUseTheCoarseRangeAndStillDecode)
{
    // Loads that pass the fine range at the weekday peaks only.
    const std::pair<Layout, double> cases[] = {{{0, 0, 0, 6, 26}, 15000.0}, {{1, 0, 0, 2, 10}, 4000.0}};
    for (const char *firmware : {"3.0", "3.31"}) {
        for (const auto &[layout, amps] : cases) {
            UnitSettings s = testSettings(QString::fromLatin1(firmware));
            if (layout.bytes == 10 && wordOffset(s.firmware) == 3) continue;  // no power words
            s.loadAmps = amps;
            SCOPED_TRACE(std::string(firmware) + " bytes " + std::to_string(layout.bytes));
            const Counts counts = compareAllDays(s, layout);
            // The raised load reaches the coarse range in some records but in fewer than half.
            EXPECT_GT(counts.coarse, 0);
            EXPECT_LT(counts.coarse, counts.records / 2);
        }
    }
}

TEST(TrendRecords, WordsOfAKnownRecord)
{
    IntervalValues v;
    v.blank = false;
    v.volts = {120.0, 120.04, 119.96};
    v.voltsPP = {208.0, 0, 0};
    v.kW = {0.5, -0.25, 4000.0};  // phase C needs the coarse range
    v.kVAr = {0.3, 0.5, -100.0};
    v.ampsN = 1.5;
    // At c = 3 the line-to-line volts lead: 0820 is 2080 tenths, or 208 V. Phase C's 8000 is its
    // coarse flag on an empty word. Volts of 120.04 and 119.96 both give 04B0, and phase C's 4000
    // kW is kept as 0FA0 in the coarse range.
    EXPECT_EQ(hexWords(trendWords(v, 26, 3)),
              "0820" "0000" "8000" "04B0" "04B0" "04B0" "0005" "0003" "FFFE" "0005" "0FA0" "FF9C" "000F");
    // At c = 0 the phase volts come first, with phase C's coarse flag as the high bit of 84B0, and
    // the line-to-line volts move to words 9 to 11.
    EXPECT_EQ(hexWords(trendWords(v, 26, 0)),
              "04B0" "04B0" "84B0" "0005" "0003" "FFFE" "0005" "0FA0" "FF9C" "0820" "0000" "0000" "000F");
    EXPECT_EQ(hexWords(trendWords(v, 2, 0)), "04B0");
    v.blank = true;
    // A blank record is written as FFFF groups.
    EXPECT_EQ(hexWords(trendWords(v, 4, 3)), "FFFFFFFF");
}
