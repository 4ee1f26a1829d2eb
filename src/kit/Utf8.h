#pragma once
// UTF-8 decoding and encoding. Part of the kit's core: the text layout and the development
// server's cleaning of users' text both stand on it.
#include <string>
#include <string_view>

namespace kit {

// Malformed bytes become U+FFFD each; the result never holds surrogates.
std::u32string utf8ToCodePoints(std::string_view utf8);
// Code points that UTF-8 cannot carry become U+FFFD.
std::string codePointsToUtf8(std::u32string_view text);

} // namespace kit
