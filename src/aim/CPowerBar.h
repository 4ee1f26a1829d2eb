#pragma once
// CPowerBar: the shot power bar at the side of the table view (TableViewCtrl::powerBar).
// The player presses and drags on it to choose the power; the aim point lies on the shot line
// at the power's share of 4000 table units, so the bar moves the aim point, and the cue
// writes the power back when the aim point moves.
#include "kit/Sprite.h"

#include <string>

class CPowerBar : public kit::Sprite {
public:
    CPowerBar() = default;

    double powerPercent = 0;   // 0 to 100, not rounded
    bool g_mouseDown = false;  // the bar is being dragged
    bool bMouseOver = false;   // the pointer is over it

    void AddEventListeners() {}
    void RemoveEventListeners() {}
    // Follows a drag on the aiming move of the shooter.
    void ProcessTriggered() {}
    void Process(bool simulating) { (void)simulating; }
    // powerPercent into the aim point (and through the cue back into the bar).
    void UpdatePower() {}
    // The fill and the label from powerPercent.
    void UpdatePowerBar() {}
    void Resize(double tableViewWidth, double tableViewHeight, bool fullScreen) {
        (void)tableViewWidth;
        (void)tableViewHeight;
        (void)fullScreen;
    }
    void SetPositionLeft(bool left) { (void)left; }
    // The power label's alpha (dimmed after a strike on an object ball, bright while aiming).
    void SetLabelAlpha(double alpha) { (void)alpha; }
};
