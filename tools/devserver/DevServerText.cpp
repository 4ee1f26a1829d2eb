/*
 * Filters client text for display and for the log, and compares secrets. Both text functions
 * decode to code points first, so control characters and size limits are handled by character, not
 * by byte.
 */
#include "DevServerText.h"

#include "kit/Utf8.h"

#include <cstdio>

namespace devserver {

std::string cleanText(const std::string& text, std::size_t maxBytes) {
    std::string out;
    for (const char32_t c : kit::utf8ToCodePoints(text)) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
        const std::string bytes = kit::codePointsToUtf8(std::u32string_view(&c, 1));
        // Cut between characters, never inside one.
        if (out.size() + bytes.size() > maxBytes) break;
        out += bytes;
    }
    return out;
}

std::string logField(const std::string& text, std::size_t maxBytes) {
    const std::u32string codes = kit::utf8ToCodePoints(text);
    std::string out;
    std::size_t shown = 0;
    // The limit is tested before each character, so the last one may run past it: at 63 of 64
    // bytes, a four-byte character makes 67.
    for (; shown < codes.size() && out.size() < maxBytes; ++shown) {
        const char32_t c = codes[shown];
        if (c >= 0x20 && c != 0x7F && c != '\\') {
            out += kit::codePointsToUtf8(std::u32string_view(&c, 1));
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
        out += hex;
    }
    if (shown < codes.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}



// The length difference has to seed diff: a short input is padded with zeros, so a secret ending
// in a zero byte could otherwise match without it.
bool sameSecret(const std::string& given, const std::string& secret) {
    unsigned char diff = given.size() == secret.size() ? 0 : 1;
    for (std::size_t i = 0; i < secret.size(); ++i) diff |= static_cast<unsigned char>(secret[i] ^ (i < given.size() ? given[i] : 0));
    return diff == 0;
}

} // namespace devserver
