#pragma once
// ScreenAim: the screen display as the table view and its aiming see it. The screen display
// (one for the run, made by the shared controller) derives from it: it lays the table view out
// at the size kept here and turns the pointer into the aim point kept here. The view reads the
// sizes; the aiming reads and writes the aim point, and asks the display, through the hooks it
// registers, to start the aim again or to follow the power, which both turn on the display's
// own aiming state.
#include "base/Hook.h"
#include "kit/Sprite.h"

#include <memory>
#include <optional>

class ScreenAim {
public:
    virtual ~ScreenAim() = default;

    double _screenWidth = 0, _screenHeight = 0;  // the stage size at the last update
    double _tableViewWidth = 960, _tableViewHeight = 523.2;
    double _lMouseX = 0, _lMouseY = 0;  // the aim point, stage coordinates
    bool g_bShotAim = false;            // from an accepted press on the table until the release
    std::shared_ptr<kit::Sprite> zoneSpr;  // marker at the press point; nothing shows it

    // Starts the aim again 600 table units from the cue ball, at that angle (radians) or, with
    // none or -1, at the one the display holds.
    Hook<void(std::optional<double> angle)> aimRestart;
    // The aim point's distance from the cue ball follows the power (full power: 4000 units).
    Hook<void(double percent)> powerReach;
};
