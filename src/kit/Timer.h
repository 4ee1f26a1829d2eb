#pragma once
// Timer: fires "timer" every `delay` ms of kit time; repeatCount 0 means forever, and
// "timerComplete" follows the last tick. start() at time t makes it due at t + delay. A late
// timer catches up one tick per frame and never fires twice in one frame.
#include "EventDispatcher.h"

#include <cstdint>
#include <memory>

namespace kit {

class Timer : public EventDispatcher {
public:
    Timer(double delayMs, int repeatCount = 0);
    static std::shared_ptr<Timer> create(double delayMs, int repeatCount = 0) {
        return std::make_shared<Timer>(delayMs, repeatCount);
    }

    void start();
    void stop();
    void reset();  // stops and sets currentCount to 0
    bool running() const { return running_; }
    int currentCount() const { return currentCount_; }
    double delay() const { return delay_; }
    void setDelay(double ms);
    int repeatCount() const { return repeatCount_; }

    // -- for the scheduler --------------------------------------------------------------------
    double dueTime() const { return due_; }
    void tick();  // fires once and moves the due time on by one delay

private:
    double delay_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    double due_ = 0;
};

} // namespace kit
