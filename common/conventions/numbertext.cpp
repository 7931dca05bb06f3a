/*
 * Turns numbers into the system's texts and texts back into numbers. Reading goes through
 * numberPrefix, which tries the inline plainDecimal first and falls back to std::from_chars for
 * exponents and long digit runs. numericValue, int16Value and numberOnly differ only in how much
 * of the text must be the number and how the value is returned. A patterned number is written
 * through a Decimal: shortestDecimal takes the shortest round-trip digits, roundDecimal rounds
 * them as text, and digitAt reads them out place by place. Rounding thus works on the decimal text
 * and not on the binary value.
 */
#include "numbertext.h"

#include "rounding.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace conv {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits of |value| with the position of the point: value equals
// 0.d1d2d3... x 10^pointPos. Uses the shortest text that reads back as value.
struct Decimal {
    std::string digits;  // no leading zeros; empty for zero
    int pointPos = 0;    // digits before the point
    bool negative = false;
};

// std::to_chars in scientific form with no precision gives the shortest digits that read back as
// the value. For 2.675 the text is 2.675e+00, which gives digits 2675 and pointPos 1. Zero gives
// 0e+00; its only digit is dropped as a trailing zero, leaving empty digits and pointPos 0.
Decimal shortestDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buf, res.ptr - buf);  // d.ddddde+XX
    auto ePos = text.find('e');
    int exponent = 0;
    // Steps over a "+" because from_chars does not accept it; a "-" in the exponent is read with
    // its sign.
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+'), text.data() + text.size(), exponent);
    for (char c : text.substr(0, ePos))
        if (isDigit(c)) d.digits.push_back(c);
    d.pointPos = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.pointPos = 0;
    return d;
}

// Rounds the decimal to `decimals` places, half away from zero.
void roundDecimal(Decimal &d, int decimals)
{
    // keep is how many leading digits survive. For 2.675 to 2 decimals keep is 3, and the dropped
    // 5 turns 267 into 268. For 9.96 to 1 decimal, the carry turns 99 into 00 and a 1 is put in
    // front with pointPos 2; this gives 100, trimmed to 1, which is 10.0.
    int keep = d.pointPos + decimals;  // digits to keep
    if (keep >= static_cast<int>(d.digits.size())) return;
    // A negative keep means the first digit lies below the first dropped place, so the value is
    // under half a unit of the last decimal. For example, 0.0006 to 2 decimals has pointPos -3 and
    // keep -1, and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        d.pointPos = 0;
        return;
    }
    // Only the first dropped digit decides. The sign is held apart in negative, so rounding the
    // magnitude up rounds away from zero.
    bool roundUp = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.pointPos = 0;
}

// The digit at a decimal place: 0 the units, 1 the tens, -1 the tenths.
char digitAt(const Decimal &d, int place)
{
    // Places outside the stored digits read as zeros. This supplies both the leading zeros a
    // pattern asks for and the decimals past the last digit. For 7 (digits 7, pointPos 1), place 1
    // gives 0, so "0#" writes 07.
    int index = d.pointPos - 1 - place;
    if (index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
    return d.digits[index];
}

}  // namespace

QString printedInteger(long long value)
{
    // The minus takes the place of the leading blank, so both signs give the same width for the
    // same count of digits.
    return (value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value)) + QLatin1Char(' ');
}

QString plainNumber(double value)
{
    if (!std::isfinite(value)) return QStringLiteral("0");
    char buf[40];
    // %.15g drops trailing zeros and takes the exponent form when the decimal exponent is below -4
    // or at least 15.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string text(buf);
    if (text == "-0") text = "0";
    auto e = text.find('e');
    if (e == std::string::npos) return QString::fromLatin1(text.c_str());
    // 1e+20 -> 1E+20, 2e-07 -> 2E-07
    text[e] = 'E';
    return QString::fromLatin1(text.c_str());
}

// consumed counts from the start of the text, leading blanks included, so a caller compares it
// with the full length. The fast path is used unless an e or E follows, because then its digits
// are only a mantissa.
NumberPrefix numberPrefix(std::string_view text)
{
    NumberPrefix result;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t start = i;
    double plain = 0.0;
    if (std::size_t length = plainDecimal(text.substr(i), plain)) {
        const std::size_t next = i + length;
        if (next >= text.size() || (text[next] != 'e' && text[next] != 'E')) {
            result.value = plain;
            result.consumed = next;
            result.found = true;
            return result;
        }
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissaStart = i;
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) { ++i; digits = true; }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) { ++i; digits = true; }
    }
    // A sign or point with no digits is no number: found stays false and consumed stays 0.
    if (!digits) return result;
    std::size_t end = i;
    // The exponent is taken only when a digit follows its optional sign. For "3e" or "3e+", only
    // the 3 is consumed.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            end = j;
        }
    }
    // Numbers with an exponent or many digits; from_chars takes no "+", so
    // the sign is applied here. No allocation either.
    double value = 0.0;
    auto res = std::from_chars(text.data() + mantissaStart, text.data() + end, value);
    // On overflow from_chars leaves value unset, so the result is chosen from the text. An
    // exponent with a minus means the value is too small and reads as 0; otherwise it is too large
    // and reads as infinity.
    if (res.ec == std::errc::result_out_of_range) {
        const bool tiny = text.substr(mantissaStart, end - mantissaStart).find("e-") != std::string_view::npos ||
                          text.substr(mantissaStart, end - mantissaStart).find("E-") != std::string_view::npos;
        value = tiny ? 0.0 : HUGE_VAL;
    }
    // text[start] is the first character after the blanks, so the sign is read there, although
    // from_chars read from past it.
    result.value = text[start] == '-' ? -value : value;
    result.consumed = end;
    result.found = true;
    return result;
}

double numericValue(std::string_view text)
{
    return numberPrefix(text).value;
}

double numericValue(QStringView text)
{
    // Each character becomes one Latin-1 byte, so the byte count equals text.size().
    return numericValue(std::string_view(text.toLatin1().constData(), text.size()));
}

int int16Value(QStringView text)
{
    // A text with no number gives 0.0, which rounds to 0. A value outside -32768 to 32767 also
    // gives 0.
    return toInt16(numericValue(text)).value_or(0);
}

std::optional<double> numberOnly(QStringView text)
{
    // Blanks are trimmed first. "12 x" leaves the x unconsumed and gives nothing, and an empty
    // text gives nothing because it holds no number.
    const QByteArray bytes = text.trimmed().toLatin1();
    const NumberPrefix prefix = numberPrefix(std::string_view(bytes.constData(), bytes.size()));
    if (!prefix.found || prefix.consumed != std::size_t(bytes.size())) return std::nullopt;
    return prefix.value;
}

QString formatNumber(double value, QStringView pattern)
{
    int point = pattern.indexOf(QLatin1Char('.'));
    QStringView integerPart = point < 0 ? pattern : pattern.left(point);
    // Every character after the point counts as a decimal, whatever it is: "##0.000" gives 3.
    int decimals = point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
    // Zeros are shown from the leftmost "0" of the integer part on ("0#" of 7 is 07).
    const qsizetype firstZero = integerPart.indexOf(QLatin1Char('0'));
    int minIntegerDigits = firstZero < 0 ? 0 : static_cast<int>(integerPart.size() - firstZero);
    // Keeps a pattern made only of "#", such as "#####", from writing nothing for 0.
    if (minIntegerDigits == 0 && decimals == 0) minIntegerDigits = 1;

    Decimal d = std::isfinite(value) ? shortestDecimal(value) : Decimal{};
    roundDecimal(d, decimals);

    QString out;
    // The sign is tested after rounding, so -0.04 to one decimal gives 0.0 and not -0.0.
    if (d.negative && !d.digits.empty()) out += QLatin1Char('-');
    // More integer digits than the pattern asks for are still written: 1234.5 with "##0.0" gives
    // 1234.5.
    int integerDigits = std::max(d.pointPos, minIntegerDigits);
    for (int place = integerDigits - 1; place >= 0; --place)
        out += QLatin1Char(digitAt(d, place));
    if (decimals > 0) {
        out += QLatin1Char('.');
        for (int k = 1; k <= decimals; ++k) out += QLatin1Char(digitAt(d, -k));
    }
    return out;
}

QString twoDigits(int value)
{
    // rightJustified pads but never cuts, so 123 stays 123.
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString padLeft(const QString &text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

}  // namespace conv
