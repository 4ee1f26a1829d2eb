#pragma once
// TimedBackend: a backend that passes every call to another and keeps the real time spent in
// present() and pace(), so a drive can tell a frame's own work from its wait for the next
// frame slot. With a vsync that waits, that wait is inside present(): the summary's present
// time then holds it too.
#include "kit/Backend.h"

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

class TimedBackend : public kit::Backend {
public:
    explicit TimedBackend(std::unique_ptr<kit::Backend> inner) : inner_(std::move(inner)) {}

    kit::Backend& inner() { return *inner_; }
    // The milliseconds spent in present() (pace()) since the last take.
    double takePresentMs() { return take(presentMs_); }
    double takePaceMs() { return take(paceMs_); }
    // Whether a frame was presented since the last take. A present with nothing damaged puts
    // nothing on the window (the backends skip it), so it does not count.
    bool takePresented() { return std::exchange(presented_, false); }

    bool open(const kit::WindowOptions& options) override { return inner_->open(options); }
    std::string lastError() const override { return inner_->lastError(); }
    void windowSize(int& width, int& height) const override { inner_->windowSize(width, height); }
    std::int64_t clockMs() override { return inner_->clockMs(); }
    // Input the drive plays as a player would, after the window's own in each frame: the same
    // road on the headless backend and on a real window.
    void inject(kit::InputEvent e) { injected_.push_back(std::move(e)); }
    void poll(std::vector<kit::InputEvent>& out) override {
        inner_->poll(out);
        for (kit::InputEvent& e : injected_) {
            e.timeMs = inner_->clockMs();
            out.push_back(std::move(e));
        }
        injected_.clear();
    }
    void present(cairo_surface_t* frame) override {
        const auto begin = Clock::now();
        inner_->present(frame);
        presentMs_ += since(begin);
        presented_ = true;
    }
    // The damaged rectangles go on too: a window uploads only those.
    void present(cairo_surface_t* frame, const std::vector<kit::IntRect>& damage) override {
        const auto begin = Clock::now();
        inner_->present(frame, damage);
        presentMs_ += since(begin);
        presented_ = presented_ || !damage.empty();
    }
    cairo_surface_t* frameTarget(int width, int height) override { return inner_->frameTarget(width, height); }
    void pace() override {
        const auto begin = Clock::now();
        inner_->pace();
        paceMs_ += since(begin);
    }
    void setCursor(kit::InteractiveObject::Cursor cursor) override { inner_->setCursor(cursor); }
    bool setDisplayState(int state, int& width, int& height) override {
        return inner_->setDisplayState(state, width, height);
    }
    kit::LocalTime localTime() override { return inner_->localTime(); }

private:
    using Clock = std::chrono::steady_clock;
    static double since(Clock::time_point begin) {
        return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    }
    static double take(double& ms) {
        const double taken = ms;
        ms = 0;
        return taken;
    }

    std::unique_ptr<kit::Backend> inner_;
    std::vector<kit::InputEvent> injected_;
    double presentMs_ = 0, paceMs_ = 0;
    bool presented_ = false;
};
