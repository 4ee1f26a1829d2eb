#pragma once
// CPowerBar: the shot power bar, held by the table view's controller (TableViewCtrl::powerBar).
// So far only what the screen layout and the aiming guards use.
#include "kit/Sprite.h"

class CPowerBar : public kit::Sprite {
public:
    bool g_mouseDown = false;  // its button is held
    bool bMouseOver = false;   // the pointer is over it

    // Places the bar for the table view's size.
    void Resize(double tableViewWidth, double tableViewHeight, bool flag) {
        (void)tableViewWidth;
        (void)tableViewHeight;
        (void)flag;
    }
};
