#pragma once

// The system's number texts, shared by both programs, by the unit link and by
// every file they write.
//
// Choices made here once, for both programs:
// - The numeric value of a text skips leading blanks and takes an optional sign
//   and the longest decimal number (digits, one point, an optional exponent);
//   the rest is ignored and no number gives 0. The decimal point is always ".",
//   whatever the computer's regional settings.
// - A format pattern rounds the number's shortest decimal text half away from
//   zero (0.125 to two decimals gives 0.13, 2.675 gives 2.68). A result that
//   rounds to zero carries no minus sign.
// - A pattern whose integer part has no "0" still shows one integer digit when
//   it has no decimals ("#####" of 0 gives "0"), and none before a point
//   (a hypothetical "#.0" of 0.5 would give ".5"; no pattern in use does that).
// - A number's plain text has up to 15 significant digits, no exponent between
//   1E-5 and 1E+15, and otherwise the form 1.5E+20 / 2E-07.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string_view>

namespace conv {

// " 2 " and "-2 ": the digits between a sign position (blank when not
// negative) and one trailing blank.
QString printedInteger(long long value);

// Plain decimal text with up to 15 significant digits: 1016.94915254237,
// 1100, 0.25, -3.5.
QString plainNumber(double value);

// The numeric value of a text, as read from the unit and from files.
double numericValue(std::string_view text);
double numericValue(QStringView text);
// The numeric value rounded to a 16-bit integer (ties to even), as the unit's
// reply lines are read; 0 when it does not fit.
int int16Value(QStringView text);
// The value of a text that holds one number and nothing else, blanks around
// it aside; nothing otherwise. Where a stray or lost character must not pass
// as the number before it: a reply field, a number typed for the unit.
std::optional<double> numberOnly(QStringView text);

// Length of the number at the start of `text` after leading blanks (0 when
// none) and its value; the reader uses it to tell a number from other text.
struct NumberPrefix {
    double value = 0.0;
    std::size_t consumed = 0;  // blanks and number together
    bool found = false;
};
NumberPrefix numberPrefix(std::string_view text);

// The plain decimal number at the very start of `text`: an optional sign, at
// most 19 digits with an optional point, and no exponent. Its value is the
// digits as one integer divided by a power of ten, both exact, so it is
// rounded once and equals what std::from_chars gives. Returns the characters
// it takes, 0 when the text starts with no such number (too many digits
// included). The readers of numbers try it first, as nearly every number in
// the files is of this kind; it neither allocates nor calls out.
inline std::size_t plainDecimal(std::string_view text, double &value)
{
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                              1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fraction = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        mantissa = mantissa * 10 + static_cast<unsigned>(text[i++] - '0');
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            mantissa = mantissa * 10 + static_cast<unsigned>(text[i++] - '0');
            ++digits;
            ++fraction;
        }
    }
    if (digits == 0 || digits > 19 || mantissa > (std::uint64_t{1} << 53)) return 0;
    const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    return i;
}

// A number written with one of the system's numeric patterns: "######0.0",
// "##0.0", "0.000", "#####", "0#", "##" ... Integer digits are always shown
// from the leftmost "0" of the integer part on, and a "#" before it only when
// needed; the count of characters after the point is the count of decimals.
QString formatNumber(double value, QStringView pattern);

// The decimal text of `value` with a leading "0" when it has one character
// (7 gives "07", 12 gives "12"): months, days, hours and two-digit years.
QString twoDigits(int value);

// `text` padded with leading blanks to `width` characters; never cut.
QString padLeft(const QString &text, int width);

}  // namespace conv
