#include "FPS.h"

#include "Scheduler.h"

namespace kit {

FPS::FPS(double x, double y, std::uint32_t color) {
    setX(x);
    setY(y);
    setSelectable(false);
    setMouseEnabled(false);
    setDefaultTextFormat(TextFormat("_sans", 12, color & 0xFFFFFF));
    setText("FPS: ");
    addEventListener(Event::ENTER_FRAME, this, &FPS::onEnterFrame);
}

void FPS::onEnterFrame(Event&) {
    const std::int64_t now = getTimer();
    frames_.push_back(now);
    // Strictly within the last second: at 60 Hz the frame exactly 1000 ms back is the
    // first of the previous second, not of this one.
    while (!frames_.empty() && (frames_.front() <= now - 1000 || frames_.front() > now)) frames_.pop_front();
    if (frames_.empty()) frames_.push_back(now);
    int count = int(frames_.size());
    // Rewriting the same text would only throw away the cached glyphs.
    if (count != shown_) {
        shown_ = count;
        setText("FPS: " + std::to_string(count));
    }
}

} // namespace kit
