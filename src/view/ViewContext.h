#pragma once
// ViewContext: what the program hands the table view. The geometry and the display options
// are the program's one value of each (a resize or a set-up change is in force at once); the
// simulation's configuration carries the 3D view and ball-texture switches. What the view
// asks of the areas above it goes through needs.
struct DisplayOptions;
struct Geometry;
struct SimConfig;
class ViewNeeds;

struct ViewContext {
    Geometry& geometry;
    DisplayOptions& display;
    SimConfig& sim;
    ViewNeeds& needs;
};
