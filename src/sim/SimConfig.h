#pragma once
// SimConfig: what the play controller is told about the program around it. The table-screen
// controller gives it one when it makes the play controller and again whenever the program
// changes one of these (a resize, the 3D view's context, a graphics setting); a headless
// table keeps the defaults or sets its own.
#include "base/Geometry.h"

struct SimConfig {
    // The table's units and the live ratios to the table view's pixels: the aim points and
    // the prediction's drawing convert with them. The boundary, the pockets and the cushion
    // band never do (see TableSpace). The program shares its one Geometry here, the window's
    // scales with it; the simulation reads only the table's part.
    Geometry space;
    // The 3D view draws the balls. A captured ball then fades for 200 sub-steps before it
    // leaves play; without the view it leaves at once, so this changes where a shot ends.
    // Every client runs with it on.
    bool view3D = false;
    // The ball pictures carry each ball's own colours (the textured 3D set); the prediction's
    // object-ball line takes its colour from them.
    bool graphicsTextures = false;
};
