#pragma once
// AimContext: what the program hands the aiming widgets: the table view's context (the
// geometry, the display options, the simulation's switches) and what the aiming asks of the
// areas above it (needs). The table view's controller hands it to each widget it builds.
#include "view/ViewContext.h"

class AimNeeds;

struct AimContext {
    ViewContext& view;
    Geometry& geometry;
    DisplayOptions& display;
    AimNeeds& needs;
};

#include "kit/Scheduler.h"

namespace aim {
// The stage's pointer.
inline kit::Point stagePointer() { return kit::Scheduler::instance().pointer(); }
} // namespace aim
