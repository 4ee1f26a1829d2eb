#pragma once
// Small helpers for the kit's core tests: a clean scheduler per test, a trace recorder and
// pixel access to rendered frames.
#include "kit/Scheduler.h"
#include "kit/Shape.h"
#include "kit/Trace.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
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

// An ARGB32 surface for the renderer to draw into.
struct Frame {
    cairo_surface_t* s;
    Frame(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~Frame() { cairo_surface_destroy(s); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    std::uint32_t at(int x, int y) const { return pixelAt(s, x, y); }
    bool sameBytes(const Frame& o) const { return differenceFrom(o).empty(); }
    // Where the bytes first differ ("pixel X,Y differs"), or empty when they are the same.
    std::string differenceFrom(const Frame& o) const;
};

// A shape filled with one colour over (0, 0, w, h), placed at (x, y).
std::shared_ptr<Shape> rect(double x, double y, double w, double h, std::uint32_t c, double a = 1);

} // namespace kit::test
