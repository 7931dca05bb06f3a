// The one check of every number a user types for the unit: one number and
// nothing else, within the box's range when it has one, or a message naming
// the box.

#include "numbertext.h"
#include "typednumber.h"

#include <gtest/gtest.h>

using namespace conv;

TEST(TypedNumber, OnlyAWholeNumberPassesAndTheMessageNamesTheBox)
{
    // Each case pairs a typed text with the value it must give, or nullopt where it must be
    // refused.
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"2000", 2000}, {" 1.05 ", 1.05}, {"-2.5", -2.5}, {".5", 0.5}, {"+3", 3}, {"1e3", 1000},
        {"2,000", std::nullopt},  // a thousands separator would have sent 2
        {"abc", std::nullopt},    {"1.0x", std::nullopt}, {"120 V", std::nullopt}, {"", std::nullopt},
        {"   ", std::nullopt},    {"1.2.3", std::nullopt}, {"-", std::nullopt},   {"Ω", std::nullopt},
    };
    for (const auto &c : cases) {
        const TypedNumber typed = fTypedNumber("CT Ratio", c.text);
        EXPECT_EQ(typed.value, c.value) << c.text;
        // The problem text is empty exactly when a value came back, so a pass never carries a
        // message and a refusal always does.
        EXPECT_EQ(typed.problem.isEmpty(), c.value.has_value()) << c.text;
    }
    // The message quotes the text without its outer blanks, here "2,000" from " 2,000 ".
    EXPECT_EQ(fTypedNumber("CT Ratio", " 2,000 ").problem,
              "CT Ratio: \"2,000\" is not a number.  Type digits, with a point for decimals.  Nothing was sent.");
    // numberOnly trims blanks too, but it refuses trailing words, so " 7 " gives 7 and "7 Enter
    // Command" gives nothing.
    EXPECT_EQ(numberOnly(u" 7 "), 7.0);
    EXPECT_EQ(numberOnly(u"7 Enter Command"), std::nullopt);
}

TEST(TypedNumber, ARangeTakesItsEndsAndRefusesWhatLiesOutside)
{
    const NumberRange factors{0.9, 1.1};
    const struct {
        const char *text;
        bool passes;
    } cases[] = {{"0.9", true}, {"1.1", true}, {"1.012", true}, {"0.8", false},
                 {"0.8999", false}, {"1.1001", false}, {"-1", false}, {"900", false}};
    // Both ends, 0.9 and 1.1, pass, while 0.8999 and 1.1001, just outside them, are refused.
    for (const auto &c : cases)
        EXPECT_EQ(fTypedNumber("Phase B Factor", c.text, factors).value.has_value(), c.passes) << c.text;
    EXPECT_EQ(fTypedNumber("Phase B Factor", "0.8", factors).problem,
              "Phase B Factor: 0.8 is outside 0.9 to 1.1.  Nothing was sent.");
    // With a range given, text that is not a number still gets the not-a-number message rather
    // than the range one.
    EXPECT_EQ(fTypedNumber("Phase B Factor", "xyz", factors).problem,
              "Phase B Factor: \"xyz\" is not a number.  Type digits, with a point for decimals.  Nothing was sent.");
}
