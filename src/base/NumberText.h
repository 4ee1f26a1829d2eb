#pragma once
// NumberText: the game's own ways of turning numbers into text and back, shared by every
// subsystem that shows or reads amounts (chat lines, join texts, bet and shop panels).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class NumberText {
public:
    // The shortest-looking decimal form: up to 15 significant digits, trailing zeros and a
    // trailing point dropped, exponent form for very large and very small magnitudes (the
    // "%.15g" rules, independent of the locale). So 57 × 0.01 reads "0.57", 250 × 0.01 "2.5"
    // and 1000 × 0.01 "10". Values with no decimal form read "NaN", "Infinity" and
    // "-Infinity", and negative zero reads "0": a player should never see "-0".
    static std::string realToText(double value);

    // Cents as "-" when negative, the whole units, ".", then exactly two digits of cents:
    // −5 reads "-0.05", 12345 "123.45". Works on the magnitude in unsigned 64 bits, so the
    // extremes of int64 print without overflow.
    static std::string centsToTwoDecimals(std::int64_t cents);

    // Cents as the game's messages show money: cents × 0.01 in realToText's form, so 250
    // reads "2.5" and 1000 "10".
    static std::string moneyText(int cents) { return realToText(cents * 0.01); }

    // Cents as the game's panels show a player's cash: "$" ("-$" when negative), the dollars
    // with "," between groups of three, and "." with two digits of cents only under $1,000.
    // Works on the magnitude in 64 bits, so the most negative 32-bit amount and sums of two
    // amounts print whole.
    static std::string cashText(long long cents);

    // floor(x + 0.5): halves go up (−2.5 gives −2). The addition rounds first, so
    // 0.49999999999999994 gives 1. NaN and infinities pass through.
    static double roundHalfUp(double x);
    // roundHalfUp as a 32-bit integer, saturating beyond the range; NaN gives 0.
    static std::int32_t roundHalfUpToInt(double x);

    // The integer at the start of the text: leading white space skipped, then an optional
    // sign and decimal digits, stopping at the first other character ("12px" gives 12). No
    // digit at all gives nothing. Values beyond 32 bits saturate to INT32_MIN / INT32_MAX.
    static std::optional<std::int32_t> parseLeadingInt(std::string_view text);
};
