#pragma once
// Small helpers for the kit's core tests: a clean scheduler per test, a trace recorder and
// pixel access to rendered frames.
#include "kit/Scheduler.h"
#include "kit/Trace.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kit::test {

// Resets the kit's program-wide registries and records trace lines for the test's life.
class TraceRecorder {
public:
    TraceRecorder() {
        previous_ = setTraceSink([this](const TraceLine& l) { lines.push_back(l.cls + "." + l.method + ": " + l.text); });
    }
    ~TraceRecorder() { setTraceSink(previous_); }
    bool contains(const std::string& fragment) const {
        for (const auto& l : lines) if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    TraceSink previous_;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::instance().reset(); }
    void TearDown() override {
        Scheduler::instance().releaseDeferred();
        Scheduler::instance().reset();
    }
    TraceRecorder trace;
};

// The un-premultiplied pixel of an ARGB32 surface.
std::uint32_t pixelAt(cairo_surface_t* s, int x, int y);

} // namespace kit::test
