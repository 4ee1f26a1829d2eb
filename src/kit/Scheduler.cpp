/*
 * Drives everything that happens over time from one shared instance: frame events, timers, delayed
 * releases, random numbers and dragging. A Timer keeps its own count and due time, while start()
 * and stop() enter it in and take it out of the queue that fireDueTimers() compares with nowMs_.
 * Handlers may change the lists while they run, so the frame broadcast and the timer phase each
 * walk a copy. Display objects are held as raw pointers beside a life token that is checked before
 * use, whereas queued timers are owned. Pointers handed to releaseLater() stay alive until
 * releaseDeferred() runs.
 */
#include "Scheduler.h"

#include "DisplayObject.h"
#include "DisplayObjectContainer.h"
#include "Object.h"
#include "Timer.h"
#include "Trace.h"

#include <algorithm>
#include <chrono>

namespace kit {

void releaseLater(std::shared_ptr<void> p) {
    if (p) Scheduler::instance().releaseLater(std::move(p));
}

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

Scheduler::Scheduler() { reset(); }

void Scheduler::reset() {
    nowMs_ = 0;
    wallClock_ = nullptr;
    random_ = nullptr;
    // Seeded from the clock, so random() differs between runs until seedRandom() is called with a
    // fixed value.
    auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    seedRandom(seed);
    enterFrame_.clear();
    timers_.clear();
    deferred_.clear();
    pointer_ = {};
    leftStage_ = nullptr;
    drag_ = Drag{};
}

std::int64_t Scheduler::wallClockMs() const {
    if (wallClock_) return wallClock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// -- random ---------------------------------------------------------------------------------------

void Scheduler::seedRandom(std::uint64_t seed) { rngState_ = seed ? seed : 0x9E3779B97F4A7C15ull; }

double Scheduler::random() {
    if (random_) {
        double v = random_();
        // A hook result outside [0, 1), NaN included, becomes 0, so callers can rely on the range.
        return (v >= 0 && v < 1) ? v : 0.0;
    }
    // splitmix64: small, fast and good enough for visual effects.
    std::uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fill a double's mantissa exactly; the largest result is (2^53 - 1) / 2^53,
    // still below 1.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

// -- enterFrame -----------------------------------------------------------------------------------

void Scheduler::listenEnterFrame(DisplayObject* d) {
    // The token matters as well as the address: a new object may occupy the memory of a dead
    // listener whose entry is still here.
    for (const auto& e : enterFrame_) if (e.object == d && !e.life.expired()) return;
    enterFrame_.push_back({d, d->lifeToken()});
}

void Scheduler::forgetEnterFrame(DisplayObject* d) {
    std::erase_if(enterFrame_, [&](const FrameEntry& e) { return e.object == d || e.life.expired(); });
}

void Scheduler::broadcastEnterFrame() {
    // Listeners added during the broadcast wait for the next frame.
    auto snapshot = enterFrame_;
    for (const auto& e : snapshot) {
        // An earlier listener's handler may have destroyed this one.
        if (e.life.expired()) continue;
        auto hold = e.object->strongRef();
        Event ev(Event::ENTER_FRAME);
        e.object->dispatchEvent(ev);
    }
    std::erase_if(enterFrame_, [](const FrameEntry& e) { return e.life.expired(); });
}

// -- timers ---------------------------------------------------------------------------------------

void Scheduler::timerStarted(std::shared_ptr<Timer> t) {
    for (auto& e : timers_) if (e.timer == t) return;
    timers_.push_back({std::move(t), ++timerSeq_});
}

void Scheduler::timerStopped(Timer* t) {
    // Dropped at the end of the frame step, not now: the timer may be running its own handler.
    for (auto& e : timers_) if (e.timer.get() == t) releaseLater(e.timer);
    std::erase_if(timers_, [&](const TimerEntry& e) { return e.timer.get() == t; });
}

void Scheduler::fireDueTimers() {
    // Timers started during this phase (higher sequence numbers) wait for the next frame.
    std::vector<TimerEntry> due;
    std::uint64_t lastSeq = timerSeq_;
    for (const auto& e : timers_)
        if (e.startSeq <= lastSeq && e.timer->dueTime() <= static_cast<double>(nowMs_)) due.push_back(e);
    // Earliest due first, ties in start order: due 30 (seq 5), 30 (seq 2) and 10 (seq 9) fire as
    // 9, 2, 5.
    std::stable_sort(due.begin(), due.end(), [](const TimerEntry& a, const TimerEntry& b) {
        if (a.timer->dueTime() != b.timer->dueTime()) return a.timer->dueTime() < b.timer->dueTime();
        return a.startSeq < b.startSeq;
    });
    for (const auto& e : due) {
        // A handler earlier in this phase may have stopped or restarted it.
        bool stillQueued = std::any_of(timers_.begin(), timers_.end(), [&](const TimerEntry& q) {
            // A restart gets a new sequence number, so a timer stopped and started again no longer
            // matches its old entry.
            return q.timer == e.timer && q.startSeq == e.startSeq;
        });
        if (!stillQueued || !e.timer->running()) continue;
        e.timer->tick();
    }
}

void Scheduler::releaseDeferred() {
    // Releasing may run destructors that defer more; loop until quiet.
    while (!deferred_.empty()) {
        // Moved out first, so that destructors calling releaseLater() append to deferred_ and not
        // to the vector being cleared.
        auto batch = std::move(deferred_);
        deferred_.clear();
        batch.clear();
    }
}

// -- drag -----------------------------------------------------------------------------------------

void Scheduler::startDrag(DisplayObject* d, bool lockCenter, const std::optional<Rectangle>& bounds) {
    stopDrag();
    if (!d) return;
    drag_.object = d;
    drag_.life = d->lifeToken();
    // Normalized because std::clamp in applyDrag() needs its low bound not above its high one,
    // which a negative width would break.
    drag_.bounds = bounds ? std::optional<Rectangle>(bounds->normalized()) : std::nullopt;
    if (lockCenter) {
        drag_.offset = {};
    } else {
        // Measured in the parent's space, like x and y. With x 50 and the pointer at 42 the offset
        // is 8, so a pointer at 60 gives x 68.
        Point p = d->parent() ? d->parent()->globalToLocal(pointer_) : pointer_;
        drag_.offset = {d->x() - p.x, d->y() - p.y};
    }
}

void Scheduler::stopDrag() { drag_ = Drag{}; }

DisplayObject* Scheduler::dragTarget() const { return drag_.life.expired() ? nullptr : drag_.object; }

void Scheduler::applyDrag(Point stagePointer) {
    DisplayObject* d = dragTarget();
    if (!d) return;
    Point p = d->parent() ? d->parent()->globalToLocal(stagePointer) : stagePointer;
    double nx = p.x + drag_.offset.x, ny = p.y + drag_.offset.y;
    if (drag_.bounds) {
        const Rectangle& b = *drag_.bounds;
        // The limits apply to the object's position, not the pointer: with bounds from 0 to 100,
        // pointer 95 plus offset 8 gives 103, held at 100.
        nx = std::clamp(nx, b.x, b.x + b.width);
        ny = std::clamp(ny, b.y, b.y + b.height);
    }
    d->setX(nx);
    d->setY(ny);
}

// -- Timer ----------------------------------------------------------------------------------------

Timer::Timer(double delayMs, int repeatCount) : delay_(0), repeatCount_(repeatCount) { setDelay(delayMs); }

void Timer::setDelay(double ms) {
    if (!std::isfinite(ms) || ms < 0) {
        KIT_TRACE("Timer", "delay", "invalid delay, using 0");
        ms = 0;
    }
    delay_ = ms;
    // On a running timer the wait starts over from now.
    if (running_) due_ = static_cast<double>(getTimer()) + delay_;
}

void Timer::start() {
    if (running_) return;
    // A timer that has used up its repeats stays stopped until reset() clears the count.
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_) return;
    running_ = true;
    due_ = static_cast<double>(getTimer()) + delay_;
    // The queue needs shared ownership, which keeps a running timer alive even if its creator lets
    // go of it.
    auto self = sharedAs<Timer>();
    if (!self) {
        KIT_TRACE("Timer", "start", "a timer must be made by Timer::create to run");
        running_ = false;
        return;
    }
    Scheduler::instance().timerStarted(std::move(self));
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    Scheduler::instance().timerStopped(this);
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::tick() {
    ++currentCount_;
    // Advances from the old due time, not from now, so lateness doesn't add up: due at 100 with
    // delay 20 but fired at 145, it is next due at 120 and fires again next frame. Done before the
    // dispatch, so a handler's setDelay() or restart has the last word.
    due_ += delay_;
    TimerEvent e(TimerEvent::TIMER);
    dispatchEvent(e);
    // If the handler stopped the timer, no completion event follows.
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_ && running_) {
        // Stopped before the event, so a completion handler can call reset() and start() to run it
        // again.
        stop();
        TimerEvent done(TimerEvent::TIMER_COMPLETE);
        dispatchEvent(done);
    }
}

} // namespace kit
