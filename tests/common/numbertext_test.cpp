/*
 * Pins down how numbers become text and back: a padded integer print, the shortest plain text up
 * to 15 significant digits, parsing of a leading number that ignores what follows, pattern
 * formatting that rounds half away from zero, and 16- and 32-bit conversions that round ties to
 * even and give an empty optional on overflow. Each table is checked row by row, so a failing row
 * names its input.
 */
#include "numbertext.h"
#include "rounding.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace conv;

TEST(PrintedInteger, SignPositionDigitsAndTrailingBlank)
{
    // A value that is not negative gets a blank where the sign would go, and every printed value
    // ends with one blank.
    EXPECT_EQ(printedInteger(2), " 2 ");
    EXPECT_EQ(printedInteger(-2), "-2 ");
    EXPECT_EQ(printedInteger(0), " 0 ");
    EXPECT_EQ(printedInteger(1440), " 1440 ");
}

TEST(PlainNumber, ShortestTextUpToFifteenDigits)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {1016.949152542372, "1016.94915254237"},
        {1100, "1100"},
        {0.25, "0.25"},
        {130, "130"},
        {-100, "-100"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {0.0012, "0.0012"},
        {1e20, "1E+20"},
        {2e-7, "2E-07"},
    };
    // 0.1 + 0.2 is not exactly 0.3 in binary, yet 15 significant digits round it back to 0.3; very
    // large or very small values switch to an exponent with a sign and two digits.
    for (const auto &c : cases) EXPECT_EQ(plainNumber(c.value), c.text) << c.value;
}

TEST(NumericValue, LeadingNumberTakenRestIgnored)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"  12.5abc", 12.5}, {"abc", 0},    {"", 0},       {"-3", -3},       {"+4", 4},
        {".5", 0.5},         {"1e3x", 1000}, {"1e", 1},    {"3,5223", 3},    {" 2 ", 2},
        {"1,5", 1},          {"-", 0},       {"- 5", 0},   {"2.5E-1", 0.25}, {"007", 7},
        {"1e-400", 0},       {"-.25", -0.25},
    };
    // Parsing stops at the first character that cannot continue a number, so a comma ends it and a
    // lone exponent mark is dropped; an underflow such as 1e-400 gives 0.
    for (const auto &c : cases) EXPECT_DOUBLE_EQ(numericValue(std::string_view(c.text)), c.value) << c.text;
    EXPECT_DOUBLE_EQ(numericValue(QStringLiteral("  42 Enter Command")), 42);
}

TEST(FormatNumber, PatternsRoundHalfAwayFromZero)
{
    const struct {
        double value;
        const char *pattern;
        const char *text;
    } cases[] = {
        {120, "######0.0", "120.0"},
        {-12.04, "######0.0", "-12.0"},
        {-0.04, "######0.0", "0.0"},  // rounds to zero: no minus sign
        {-0.05, "######0.0", "-0.1"},
        {0.125, "0.00", "0.13"},
        {2.675, "0.00", "2.68"},
        {0.456, "0.00", "0.46"},
        {-0.5, "0.00", "-0.50"},
        {12.34, "##0.0", "12.3"},
        {85, "##0.0", "85.0"},
        {9.99, "##0.0", "10.0"},
        {2000, "#####", "2000"},
        {1999.5, "#####", "2000"},
        {0, "#####", "0"},
        {7, "0#", "07"},
        {12, "0#", "12"},
        {5, "##", "5"},
        {37, "##", "37"},
        {4.5, "##0.000", "4.500"},
        {-26.936, "##0.000", "-26.936"},
        {0.33333, "#0.000", "0.333"},
        {1234.5678, "####0.000", "1234.568"},
        {99.95, "###0.0", "100.0"},
        {230.04, "####0.0", "230.0"},
        {1.0005, "0.000", "1.001"},
        {123456789.25, "########0.0", "123456789.3"},
    };
    // Rows such as 2.675 and 1.0005, which a double holds just below the half, still round up, so
    // the rounding does not follow the raw binary value.
    for (const auto &c : cases) EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.pattern)), c.text) << c.value << " " << c.pattern;
}

TEST(FormatNumber, HarmonicTableLineFromPaddedPatterns)
{
    // Harmonic 5 at 4.5 % and -26.936 dB: 4 blanks, 5, 10 blanks, 4.500%, 7 blanks, -26.936.
    QString line = QStringLiteral("   ") + padLeft(formatNumber(5, u"##"), 2) + QStringLiteral("       ") +
                   padLeft(formatNumber(4.5, u"##0.000"), 8) + QStringLiteral("%      ") +
                   padLeft(formatNumber(-26.936, u"##0.000"), 8);
    EXPECT_EQ(line, "    5          4.500%       -26.936");
    EXPECT_EQ(line.size(), 35);
    EXPECT_EQ(padLeft(QStringLiteral("123456"), 3), "123456");  // never cut
}

TEST(NumberText, IndependentOfRegionalSettings)
{
    const QLocale previous;
    // German settings write a decimal comma, yet these calls must still read and write a point;
    // both locales are put back at the end so later tests are not affected.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(numericValue(std::string_view("1.5")), 1.5);
    EXPECT_EQ(formatNumber(1.5, u"0.00"), "1.50");
    EXPECT_EQ(plainNumber(0.25), "0.25");
    QLocale::setDefault(previous);
    std::setlocale(LC_ALL, "C");
}

TEST(Rounding, NearestTiesToEvenAndOverflowReported)
{
    const struct {
        double value;
        std::optional<std::int16_t> expected;
    } cases16[] = {
        {8.5, 8},       {9.5, 10},     {-8.5, -8},          {-9.5, -10},          {2.4, 2},
        {2.6, 3},       {0.5, 0},      {1.5, 2},            {32767.4, 32767},     {32767.5, std::nullopt},
        {-32768.5, -32768}, {-32769, std::nullopt}, {40000, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    // Ties go to the even neighbour, so 8.5 gives 8 and 9.5 gives 10; 32767.5 would round to
    // 32768, past the 16-bit range, so it is empty, while -32768.5 rounds to -32768 and fits.
    for (const auto &c : cases16) EXPECT_EQ(toInt16(c.value), c.expected) << c.value;

    EXPECT_EQ(toInt32(2147483646.5), 2147483646);
    EXPECT_EQ(toInt32(-2147483648.0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(toInt32(3e9), std::nullopt);
    EXPECT_EQ(toInt32(96.0), 96);
}
