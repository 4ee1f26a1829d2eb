#pragma once
// Backend: what the kit needs from the machine — events in, pixels out, a clock.
//
// The Application owns one and calls it from the frame loop only: clockMs() once at the start
// of a frame, poll() in the input phase, present() and pace() at the end. SdlBackend drives a
// real window; HeadlessBackend runs tests and scripted drives on a manual clock.
#include "DisplayObject.h"
#include "InputEvent.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct WindowOptions {
    std::string title;
    int width = 950;
    int height = 700;
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;  // desktop full screen from the start
};

// Local calendar time, as the game's date texts need it.
struct LocalTime {
    int year = 1970;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 = Sunday
    bool operator==(const LocalTime&) const = default;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Opens the window (or its headless stand-in). On failure lastError() says why.
    virtual bool open(const WindowOptions& options) = 0;
    virtual std::string lastError() const { return {}; }
    // The client size in whole pixels, valid after open().
    virtual void windowSize(int& width, int& height) const = 0;

    // Milliseconds since start: live for a real window, manual when headless.
    virtual std::int64_t clockMs() = 0;
    // Appends the window and input events that arrived since the last call, in arrival order.
    virtual void poll(std::vector<InputEvent>& out) = 0;
    // Shows a composed ARGB32 frame of the stage's size.
    virtual void present(cairo_surface_t* frame) = 0;
    // The same, told that since the frame presented before (the same surface) only the
    // `damage` rectangles changed (device pixels; none: nothing changed). A backend that
    // keeps its last frame refreshes only those; by default the whole frame is shown.
    virtual void present(cairo_surface_t* frame, const std::vector<IntRect>& damage) {
        (void)damage;
        present(frame);
    }
    // A surface of this size to compose frames into, where the backend can show a frame from
    // where it lies (a window's own pixels), or null: the caller then composes into a surface
    // of its own and presents that. It keeps what was drawn into it from one frame to the
    // next, and is valid until the next call or the next poll().
    virtual cairo_surface_t* frameTarget(int width, int height) {
        (void)width;
        (void)height;
        return nullptr;
    }
    // Waits for the next frame slot (1/60 s); headless advances its manual clock instead.
    virtual void pace() = 0;

    virtual void setCursor(InteractiveObject::Cursor cursor) = 0;
    // Switches between desktop full screen (0, 1) and a normal window (2); reports the new
    // client size. False when the switch failed (the state then stays as it was).
    virtual bool setDisplayState(int state, int& width, int& height) = 0;

    virtual LocalTime localTime() = 0;
};

} // namespace kit
