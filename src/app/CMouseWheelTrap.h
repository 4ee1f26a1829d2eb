#pragma once
// CMouseWheelTrap: keeps a hosting web page from scrolling while the pointer is over the game,
// and lets it scroll again once the pointer has left.
//
// It talks to the page through the browser bridge. The desktop program has no page (the
// bridge is never available), so here the operations only keep their two flags; nothing
// calls setup. Used through its statics only.
#include "kit/Event.h"

#include <string>

namespace kit {
class Stage;
}

class CMouseWheelTrap {
public:
    // Use setup; there is nothing to make an instance of.
    CMouseWheelTrap() = delete;

    static inline bool _browserScrollEnabled = true;  // as last set
    static inline bool _mouseWheelTrapped = false;    // the page script has been installed, or tried
    static inline const std::string JS_METHOD = "allowBrowserScroll";
    static const std::string JAVASCRIPT;

    // Pointer moves over the stage stop page scrolling; leaving the window restores it.
    static void setup(kit::Stage& stage);
    static void OnMouseMove(kit::MouseEvent& e);
    static void OnMouseLeave(kit::Event& e);
    static void allowBrowserScroll(bool allow);
    static void createMouseWheelTrap();

    // Back to the start values, and forgets the stage of setup (tests).
    static void ResetStatics();
};
