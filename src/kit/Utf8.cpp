// UTF-8 in both directions, with a replacement character for whatever is not well formed.
#include "Utf8.h"

#include <cstdint>

namespace kit {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogates are excluded as well as values past 0x10FFFF, because well-formed UTF-8 cannot hold
// them.
bool isUnicodeScalar(std::uint32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

} // namespace

// Unlike sanitizeUtf8, this gives one replacement for each byte of a broken sequence and keeps a
// leading byte-order mark. E2 82 41 gives U+FFFD, U+FFFD, 'A'.
std::u32string utf8ToCodePoints(std::string_view s) {
    std::u32string out;
    // Enough for any input: each pass consumes at least one byte and appends one code point.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) { out.push_back(b); ++i; continue; }
        int extra = 0;
        std::uint32_t cp = 0, min = 0;
        // The lead byte gives the count of continuation bytes and the top bits. min is the
        // smallest value that needs this length, so the overlong C0 AF, which decodes to 0x2F,
        // fails against 0x80.
        if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; min = 0x80; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; min = 0x800; }
        else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; min = 0x10000; }
        else { out.push_back(kReplacement); ++i; continue; }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) { ok = false; break; }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        }
        if (!ok || cp < min || !isUnicodeScalar(cp)) {
            // Resynchronise on the next byte, so one bad byte costs one replacement.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    return out;
}

std::string codePointsToUtf8(std::u32string_view text) {
    std::string out;
    // One byte for each code point, exact for ASCII only; other text makes the string grow.
    out.reserve(text.size());
    for (char32_t c0 : text) {
        std::uint32_t c = isUnicodeScalar(c0) ? std::uint32_t(c0) : std::uint32_t(kReplacement);
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC splits into 0x2, 0x02 and 0x2C, giving E2 82 AC.
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            // Four bytes from 0x10000 up: U+1F600 becomes F0 9F 98 80.
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace kit
