#pragma once
// Records the trace lines written while it lives, so tests can check that bad input was
// reported rather than silently swallowed.
#include "kit/Trace.h"

#include <string>
#include <vector>

class TraceCapture {
public:
    TraceCapture() {
        previous_ = kit::setTraceSink([this](const kit::TraceLine& l) {
            lines.push_back(l.cls + "." + l.method + ": " + l.text);
        });
    }
    ~TraceCapture() { kit::setTraceSink(previous_); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    bool contains(const std::string& fragment) const {
        for (const auto& l : lines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }

    // How many lines hold the fragment.
    int count(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }

    std::vector<std::string> lines;

private:
    kit::TraceSink previous_;
};
