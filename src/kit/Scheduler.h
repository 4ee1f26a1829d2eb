#pragma once
// Scheduler: the kit's program-wide registries that outlive any one stage.
//
//  - the enterFrame broadcast list, in the order objects got their first listener;
//  - running timers (kept alive while running), fired in due order;
//  - references released at the end of the frame step (releaseLater);
//  - the clock that getTimer reads and the replaceable random source;
//  - hooks that the input router registers (drag and focus end when an object leaves
//    the stage).
#include "Geom.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

class DisplayObject;
class EventDispatcher;
class Timer;

class Scheduler {
public:
    static Scheduler& instance();

    // -- clock ------------------------------------------------------------------------------
    // Whole milliseconds since start; set by the backend at the start of each frame step.
    std::int64_t now() const { return nowMs_; }
    void setNow(std::int64_t ms) { nowMs_ = ms; }
    std::int64_t wallClockMs() const;
    void setWallClockSource(std::function<std::int64_t()> f) { wallClock_ = std::move(f); }

    // -- random -----------------------------------------------------------------------------
    double random();  // [0, 1)
    void setRandomSource(std::function<double()> f) { random_ = std::move(f); }
    void seedRandom(std::uint64_t seed);

    // -- enterFrame -------------------------------------------------------------------------
    void listenEnterFrame(DisplayObject* d);
    void forgetEnterFrame(DisplayObject* d);
    void broadcastEnterFrame();

    // -- timers -----------------------------------------------------------------------------
    void timerStarted(std::shared_ptr<Timer> t);
    void timerStopped(Timer* t);
    // Each running timer due at or before `now` fires once, in due order (ties: start order).
    void fireDueTimers();

    // -- deferred release -------------------------------------------------------------------
    void releaseLater(std::shared_ptr<void> p) { deferred_.push_back(std::move(p)); }
    void releaseDeferred();

    // -- pointer and stage hooks -------------------------------------------------------------
    Point pointer() const { return pointer_; }
    void setPointer(Point p) { pointer_ = p; }
    using LeftStageHook = std::function<void(DisplayObject*)>;
    void setLeftStageHook(LeftStageHook h) { leftStage_ = std::move(h); }
    void objectLeftStage(DisplayObject* d) { if (leftStage_) leftStage_(d); }

    // -- drag: only ever one ----------------------------------------------------------------
    void startDrag(DisplayObject* d, bool lockCenter, const std::optional<Rectangle>& bounds);
    void stopDrag();
    DisplayObject* dragTarget() const;
    // Before each pointer move's events: x and y become pointer + offset, clamped to bounds.
    void applyDrag(Point stagePointer);

    // Forgets everything (between tests).
    void reset();

private:
    Scheduler();
    struct FrameEntry {
        DisplayObject* object;
        std::weak_ptr<void> life;
    };
    struct TimerEntry {
        std::shared_ptr<Timer> timer;
        std::uint64_t startSeq;
    };
    std::int64_t nowMs_ = 0;
    std::function<std::int64_t()> wallClock_;
    std::function<double()> random_;
    std::uint64_t rngState_ = 0;
    std::vector<FrameEntry> enterFrame_;
    std::vector<TimerEntry> timers_;
    std::uint64_t timerSeq_ = 0;
    std::vector<std::shared_ptr<void>> deferred_;
    Point pointer_;
    LeftStageHook leftStage_;
    struct Drag {
        DisplayObject* object = nullptr;
        std::weak_ptr<void> life;
        Point offset;
        std::optional<Rectangle> bounds;
    } drag_;
};

// getTimer: whole milliseconds of kit time since start.
inline std::int64_t getTimer() { return Scheduler::instance().now(); }

} // namespace kit
