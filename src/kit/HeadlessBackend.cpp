// HeadlessBackend
//
//  1. life, window stand-in, display state
//  2. clocks and random
//  3. scripted input
//  4. frames
#include "HeadlessBackend.h"

#include "HttpClient.h"

#include "Scheduler.h"
#include "Stage3D.h"
#include "Trace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace kit {

namespace {
// The wall clock of a headless run starts here (2024-01-01 00:00:00 UTC) unless a test sets
// it, so dates in traces and guest ids are the same on every run.
constexpr std::int64_t defaultWallClockMs = 1704067200000;
constexpr int maxSide = 16384;

// Window sides stay within 0..16384: -5 becomes 0 and 20000 becomes 16384.
int clampSide(int v) { return std::clamp(v, 0, maxSide); }
} // namespace

namespace {
// Keeps the last `most` records; the older ones go in one move once half as many again are kept,
// so a long run pays for the move only now and then.
template <class T>
void trimRecords(std::vector<T>& records, std::size_t most) {
    // SIZE_MAX stands for no limit, and the sum would wrap round for it. With most = 100 the list
    // may reach 166 records; the 167th brings it back to the newest 100.
    if (most == SIZE_MAX || records.size() <= most + most / 2 + 16) return;
    records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(most));
    records.shrink_to_fit();
}
} // namespace

// -- 1. life, window stand-in, display state ----------------------------------------------------

HeadlessBackend::HeadlessBackend() : clock_(std::make_shared<Clock>()) {
    // Each run starts from the kit rasterizer's own outcome, whatever an earlier test scripted.
    Stage3D::setOutcome(Context3DOutcome::hardware());
    clock_->wallAtSet = defaultWallClockMs;
    // The lambda holds the shared clock rather than this backend, so the scheduler's source does
    // not depend on the backend's lifetime.
    std::shared_ptr<Clock> c = clock_;
    Scheduler::instance().setWallClockSource([c] { return c->wall(); });
    // The record is copied so it can be stamped with the current frame number. The recorder that
    // was installed before is kept for the destructor to put back.
    previousRecorder_ = AudioDevice::setPlayRecorder([this](const SoundPlay& p) {
        SoundPlay r = p;
        r.frame = clock_->frame;
        soundPlays_.push_back(std::move(r));
        trimRecords(soundPlays_, mostRecords_);
    });
    previousOpener_ = setBrowserOpener([this](const std::string& url, const std::string& window) {
        browserOpens_.push_back({url, window, clock_->frame});
        trimRecords(browserOpens_, mostRecords_);
    });
    // No headless run touches the network: requests are answered from the canned table, and
    // an address without an answer fails on the next poll.
    setHttpInterceptor([this](const URLRequest& r) -> std::optional<CannedResponse> {
        // The address must match the key exactly, and the table is read when the request comes in.
        // An answer is not used up: the same address gets it again each time.
        auto it = httpAnswers_.find(r.url);
        if (it == httpAnswers_.end()) return std::nullopt;
        return it->second;
    });
}

HeadlessBackend::~HeadlessBackend() {
    // The recorders refer to this backend: hand the services back what they had.
    AudioDevice::setPlayRecorder(std::move(previousRecorder_));
    setBrowserOpener(std::move(previousOpener_));
    // No earlier interceptor was kept, so this one is just removed; its lambda reads httpAnswers_
    // through this backend.
    setHttpInterceptor(nullptr);
    Stage3D::setOutcome(Context3DOutcome::hardware());
    if (frame_) cairo_surface_destroy(frame_);
}

// A second answer for the same address replaces the first.
void HeadlessBackend::answerHttp(const std::string& url, CannedResponse answer) {
    httpAnswers_[url] = std::move(answer);
}

const std::vector<RecordedRequest>& HeadlessBackend::httpRequests() const { return recordedHttpRequests(); }

void HeadlessBackend::scriptContext3D(const Context3DOutcome& outcome) { Stage3D::setOutcome(outcome); }

void HeadlessBackend::loseContext3D() { Stage3D::loseContexts(); }

// State 2 is the window and 1 is full screen. The windowed size is stored even when starting in
// full screen, so a later switch to state 2 has a size to return to: options of 800x600 with
// fullscreen set report the full-screen size now and 800x600 after the switch.
bool HeadlessBackend::open(const WindowOptions& options) {
    normalWidth_ = clampSide(options.width);
    normalHeight_ = clampSide(options.height);
    if (options.fullscreen) {
        displayState_ = 1;
        width_ = fullWidth_;
        height_ = fullHeight_;
    } else {
        displayState_ = 2;
        width_ = normalWidth_;
        height_ = normalHeight_;
    }
    return true;
}

void HeadlessBackend::windowSize(int& width, int& height) const {
    width = width_;
    height = height_;
}

// An unknown state returns false and leaves both the backend and the two output arguments
// untouched. No event is queued here; changeDisplayState does that.
bool HeadlessBackend::setDisplayState(int state, int& width, int& height) {
    if (state < 0 || state > 2) return false;
    bool full = state != 2;
    // Only leaving the window saves its size. Going from state 0 to 1 must not, or the full-screen
    // size would overwrite the windowed one.
    if (full && displayState_ == 2) {
        normalWidth_ = width_;
        normalHeight_ = height_;
    }
    displayState_ = state;
    width_ = full ? fullWidth_ : normalWidth_;
    height_ = full ? fullHeight_ : normalHeight_;
    width = width_;
    height = height_;
    return true;
}

// Takes effect at the next open or setDisplayState that goes to full screen; the current size does
// not change.
void HeadlessBackend::setFullScreenSize(int width, int height) {
    fullWidth_ = clampSide(width);
    fullHeight_ = clampSide(height);
}

// -- 2. clocks and random -------------------------------------------------------------------------

std::int64_t HeadlessBackend::clockMs() { return clock_->now(); }

// Counts a frame at once, without waiting. This count is the frame number put on sound and browser
// records.
void HeadlessBackend::pace() { ++clock_->frame; }

void HeadlessBackend::advanceClock(std::int64_t ms) {
    if (ms < 0) {
        KIT_TRACE("HeadlessBackend", "advanceClock", "the clock never runs backwards; ignored");
        return;
    }
    clock_->stallMs += ms;
}

// Stores the wall time together with the clock reading at which it was set; the two belong
// together and must change together.
void HeadlessBackend::setWallClock(std::int64_t msSinceEpoch) {
    clock_->wallAtSet = msSinceEpoch;
    clock_->clockAtSet = clock_->now();
}

// From here on localTime() returns exactly this value; it no longer follows the wall clock.
void HeadlessBackend::setLocalTime(const LocalTime& t) {
    localTime_ = t;
    localTimeSet_ = true;
}

LocalTime HeadlessBackend::localTime() {
    if (localTimeSet_) return localTime_;
    // Broken down as UTC, so the machine's time zone has no effect. A wall time of 1704067200000
    // gives tm_year 124 and tm_mon 0, returned as year 2024 and month 1, with weekday 1 for
    // Monday.
    std::time_t secs = static_cast<std::time_t>(clock_->wall() / 1000);
    std::tm tm{};
    if (!gmtime_r(&secs, &tm)) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

// The values are handed out in order and start over at the end: {0.1, 0.7} gives 0.1, 0.7, 0.1 and
// so on. An empty list removes the scripted source, which also keeps the modulo below from
// dividing by zero.
void HeadlessBackend::setRandomValues(std::vector<double> values) {
    if (values.empty()) {
        Scheduler::instance().setRandomSource(nullptr);
        return;
    }
    auto list = std::make_shared<std::vector<double>>(std::move(values));
    // The position is shared, so copies of the lambda continue one sequence instead of each
    // starting again.
    auto next = std::make_shared<std::size_t>(0);
    Scheduler::instance().setRandomSource([list, next] {
        double v = (*list)[*next % list->size()];
        ++*next;
        return v;
    });
}

// -- 3. scripted input ----------------------------------------------------------------------------

InputEvent HeadlessBackend::stamped(InputEvent e) const {
    // Modifiers are taken when the event is scripted, not when it is polled, so a key released
    // later in the same frame does not alter earlier events.
    e.modifiers = modifiers_;
    return e;
}

void HeadlessBackend::queue(InputEvent e) { queue_.push_back(std::move(e)); }

void HeadlessBackend::poll(std::vector<InputEvent>& out) {
    // Everything scripted since the last frame arrives now, at this frame's time.
    std::int64_t now = clock_->now();
    // Events are appended in the order they were scripted; what out already holds is kept.
    for (auto& e : queue_) {
        e.timeMs = now;
        out.push_back(std::move(e));
    }
    queue_.clear();
}

void HeadlessBackend::move(double x, double y) {
    // Remembered because press and release take their position from here.
    pointerX_ = x;
    pointerY_ = y;
    queue(stamped(InputEvent::mouseMove(x, y)));
}

void HeadlessBackend::press(MouseButton button) {
    queue(stamped(InputEvent::mouseButton(true, button, pointerX_, pointerY_)));
}

void HeadlessBackend::release(MouseButton button) {
    queue(stamped(InputEvent::mouseButton(false, button, pointerX_, pointerY_)));
}

// Both events wait in the same queue, so one poll delivers the press and then the release.
void HeadlessBackend::click(MouseButton button) {
    press(button);
    release(button);
}

void HeadlessBackend::clickAt(double x, double y, MouseButton button) {
    move(x, y);
    click(button);
}

void HeadlessBackend::wheel(double notches) { queue(stamped(InputEvent::wheel(notches))); }

void HeadlessBackend::keyDown(unsigned keyCode, unsigned charCode, bool repeat) {
    // The event of a modifier key itself carries the state before it changes.
    queue(stamped(InputEvent::key(true, keyCode, charCode, repeat)));
    // Changed only after queueing: keyDown(16) followed by keyDown(65) gives a first event without
    // shift and a second with it.
    if (keyCode == 16) modifiers_.shift = true;
    if (keyCode == 17) modifiers_.ctrl = true;
    if (keyCode == 18) modifiers_.alt = true;
}

void HeadlessBackend::keyUp(unsigned keyCode, unsigned charCode) {
    // The reverse order of keyDown: the flag is cleared first, so the release event of key 16
    // already reports shift as up.
    if (keyCode == 16) modifiers_.shift = false;
    if (keyCode == 17) modifiers_.ctrl = false;
    if (keyCode == 18) modifiers_.alt = false;
    queue(stamped(InputEvent::key(false, keyCode, charCode)));
}

void HeadlessBackend::typeText(const std::string& utf8) { queue(stamped(InputEvent::textInput(utf8))); }

void HeadlessBackend::resizeWindow(int width, int height) {
    width_ = clampSide(width);
    height_ = clampSide(height);
    // In full screen the windowed size is left alone, so returning to the window restores it.
    if (displayState_ == 2) {
        normalWidth_ = width_;
        normalHeight_ = height_;
    }
    queue(stamped(InputEvent::resize(width_, height_)));
}

// Does the same as setDisplayState and also queues an event carrying the resulting size.
void HeadlessBackend::changeDisplayState(int state) {
    int w = 0, h = 0;
    if (!setDisplayState(state, w, h)) {
        KIT_TRACE("HeadlessBackend", "changeDisplayState", "unknown display state ignored");
        return;
    }
    queue(stamped(InputEvent::displayStateChange(state, w, h)));
}

void HeadlessBackend::leaveWindow() { queue(stamped(InputEvent::simple(InputEvent::Kind::PointerLeft))); }

void HeadlessBackend::closeWindow() { queue(stamped(InputEvent::simple(InputEvent::Kind::Close))); }

// -- 4. frames ----------------------------------------------------------------------------------

void HeadlessBackend::setCursor(InteractiveObject::Cursor cursor) { cursor_ = cursor; }

void HeadlessBackend::present(cairo_surface_t* src) {
    copiedFrom_ = nullptr;  // nothing said about what changed: copy it all
    // An empty damage list alone would mean that nothing changed; with copiedFrom_ cleared it
    // leads to a full copy.
    present(src, {});
}

// When the same surface is presented again, damage must cover everything that changed since the
// last time, because the other pixels keep their old values. A null, failed or non-image surface
// leaves the frame and the count as they were.
void HeadlessBackend::present(cairo_surface_t* src, const std::vector<IntRect>& damage) {
    if (!src || cairo_surface_status(src) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(src) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    // Finishes pending cairo drawing before the pixels are read directly.
    cairo_surface_flush(src);
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    // A new frame surface starts blank, so copiedFrom_ is reset to force a full copy whatever the
    // damage says.
    if (!frame_ || cairo_image_surface_get_width(frame_) != w || cairo_image_surface_get_height(frame_) != h) {
        if (frame_) cairo_surface_destroy(frame_);
        frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        copiedFrom_ = nullptr;
    }
    // A copy, so a frame read back stays what was presented while the next one is drawn.
    // When it is a copy of the same surface, only what changed is copied again.
    int srcStride = cairo_image_surface_get_stride(src), dstStride = cairo_image_surface_get_stride(frame_);
    const unsigned char* from = cairo_image_surface_get_data(src);
    unsigned char* to = cairo_image_surface_get_data(frame_);
    if (from && to) {
        cairo_surface_flush(frame_);
        // Copies the half-open area x0..x1, y0..y1, clipped to the surface, at 4 bytes per pixel.
        // On a 100x100 surface a rectangle at (-5, 10) sized 20x4 becomes x 0..15, y 10..14: four
        // rows of 60 bytes. Rows are addressed by each surface's own stride, as the two may
        // differ.
        auto copy = [&](int x0, int y0, int x1, int y1) {
            x0 = std::max(x0, 0); y0 = std::max(y0, 0);
            x1 = std::min(x1, w); y1 = std::min(y1, h);
            for (int y = y0; y < y1 && x0 < x1; ++y)
                std::memcpy(to + static_cast<std::ptrdiff_t>(y) * dstStride + x0 * 4,
                            from + static_cast<std::ptrdiff_t>(y) * srcStride + x0 * 4,
                            static_cast<std::size_t>(x1 - x0) * 4);
        };
        if (copiedFrom_ != src) copy(0, 0, w, h);
        else for (const IntRect& r : damage) copy(r.x, r.y, r.x + r.w, r.y + r.h);
        copiedFrom_ = src;
    }
    // Tells cairo that the pixels were written behind its back, so it does not rely on older
    // cached contents.
    cairo_surface_mark_dirty(frame_);
    ++framesPresented_;
}

// Returns the raw ARGB32 value with colour premultiplied by alpha: half-transparent pure red reads
// 0x80800000. Zero means no frame, a point outside it, or a fully transparent pixel.
std::uint32_t HeadlessBackend::framePixel(int x, int y) const {
    if (!frame_) return 0;
    int w = cairo_image_surface_get_width(frame_), h = cairo_image_surface_get_height(frame_);
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    const unsigned char* row = cairo_image_surface_get_data(frame_) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(frame_);
    std::uint32_t px;
    std::memcpy(&px, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return px;
}

bool HeadlessBackend::savePng(const std::string& path) const {
    if (!frame_) {
        KIT_TRACE("HeadlessBackend", "savePng", "no frame has been presented yet");
        return false;
    }
    cairo_status_t st = cairo_surface_write_to_png(frame_, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        KIT_TRACE("HeadlessBackend", "savePng", "cannot write " + path + ": " + cairo_status_to_string(st));
        return false;
    }
    return true;
}

// Cuts both lists to the limit at once, whereas trimRecords allows some slack afterwards. With
// most = 10, 30 records drop to 10 now, may then grow to 31, and the next one brings them back to
// 10.
void HeadlessBackend::keepRecentRecords(std::size_t most) {
    mostRecords_ = most;
    if (soundPlays_.size() > most)
        soundPlays_.erase(soundPlays_.begin(), soundPlays_.end() - static_cast<std::ptrdiff_t>(most));
    if (browserOpens_.size() > most)
        browserOpens_.erase(browserOpens_.begin(), browserOpens_.end() - static_cast<std::ptrdiff_t>(most));
}

} // namespace kit
