#pragma once
// Cue: the cue of the table screen, held by the table view's controller (TableViewCtrl::cue).
//
// Only what the screen display's aiming and the rules read and call is here so far: the cue
// ball's stage position while aiming (spos), the far end of the cue's line (epos), the cue's
// own position and angle, whether it is selected for a shot, the ball it addresses and whose
// cue it shows. The drawing, the animation and the strike stroke come with the shot-input
// code.
#include "base/CVector.h"
#include "kit/Sprite.h"

class Cue : public kit::Sprite {
public:
    int select = 0;         // 0 idle, 1 and 2 aiming, 3 striking; 1 while selected for a shot
    CVector spos;           // x, y: the cue ball's stage position while aiming
    CVector epos;           // the far end of the cue's line
    double _x = 0, _y = 0;  // the cue's stage position (the cue ball's, after UpdateXY)
    double cueAngle = 0;    // degrees

    int ball_select = 0;    // the ball the cue addresses
    bool bStriking = false; // the stroke is under way
    int shownCueIdx = -1;   // the shop cue on show (the shooter's cueIdx), -1 none yet

    void ShowCue() {}
    // The cue addresses that ball; ignored while the cue strikes.
    void SetBallSelect(int idx) {
        if (!bStriking) ball_select = idx;
    }
    // Shows the cue of the player the rules say is to shoot (CRulesCtrl::IsTurn1P), read
    // from that seat's user record; nothing when it is already on show or the seat's player
    // is unknown.
    void UpdatePlayersCue();
    // Moves _x, _y to the cue ball's screen position.
    void UpdateXY() {}
    // Rescales the cue after a layout.
    void Resize() {}
};
