#pragma once
// BallPictures: what a player sees of the balls' flat pictures on the table screen.
//
// Under the 3D view the spheres alone show the balls; the flat pictures stay in the display
// list (the cue ball's takes the pointer, nearly transparent) but must never be seen over the
// spheres. The headless drive checks this at every frame on request, and the table-screen
// tests after every step.
#include <vector>

class BallView;

class BallPictures {
public:
    // The 3D view draws the balls of this play controller now.
    static bool View3DOn(const BallView& view);
    // The balls (by index) whose flat picture a player can see: on the stage, shown through
    // every parent, and more opaque than the cue ball's pointer catcher (Ball::kPointerCatcherAlpha).
    static std::vector<int> Visible(const BallView& view);
    // The balls whose flat picture shows while the 3D view is on; empty without the 3D view.
    static std::vector<int> VisibleOver3D(const BallView& view);
};
