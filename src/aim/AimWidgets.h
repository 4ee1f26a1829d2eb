#pragma once
// AimWidgets: the aiming widgets the table view's controller holds and the table layer they
// aim over. The table view's controller derives from it, builds them on its first set-up and
// registers the hooks the aiming asks it through; the aiming widgets reach each other here.
// Each stays null until built (and without a display), so every user checks for null.
#include "base/Hook.h"

#include <memory>

class CControlsHelper;
class CPowerBar;
class CStrikeCueBallHelper;
class Cue;
class DrawAimFineTuner;
class DrawMiniCam;
class DrawSightLine;
class DrawTable;
class FontEngine;
class MouseCtrl;

class AimWidgets {
public:
    virtual ~AimWidgets() = default;

    std::shared_ptr<DrawTable> drawTable;
    std::shared_ptr<Cue> cue;
    std::shared_ptr<MouseCtrl> mouseCtrl;  // the aiming input
    std::shared_ptr<DrawMiniCam> drawMiniCam;
    std::shared_ptr<CControlsHelper> controlsHelper;
    std::shared_ptr<DrawSightLine> drawSightLineCueBall;
    std::shared_ptr<DrawSightLine> drawSightLineObjectBall;
    std::shared_ptr<CPowerBar> powerBar;
    std::shared_ptr<DrawAimFineTuner> drawAimFineTuner;  // null while the fine tuner is not shown
    std::shared_ptr<CStrikeCueBallHelper> strikeCueBallHelper;  // null while the strike hint is not shown
    // The aiming's one-label engines: the power beside the ball, the help text over it and the
    // fine tuner's help.
    std::shared_ptr<FontEngine> CuePowerText, CueInfoText, FineTunerInfoText;

    // What the aiming asks of the controller that holds the widgets.
    // true makes the fine tuner (once) at the left of the cloth; false removes it and clears
    // the aiming labels.
    Hook<void(bool show)> fineTunerWanted;
    Hook<void()> fineTunerRestart;
    Hook<void()> ghostBallOff;
    // The game-button dialog exists.
    Hook<bool()> gameButtonsUp;
};
