#pragma once
// CControlsHelper: the idle-time controls tutorial of the table screen. When it is the local
// player's turn and nothing has happened for a while, it shows itself; under the touch
// control a finger fades in, presses (rings under it), drags in a straight line and fades
// out, alternating a vertical and a horizontal drag while the player stays idle. Any aiming
// activity hides it and restarts the wait, which grows with the player's experience: 120
// frames before the first strike, 300 after it, 900 after two, and 1200 whatever the
// strikes for a player with more than one win.
//
// One per play controller: the table view's controller makes it in its set-up
// (TableViewCtrl::controlsHelper), steps it once a frame and resets it when a shot ends; the
// screen display, the close-up, the power bar and the aiming report activity. It never takes
// the pointer.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <memory>

struct AimContext;
class CControlsHelper : public kit::Sprite {
public:
    // What the program hands the aiming.
    AimContext& ctx;
    explicit CControlsHelper(AimContext& ctx);

    void OnAddedToStage(kit::Event& e);
    // Clips the finger to the table area: a new mask, _screenWidth wide and 0.55 of it high.
    void UpdateViewport();
    void Resize();
    // Player activity.
    void OnMouseMove() { ResetHelpDelay(); }
    // Hides the tutorial and restarts the wait, with the vertical drag next. The finger's
    // opacity stays, so a gesture cut short fades in again from where it was.
    void ResetHelpDelay();
    // Once a frame while the player is at a table; the controller that steps it says whether
    // the shop is open over the table.
    void Process(bool shopShown);
    void ProcessAdvanced();
    void ProcessMotionVertical();
    void ProcessMotionHorrizontal();

    std::shared_ptr<kit::Sprite> fingerSpr;
    std::shared_ptr<kit::Bitmap> pressringsBmp;
    std::shared_ptr<kit::Bitmap> fingerBmp;
    std::shared_ptr<kit::Sprite> surface;
    std::shared_ptr<kit::TextField> textField;
    kit::TextFormat textFormat;
    std::shared_ptr<kit::Shape> viewport;

    int helpDelay = 120;       // frames still to wait
    int g_myShotCount = 0;     // strikes the local player has made at this table screen
    int fingerMotionType = 0;  // 0 vertical drag, 1 horizontal drag
    int fingerMotionStage = 0;
    int fingerDelay = 0;
    double fingerAlpha = 0;
    double f_scale = 0;
    double spos_x = 0, spos_y = 0;
    double f_vx = 0, f_vy = 0;

private:
    // One frame of the current gesture; `vertical` picks the column of the two that differ.
    void gestureStep(bool vertical);
};
