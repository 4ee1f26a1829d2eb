// NumberText: reals and cents as the player reads them, half-up rounding, and reading the
// integer at the start of a text.
#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>

TEST(NumberTextTest, RealsReadInTheirShortestForm) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double value; const char* text; };
    // Fifteen significant digits are the limit: 123456789012345 has exactly fifteen and stays
    // plain, while the sixteen digits of 1234567890123456 are rounded and need an exponent. At the
    // small end 0.0001 is still plain and 0.00001 is not. Negative zero loses its sign.
    const Case cases[] = {
        {57 * 0.01, "0.57"},   // 0.5700000000000001 before the 15-digit cut
        {250 * 0.01, "2.5"},
        {1000 * 0.01, "10"},
        {150 / 100.0, "1.5"},
        {300 / 100.0, "3"},
        {0.1 + 0.2, "0.3"},
        {-12.75, "-12.75"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346e+15"},
        {1e21, "1e+21"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {0.0, "0"},
        {-0.0, "0"},
        {nan, "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText::realToText(c.value), c.text);
    }
}

TEST(NumberTextTest, RealsIgnoreTheLocale) {
    // Where a comma-decimal locale is installed, printf would write "2,5"; skip otherwise.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the buffer the returned
    // pointer refers to.
    const std::string saved = previous ? previous : "C";
    // A failed setlocale returns null and leaves the locale as it was, so the skip has nothing to
    // restore. The second name is tried only if the first is not installed.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    const std::string text = NumberText::realToText(2.5);
    // The locale belongs to the whole process, so it is put back as soon as the text is made;
    // otherwise later tests would run under it.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "2.5");
}

TEST(NumberTextTest, CentsAlwaysShowTwoDecimals) {
    struct Case { std::int64_t cents; const char* text; };
    // Amounts between -99 and -1 have a whole part of zero, which carries no sign, so the minus
    // must come from the amount itself: -5 gives "-0.05". The smallest 64-bit value has no
    // positive counterpart, so simply negating it would overflow.
    const Case cases[] = {
        {0, "0.00"},
        {5, "0.05"},
        {-5, "-0.05"},
        {-250, "-2.50"},
        {100, "1.00"},
        {12345, "123.45"},
        {-99, "-0.99"},
        {std::numeric_limits<std::int64_t>::max(), "92233720368547758.07"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(NumberText::centsToTwoDecimals(c.cents), c.text);
    }
}

TEST(NumberTextTest, MoneyInMessagesDropsTrailingZeros) {
    struct Case { int cents; const char* text; };
    // The same 250 cents that centsToTwoDecimals writes as "2.50" read "2.5" here, and whole
    // amounts lose the point too.
    const Case cases[] = {{250, "2.5"}, {1000, "10"}, {57, "0.57"}, {0, "0"}, {-5, "-0.05"}, {1, "0.01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(NumberText::moneyText(c.cents), c.text);
    }
}

TEST(NumberTextTest, RoundHalfUpIsFloorOfXPlusHalf) {
    struct Case { double x; double rounded; };
    // Ties go towards positive infinity, unlike std::round, which takes them away from zero: -2.5
    // + 0.5 is -2, whose floor is -2, while -2.6 + 0.5 is -2.1, whose floor is -3. At 1e300 adding
    // a half changes nothing.
    const Case cases[] = {
        {0.5, 1}, {1.5, 2}, {2.4999, 2}, {-0.5, 0}, {-1.5, -1}, {-2.5, -2}, {-2.6, -3},
        {0.49999999999999994, 1},  // the sum rounds to 1 before the floor
        {1e300, 1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(NumberText::roundHalfUp(c.x), c.rounded);
    }
    // NaN compares unequal to itself, so it can't be a row in the table above.
    EXPECT_TRUE(std::isnan(NumberText::roundHalfUp(std::numeric_limits<double>::quiet_NaN())));

    EXPECT_EQ(NumberText::roundHalfUpToInt(-2.5), -2);
    // Results beyond 32 bits are clamped to the nearest limit and NaN becomes 0, since a plain
    // cast of such doubles to an integer is undefined.
    EXPECT_EQ(NumberText::roundHalfUpToInt(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(NumberText::roundHalfUpToInt(-1e300), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(NumberText::roundHalfUpToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(NumberTextTest, ParseLeadingIntReadsTheIntegerPrefix) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case { const char* text; std::optional<std::int32_t> value; };
    // Leading blanks and a single sign are accepted, then digits up to the first other character:
    // "3.99" gives 3, and "0x1F" stops at the x and gives 0. Without a digit in that place the
    // answer is nullopt, which keeps "abc" apart from a real 0. Values too large for 32 bits are
    // clamped, not wrapped.
    const Case cases[] = {
        {"42", 42},
        {"12px", 12},
        {"3.99", 3},
        {"  \t7", 7},
        {"+5", 5},
        {"-17 apples", -17},
        {"007", 7},
        {"-0", 0},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"-2147483648", kMin},
        {"-2147483649", kMin},
        {"999999999999999999999999999999", kMax},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"x12", std::nullopt},
        {"0x1F", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText::parseLeadingInt(c.text), c.value);
    }
}
