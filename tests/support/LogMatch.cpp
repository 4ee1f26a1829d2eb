/*
 * Wraps std::regex so callers get plain strings: index 0 the whole match, then the capture groups.
 */
#include "support/LogMatch.h"

#include <regex>

namespace logmatch {

namespace {

std::vector<std::string> groups(const std::smatch& m) {
    std::vector<std::string> out;
    out.reserve(m.size());
    // A group that took no part gives an empty string, so later groups keep their index.
    for (const auto& g : m) out.push_back(g.str());
    return out;
}

} // namespace

std::vector<std::string> search(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? groups(m) : std::vector<std::string>{};
}

bool found(const std::string& text, const std::string& pattern) { return std::regex_search(text, std::regex(pattern)); }

std::vector<std::vector<std::string>> all(const std::string& text, const std::string& pattern) {
    std::vector<std::vector<std::string>> out;
    // Named because the iterators keep a pointer to it; a temporary would dangle.
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(groups(*it));
    return out;
}

} // namespace logmatch
