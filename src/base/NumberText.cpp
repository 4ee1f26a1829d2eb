#include "NumberText.h"

#include "FloatUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

std::string NumberText::realToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    // to_chars with a precision follows printf's %g exactly but ignores the locale, so a
    // library that switches LC_NUMERIC cannot turn the point into a comma.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return std::string(buf, res.ptr);
}

std::string NumberText::centsToTwoDecimals(std::int64_t cents) {
    // 0 - (unsigned)cents is the magnitude even for INT64_MIN, whose negation overflows.
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const unsigned fraction = static_cast<unsigned>(magnitude % 100);
    std::string out = cents < 0 ? "-" : "";
    out += std::to_string(magnitude / 100);
    out += '.';
    out += static_cast<char>('0' + fraction / 10);
    out += static_cast<char>('0' + fraction % 10);
    return out;
}

double NumberText::roundHalfUp(double x) { return std::floor(x + 0.5); }

std::int32_t NumberText::roundHalfUpToInt(double x) { return FloatUtil::truncToInt32(roundHalfUp(x)); }

std::optional<std::int32_t> NumberText::parseLeadingInt(std::string_view text) {
    std::size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t firstDigit = i;
    // Accumulated as a magnitude in 64 bits and capped just past the int32 range, so that
    // any number of digits can follow without overflow.
    constexpr std::int64_t kCap = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        magnitude = std::min(kCap, magnitude * 10 + (text[i] - '0'));
        ++i;
    }
    if (i == firstDigit) return std::nullopt;
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);  // -2^31 is the lowest v can be
}

std::string NumberText::cashText(long long cents) {
    const unsigned long long a =
        cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    std::string digits = std::to_string(a / 100);
    std::string grouped;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    std::string text = (cents < 0 ? "-$" : "$") + grouped;
    if (a < 100000) {
        const unsigned long long c = a % 100;
        text += '.';
        text += static_cast<char>('0' + c / 10);
        text += static_cast<char>('0' + c % 10);
    }
    return text;
}
