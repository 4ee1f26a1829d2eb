#pragma once
// AimContext: what the program hands the aiming widgets: the table view's context (the
// geometry, the display options, the simulation's switches, the local player, the play state
// and the protocol), the program's sine table, what the aiming alone asks of the areas above it
// (needs), and the program's way to the chat history for its hints (lines). The table view's controller hands it to each widget it builds.
#include "aim/AimWidgets.h"
#include "view/BallView.h"
#include "view/TablePlay.h"
#include "view/ViewContext.h"
#include "view/ViewNeeds.h"

struct AimNeeds;
class ChatLines;
class CUtils;

struct AimContext {
    ViewContext& view;
    Geometry& geometry;
    DisplayOptions& display;
    // The program's whole-degree sine and cosine table, so every client draws alike.
    const CUtils& sine;
    AimNeeds& needs;
    ChatLines& lines;

    // The aiming widgets of the table view the screen shows, or null before it exists (or
    // when that view holds none).
    AimWidgets* widgets() const { return dynamic_cast<AimWidgets*>(view.play.view()); }
    Console* console() const { return view.play.console(); }
    // The local player may shoot now (a game's turn or a practice turn).
    bool onTurn() const {
        const ViewNeeds::Turns t = view.needs.turnsNow();
        return t.game || t.practice;
    }
};

#include "kit/Scheduler.h"

namespace aim {
// The stage's pointer.
inline kit::Point stagePointer() { return kit::Scheduler::instance().pointer(); }
} // namespace aim
