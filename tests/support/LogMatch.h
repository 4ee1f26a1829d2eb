#pragma once
// LogMatch: the end-to-end tests pick values out of the programs' log lines with patterns
// (ECMAScript regular expressions). The matching is compiled once here: <regex> costs each
// test program several seconds of compiling.
#include <string>
#include <vector>

namespace logmatch {

// The first match of `pattern` in `text`: the whole match, then each group; empty when none.
std::vector<std::string> search(const std::string& text, const std::string& pattern);

// Whether `pattern` matches anywhere in `text`.
bool found(const std::string& text, const std::string& pattern);

// Every match of `pattern` in `text`, in order, each as search() gives it.
std::vector<std::vector<std::string>> all(const std::string& text, const std::string& pattern);

} // namespace logmatch
