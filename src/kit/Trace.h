#pragma once
// Trace lines: every class writes through one replaceable sink, so tests can read what was
// said and the program can send it to standard output or the debug console.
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
};

using TraceSink = std::function<void(const TraceLine&)>;

// Replaces the sink; returns the previous one. The default writes "cls.method: text" to stdout.
TraceSink setTraceSink(TraceSink sink);
void trace(std::string_view cls, std::string_view method, std::string_view file, int line,
           std::string text);

} // namespace kit

// KIT_TRACE("Class", "Method", text): records where the line came from.
#define KIT_TRACE(cls, method, text) ::kit::trace((cls), (method), __FILE__, __LINE__, (text))
