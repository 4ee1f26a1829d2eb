/*
 * Rounds decimals by scaling, flooring and dividing back, through a saturating integer step.
 */
#include "FloatUtil.h"

#include <cmath>
#include <limits>

double FloatUtil::fixedFloat(double value, int precision) {
    const double scale = std::pow(10.0, precision);
    // At precision 2, -0.125 scales to -12.5 and floors to -12, giving -0.12.
    const std::int32_t n = truncToInt32(std::floor(scale * value + 0.5));
    return n / std::pow(10.0, precision);
}

std::int32_t FloatUtil::truncToInt32(double value) {
    // NaN fails both comparisons below and would reach the cast.
    if (std::isnan(value)) return 0;
    // ±2^31 are exact doubles; everything strictly between them truncates into range.
    constexpr double kTwo31 = 2147483648.0;
    if (value >= kTwo31) return std::numeric_limits<std::int32_t>::max();
    if (value <= -kTwo31) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
