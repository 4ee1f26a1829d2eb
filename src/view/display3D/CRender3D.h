#pragma once
// CRender3D: the 3D ball view, held by the play controller (Console::render3D).
// So far only the resize the screen layout calls.
#include "kit/Sprite.h"

class CRender3D : public kit::Sprite {
public:
    // Resizes the 3D view of the balls to the table view.
    void UpdateDisplaySize(double tableViewWidth, double tableViewHeight) {
        (void)tableViewWidth;
        (void)tableViewHeight;
    }
    // Hides every 3D ball; the spheres come with the 3D view.
    void Clear() {}
};
