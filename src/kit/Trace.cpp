/*
 * Hands each trace line to one process-wide sink and supplies the default, which filters and
 * escapes before writing to standard error. trace() packs its arguments into a TraceLine and calls
 * whatever sink is current. The enabled flag and the escaping belong to the default sink alone, so
 * a replacement receives every line, with its text raw. No lock guards the sink or the flag.
 */
#include "Trace.h"

#include <cstdio>

namespace kit {
namespace {
bool& enabled() {
    static bool on = false;
    return on;
}
void writeToStderr(const TraceLine& l) {
    if (!l.notice && !enabled()) return;
    const std::string text = escapeControls(l.text);
    std::fprintf(stderr, "%s.%s: %s\n", l.cls.c_str(), l.method.c_str(), text.c_str());
    std::fflush(stderr);
}
// Built on first use, so tracing also works from another file's static initialiser.
TraceSink& sink() {
    static TraceSink s = writeToStderr;
    return s;
}
} // namespace

TraceSink setTraceSink(TraceSink s) {
    TraceSink old = std::move(sink());
    // An empty s restores the default, since calling an empty std::function would throw in
    // trace().
    sink() = s ? std::move(s) : TraceSink(writeToStderr);
    return old;
}

void setTraceEnabled(bool on) { enabled() = on; }

void trace(std::string_view cls, std::string_view method, std::string_view file, int line,
           std::string text, bool notice) {
    TraceLine l{std::string(cls), std::string(method), std::string(file), line, std::move(text), notice};
    sink()(l);
}

std::string escapeControls(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // Where char is signed, bytes from 0x80 up would be negative and pass the c < 0x20 test
        // below.
        const auto c = static_cast<unsigned char>(ch);
        // The C1 controls U+0080..U+009F (0xC2 0x80..0x9F in UTF-8) act on a terminal as the
        // C0 ones do (U+009B opens a control sequence): written as their code point.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                out += "\\x";
                // Two UTF-8 bytes become one escape: 0xC2 0x9B is written as \x9b.
                out += hex[next >> 4];
                out += hex[next & 0xF];
                ++i;
                continue;
            }
        }
        switch (c) {
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace kit
