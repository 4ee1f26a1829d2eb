#pragma once
// Test support for the application, frame loop and input routing: a headless Application
// with a stage of a given size, an event log, box sprites and a trace capture.
#include "kit/Application.h"
#include "kit/HeadlessBackend.h"
#include "kit/Shape.h"
#include "kit/Trace.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

// A fresh kit (scheduler, network phase) and a headless application opened at w×h.
class HeadlessAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the application (the default one is 200×150).
    void makeApp(int w, int h, kit::CommandLine cl = {});
    void frame(int n = 1) { app->runFrames(n); }

    kit::Stage& stage() { return *app->stage(); }
    kit::MovieClip& root() { return *app->root(); }

    std::unique_ptr<kit::Application> app;
    kit::HeadlessBackend* hb = nullptr;
};

// A sprite filled over (0, 0, w, h) of its own space, placed at (x, y) in its parent.
std::shared_ptr<kit::Sprite> box(const std::string& name, double x, double y, double w, double h,
                                 double fillAlpha = 1.0);
std::shared_ptr<kit::Shape> shapeBox(const std::string& name, double x, double y, double w, double h);

// Records "type@name" (name of the object the listener sits on) for each listened type.
struct EventLog {
    std::vector<std::string> lines;
    void listen(kit::EventDispatcher& d, const std::string& name, std::initializer_list<const char*> types);
    // Listens on a display object under its own name.
    void listen(kit::DisplayObject& d, std::initializer_list<const char*> types) { listen(d, d.name(), types); }
    void clear() { lines.clear(); }
};

// Collects trace lines while alive.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    const std::vector<kit::TraceLine>& lines() const { return *lines_; }
    bool contains(const std::string& text) const;

private:
    std::shared_ptr<std::vector<kit::TraceLine>> lines_;
    kit::TraceSink previous_;
};

} // namespace apptest
