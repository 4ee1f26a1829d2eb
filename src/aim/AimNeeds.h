#pragma once
// AimNeeds: what the aiming widgets alone tell the table screen, one hook per event, which the
// table screen registers; their lines go to the chat through their context's lines, what they
// share with the table view they ask through the view's needs, and the aim point they keep on
// the screen display is the play state's ScreenAim. Each object told may be absent (in the
// lobby, before the first table, in a test that builds a widget alone): an operation on a
// missing one does nothing, as does a hook nobody registered.
#include "base/Hook.h"

struct AimNeeds {
    // -- the table screen ------------------------------------------------------------------------
    // The local player's strike has gone to the server: the shot clock stops.
    Hook<void()> strikeDispatched;
    // The local player's shot clock has run out on this turn: his time-up is on its way, the
    // server passes the turn on it, and a strike sent now would reach it from a seat no longer
    // on turn. Nobody registered: it has not.
    Hook<bool()> shotClockRanOut;
};
