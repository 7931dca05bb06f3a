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

// Length of the number at the start of `text` after leading blanks (0 when
// none) and its value; the reader uses it to tell a number from other text.
struct NumberPrefix {
    double value = 0.0;
    std::size_t consumed = 0;  // blanks and number together
    bool found = false;
};
NumberPrefix numberPrefix(std::string_view text);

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
