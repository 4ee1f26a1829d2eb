#pragma once
// HeadlessBackend: the kit without a window, for tests and scripted drives.
//
// Clock: manual. Frame n starts at floor(n·1000/60) ms (pace() moves to the next frame), plus
// any stall added by advanceClock(). The wall clock and the local date derive from it, so a
// run is the same every time. Installing this backend sets the Scheduler's wall-clock source.
//
// Frames are run by the Application that owns the backend (step, runFrames).
//
// Input: scripted calls queue the same InputEvents a window would send; they are delivered in
// the next input phase, in the order they were scripted. Pointer position and held modifier
// keys (Shift, Ctrl, Alt scripted as keys 16, 17, 18) carry over between calls like a real
// mouse and keyboard. As with a real window, a key press types nothing by itself: typed text
// arrives through typeText().
//
// Output: each presented frame is copied and kept for read-back (of a surface presented
// before, only the damaged rectangles are copied again); the cursor and the display
// state the application asked for are recorded. While a HeadlessBackend lives it is the
// sound service's play recorder and the browser opener: no sound reaches a device and no
// page opens; both are recorded with the frame they happened in. HTTP requests are answered
// by the network phase's own interceptor. The 3D context outcome is scripted here too.
#include "AudioDevice.h"
#include "Backend.h"
#include "HttpClient.h"
#include "Browser.h"
#include "Context3DOutcome.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class HeadlessBackend : public Backend {
public:
    struct BrowserOpenRecord {
        std::string url;
        std::string window;
        std::int64_t frame = 0;
    };

    HeadlessBackend();
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // -- Backend ------------------------------------------------------------------------------
    bool open(const WindowOptions& options) override;
    void windowSize(int& width, int& height) const override;
    std::int64_t clockMs() override;
    void poll(std::vector<InputEvent>& out) override;
    void present(cairo_surface_t* frame) override;
    void present(cairo_surface_t* frame, const std::vector<IntRect>& damage) override;
    void pace() override;
    void setCursor(InteractiveObject::Cursor cursor) override;
    bool setDisplayState(int state, int& width, int& height) override;
    LocalTime localTime() override;

    // -- clocks -------------------------------------------------------------------------------
    static std::int64_t frameStartMs(std::int64_t frame) { return frame * 1000 / 60; }
    // A stall: this frame and every later one start `ms` later.
    void advanceClock(std::int64_t ms);
    // The wall clock reads `msSinceEpoch` now and advances with the manual clock.
    void setWallClock(std::int64_t msSinceEpoch);
    // A fixed local date for the game's date texts; until set, the wall clock's UTC date.
    void setLocalTime(const LocalTime& t);
    // Math.random() answers these values in turn, round and round (values outside [0, 1)
    // read as 0). An empty list restores the seeded source.
    void setRandomValues(std::vector<double> values);

    // -- scripted input -----------------------------------------------------------------------
    void move(double x, double y);
    void press(MouseButton button = MouseButton::Left);  // at the current pointer position
    void release(MouseButton button = MouseButton::Left);
    void click(MouseButton button = MouseButton::Left);
    void clickAt(double x, double y, MouseButton button = MouseButton::Left);
    void wheel(double notches);  // positive away from the user; fractions allowed
    void keyDown(unsigned keyCode, unsigned charCode = 0, bool repeat = false);
    void keyUp(unsigned keyCode, unsigned charCode = 0);
    void typeText(const std::string& utf8);
    void resizeWindow(int width, int height);
    // As if the window system switched full screen itself (0, 1 full screen; 2 normal).
    void changeDisplayState(int state);
    void leaveWindow();
    void closeWindow();
    // The client size of full screen (1920×1080 unless set).
    void setFullScreenSize(int width, int height);
    // Queues any event as it is (for cases the helpers above do not cover).
    void queue(InputEvent e);

    // -- read-back ----------------------------------------------------------------------------
    // The last presented frame (ARGB32, premultiplied; the stage colour makes it opaque), or
    // null before the first. Owned by the backend; replaced by the next present.
    cairo_surface_t* frame() const { return frame_; }
    // 0xAARRGGBB at a pixel of the last frame; 0 outside it or before the first frame.
    std::uint32_t framePixel(int x, int y) const;
    bool savePng(const std::string& path) const;
    int framesPresented() const { return framesPresented_; }
    InteractiveObject::Cursor cursor() const { return cursor_; }
    int displayState() const { return displayState_; }

    // -- recorders ----------------------------------------------------------------------------
    // Each play with `frame` set to the frame it happened in.
    const std::vector<SoundPlay>& soundPlays() const { return soundPlays_; }
    const std::vector<BrowserOpenRecord>& browserOpens() const { return browserOpens_; }
    // A run that never reads the records (a scripted drive playing for hours) keeps only the
    // last `most` of each, so they do not grow with every shot's sounds; 0 keeps none. A new
    // backend keeps them all, for the tests that read them.
    void keepRecentRecords(std::size_t most);
    // HTTP: the answer for an address (status, body, delay in polls, or a failure), and every
    // request made while this backend lives.
    void answerHttp(const std::string& url, CannedResponse answer);
    const std::vector<RecordedRequest>& httpRequests() const;

    // -- 3D context outcomes ------------------------------------------------------------------
    // What later context requests produce (hardware, a "Software" text, or none); a new
    // backend starts with the kit rasterizer's hardware outcome. See Stage3D.
    void scriptContext3D(const Context3DOutcome& outcome);
    // Every live context is lost in the next network phase ("Disposed") and recreated, with
    // a new "context3DCreate", in the network phase after that.
    void loseContext3D();

private:
    // Shared with the wall-clock source installed in the Scheduler, which may outlive us.
    struct Clock {
        std::int64_t frame = 0;
        std::int64_t stallMs = 0;
        std::int64_t wallAtSet = 0;  // wall clock value at the moment it was set
        std::int64_t clockAtSet = 0; // manual clock at that moment
        std::int64_t now() const { return frameStartMs(frame) + stallMs; }
        std::int64_t wall() const { return wallAtSet + (now() - clockAtSet); }
    };
    InputEvent stamped(InputEvent e) const;

    std::shared_ptr<Clock> clock_;
    bool localTimeSet_ = false;
    LocalTime localTime_;

    std::vector<InputEvent> queue_;
    double pointerX_ = 0, pointerY_ = 0;
    Modifiers modifiers_;

    int width_ = 950, height_ = 700;
    int normalWidth_ = 950, normalHeight_ = 700;
    int fullWidth_ = 1920, fullHeight_ = 1080;
    int displayState_ = 2;

    cairo_surface_t* frame_ = nullptr;
    cairo_surface_t* copiedFrom_ = nullptr;  // the surface frame_ is a copy of
    int framesPresented_ = 0;
    InteractiveObject::Cursor cursor_ = InteractiveObject::Cursor::Arrow;
    std::vector<SoundPlay> soundPlays_;
    std::vector<BrowserOpenRecord> browserOpens_;
    std::size_t mostRecords_ = SIZE_MAX;
    PlayRecorder previousRecorder_;
    BrowserOpener previousOpener_;
    std::map<std::string, CannedResponse> httpAnswers_;
};

} // namespace kit
