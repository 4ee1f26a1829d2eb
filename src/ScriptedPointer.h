#pragma once
// ScriptedPointer: the client's pointer driven from its standard input, for the end-to-end
// tests that run the real program under SDL's dummy video driver, which has no input of its
// own. It is on only when BAIZE_SCRIPTED_POINTER=1.
//
// Each line "press PATH" names a widget the way the drive's scripts do (WidgetPath): once the
// widget is shown and a pointer at its centre reaches it, a move, a left press and a release
// there go into SDL's event queue, so the window's own event translation, the kit's hit test
// and the widget's handlers take them as they take a player's click. A line waits, with the
// ones after it, until its widget is reachable; each press is traced when it is posted.
#include <string>

namespace kit {
class Application;
}

class ScriptedPointer {
public:
    // Whether the environment asks for it.
    static bool wanted();
    // Reads what standard input holds without waiting, and posts the presses that can go now.
    // Called once per frame.
    void poll(kit::Application& app);

private:
    bool tryNext(kit::Application& app);

    std::string pending_;
    bool ended_ = false;
};
