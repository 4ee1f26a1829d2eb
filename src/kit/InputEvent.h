#pragma once
// InputEvent: one window or input event as a backend reports it, before the kit routes it.
// Both backends produce the same records, so scripted input in tests takes exactly the road
// real input takes.
#include <cstdint>
#include <string>

namespace kit {

enum class MouseButton { Left, Right, Middle };

struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
    bool operator==(const Modifiers&) const = default;
};

struct InputEvent {
    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        KeyDown,
        KeyUp,
        TextInput,
        WindowResize,        // the client area has a new size
        DisplayStateChange,  // the window entered or left full screen by itself
        PointerLeft,         // the pointer left the window
        Close,
    };

    Kind kind = Kind::MouseMove;
    // Milliseconds of kit time (the clock the backend reports) at which the event arrived.
    std::int64_t timeMs = 0;
    Modifiers modifiers;

    // Mouse kinds: the pointer in window coordinates (outside the window while captured).
    double x = 0, y = 0;
    MouseButton button = MouseButton::Left;
    // Wheel: notches, positive away from the user; fractional on precise devices.
    double wheelDelta = 0;

    // Keys: the kit's key code, the typed character (0 when none), auto-repeat.
    unsigned keyCode = 0;
    unsigned charCode = 0;
    bool repeat = false;

    // Text input, UTF-8.
    std::string text;

    // Resize and display-state change: the new client size; the new state (Stage::DisplayState).
    int width = 0, height = 0;
    int displayState = 2;

    static InputEvent mouseMove(double x, double y) {
        InputEvent e;
        e.kind = Kind::MouseMove;
        e.x = x;
        e.y = y;
        return e;
    }
    static InputEvent mouseButton(bool down, MouseButton b, double x, double y) {
        InputEvent e;
        e.kind = down ? Kind::MouseDown : Kind::MouseUp;
        e.button = b;
        e.x = x;
        e.y = y;
        return e;
    }
    static InputEvent wheel(double delta) {
        InputEvent e;
        e.kind = Kind::MouseWheel;
        e.wheelDelta = delta;
        return e;
    }
    static InputEvent key(bool down, unsigned keyCode, unsigned charCode, bool repeat = false) {
        InputEvent e;
        e.kind = down ? Kind::KeyDown : Kind::KeyUp;
        e.keyCode = keyCode;
        e.charCode = charCode;
        e.repeat = repeat;
        return e;
    }
    static InputEvent textInput(std::string utf8) {
        InputEvent e;
        e.kind = Kind::TextInput;
        e.text = std::move(utf8);
        return e;
    }
    static InputEvent resize(int w, int h) {
        InputEvent e;
        e.kind = Kind::WindowResize;
        e.width = w;
        e.height = h;
        return e;
    }
    static InputEvent displayStateChange(int state, int w, int h) {
        InputEvent e;
        e.kind = Kind::DisplayStateChange;
        e.displayState = state;
        e.width = w;
        e.height = h;
        return e;
    }
    static InputEvent simple(Kind k) {
        InputEvent e;
        e.kind = k;
        return e;
    }
};

} // namespace kit
