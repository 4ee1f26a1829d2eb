#pragma once
// Trace lines: every class writes through one replaceable sink, so tests can read what was
// said and the program can send it to standard error or the debug console.
//
// Two kinds of line pass through it. A trace line (KIT_TRACE) is for whoever studies the
// program; the default sink writes it only while tracing is on (setTraceEnabled). A notice
// (KIT_NOTICE) is for the person running the program: an error, the server it connects to, a
// failure to connect. The default sink always writes notices.
#include <functional>
#include <string>
#include <string_view>

namespace kit {

struct TraceLine {
    std::string cls;      // class that wrote the line
    std::string method;   // its method
    std::string file;
    int line = 0;
    std::string text;
    bool notice = false;  // meant for the person running the program, not only for tracing
};

using TraceSink = std::function<void(const TraceLine&)>;

// Replaces the sink; returns the previous one. The default writes "cls.method: text" to
// standard error, with the text's control characters escaped (escapeControls).
TraceSink setTraceSink(TraceSink sink);
// Whether the default sink writes trace lines, not only notices. Off until a program turns
// it on.
void setTraceEnabled(bool enabled);

void trace(std::string_view cls, std::string_view method, std::string_view file, int line,
           std::string text, bool notice = false);

// The text with every control character (below 0x20, 0x7F, and U+0080 to U+009F) written as
// \n, \r, \t or \xNN and every backslash doubled, so a text that came from outside can
// neither break a line of output nor forge one, nor move a terminal's cursor.
std::string escapeControls(std::string_view text);

} // namespace kit

// KIT_TRACE("Class", "Method", text): records where the line came from.
#define KIT_TRACE(cls, method, text) ::kit::trace((cls), (method), __FILE__, __LINE__, (text))
// KIT_NOTICE("Class", "Method", text): a line the person running the program needs.
#define KIT_NOTICE(cls, method, text) ::kit::trace((cls), (method), __FILE__, __LINE__, (text), true)
