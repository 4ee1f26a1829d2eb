#pragma once
// FloatUtil: rounding reals for display, and the one safe real-to-integer conversion that
// the shell's helpers share.
#include <cstdint>

class FloatUtil {
public:
    // value rounded to `precision` decimal places, halves upward (toward +infinity):
    // floor(10^p · value + 0.5) / 10^p, with the product formed in doubles, so 1.005 gives
    // 1.0 (its product is just below 100.5). A negative precision rounds to tens, hundreds...
    // The whole part goes through a 32-bit integer, as every caller's values fit easily;
    // outside that range it saturates (see truncToInt32) instead of being undefined.
    static double fixedFloat(double value, int precision = 2);

    // Truncation toward zero into a 32-bit signed integer. Values beyond the range saturate
    // to INT32_MIN or INT32_MAX and NaN gives 0, so no input reaches the undefined
    // behaviour of a plain cast.
    static std::int32_t truncToInt32(double value);
};
