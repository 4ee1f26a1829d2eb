#pragma once
// ViewContext: what the program hands the table view. The geometry and the display options
// are the program's one value of each (a resize or a set-up change is in force at once); the
// simulation's configuration carries the 3D view and ball-texture switches. The local player,
// the table screen's play state and the protocol are the program's fields, referred to so
// that a holder always reaches the ones in force, as are the window's auto-size switch it reads
// and the cue ball's held state it sets. What the view asks of the areas above it goes through
// needs.
#include "base/LocalPlayer.h"
#include "view/TablePlay.h"

#include <memory>

struct DisplayOptions;
struct Geometry;
struct SimConfig;
class Outbox;
class Shell;
class Users;
struct ViewNeeds;

struct ViewContext {
    Geometry& geometry;
    DisplayOptions& display;
    SimConfig& sim;
    const LocalPlayer& local;      // which table the local player is at
    TablePlay& play;               // the play controller, its table view, the table screen
    std::shared_ptr<Shell>& shell; // the protocol: the outbox and the users; null before it exists
    // The player holds the cue ball for placing: a press on a ball on a touch screen takes it,
    // the release lets it go; the aiming and the shot input leave the cue alone meanwhile.
    bool& cueBallHeld;
    // The window sizes itself to the page.
    const bool& autoSize;
    ViewNeeds& needs;

    // The protocol's outbox and users table; null before the protocol exists.
    Outbox* outbox() const;
    Users* users() const;
};
