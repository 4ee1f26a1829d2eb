#pragma once
// Debugger: the log-level flags, the debug console, and two print operations whose texts are
// deliberately dropped (diagnostics that are never shown or stored).
#include <memory>
#include <string>

class DebugConsole;

class Debugger {
public:
    static constexpr int FLAGS_TRACE = 1;
    static constexpr int FLAGS_WARNING = 2;
    static constexpr int FLAGS_ERROR = 4;
    static constexpr int FLAGS_FATAL = 8;
    static constexpr int FLAGS_ALL = 15;
    static inline std::shared_ptr<DebugConsole> console;

    static void print(const std::string& text) { (void)text; }
    template <class T> static void print_r(const T& value, int depth, const std::string& text) {
        (void)value; (void)depth; (void)text;
    }
};
