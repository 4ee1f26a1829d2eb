#pragma once
// CControlsHelper: the controls tutorial overlay, held by the table view's controller
// (TableViewCtrl::controlsHelper). So far only what the screen layout and the aiming call.
#include "kit/Sprite.h"

class CControlsHelper : public kit::Sprite {
public:
    // Repositions the tutorial for the table view.
    void UpdateViewport() {}
    // Restarts the tutorial's idle delay.
    void OnMouseMove() {}
    void ResetHelpDelay() {}
    int g_myShotCount = 0;  // strikes the local player sent at this table screen
    // Re-lays the tutorial out after a screen change.
    void Resize() {}
};
