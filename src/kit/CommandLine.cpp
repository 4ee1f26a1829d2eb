/*
 * Turns start-up arguments into a map of named parameters and a set of window options. An argument
 * that starts with the window prefix changes one of the options and never reaches the map; the
 * others are split at an "=" into name and value. The caller's options are the starting point, so
 * a window value that can't be parsed is traced and leaves the earlier setting standing.
 */
#include "CommandLine.h"

#include "Trace.h"

#include <charconv>

namespace kit {

namespace {

constexpr std::string_view windowPrefix = "--window-";
// Larger than any desktop; keeps a typo from asking for a gigapixel surface.
constexpr int maxWindowSide = 16384;

// The length check keeps a lone quote from counting as both ends. Mismatched quotes stay in the
// value.
std::string stripQuotes(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The whole text must be a number in range: "800" passes, but "800px" leaves characters unread and
// fails. `out` is written only on success.
bool parseSide(const std::string& v, int& out) {
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < 1 || n > maxWindowSide) return false;
    out = n;
    return true;
}

// An empty value counts as true, so a bare "--window-fullscreen" turns fullscreen on.
bool parseFlag(const std::string& v, bool& out) {
    if (v.empty() || v == "1" || v == "true" || v == "yes" || v == "on") { out = true; return true; }
    if (v == "0" || v == "false" || v == "no" || v == "off") { out = false; return true; }
    return false;
}

// One "--window-…" argument; `rest` is what follows the prefix.
void applyWindowAttribute(const std::string& rest, WindowOptions& w) {
    auto eq = rest.find('=');
    std::string name = rest.substr(0, eq);
    std::string value = eq == std::string::npos ? std::string() : stripQuotes(rest.substr(eq + 1));
    bool ok = true;
    if (name == "width") ok = parseSide(value, w.width);
    else if (name == "height") ok = parseSide(value, w.height);
    else if (name == "fullscreen") ok = parseFlag(value, w.fullscreen);
    else if (name == "resizable") ok = parseFlag(value, w.resizable);
    else if (name == "vsync") ok = parseFlag(value, w.vsync);
    else if (name == "title") w.title = value;
    else {
        KIT_TRACE("CommandLine", "parse", "unknown window attribute ignored: " + name);
        return;
    }
    if (!ok) KIT_TRACE("CommandLine", "parse", "bad value for window attribute " + name + " ignored");
}

} // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args, WindowOptions window) {
    CommandLine out;
    out.window = std::move(window);
    for (const auto& a : args) {
        if (a.starts_with(windowPrefix)) {
            applyWindowAttribute(a.substr(windowPrefix.size()), out.window);
            continue;
        }
        // Searching from index 1 keeps a name from being empty: "=x" is skipped, while "=a=b"
        // gives the name "=a" and the value "b".
        auto eq = a.find('=', 1);
        if (a.empty() || eq == std::string::npos) continue;
        out.parameters[a.substr(0, eq)] = stripQuotes(a.substr(eq + 1));
    }
    return out;
}

CommandLine CommandLine::parse(int argc, const char* const* argv, WindowOptions window) {
    std::vector<std::string> args;
    for (int i = 1; i < argc && argv; ++i)
        if (argv[i]) args.emplace_back(argv[i]);
    return parse(args, std::move(window));
}

} // namespace kit
