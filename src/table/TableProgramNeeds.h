#pragma once
// TableProgramNeeds: what the table screen asks of the program itself (its screens) and what it
// tells the program happened to it, for the pop-ups other areas keep on the shared layer. app
// registers the answers; the table screen reaches them through its TableContext (`program`).
// The table screen names its moments, never another area's widget: each pop-up's owner decides
// what the moment means for it. Each does nothing where what it reaches is not there (yet). The
// table screen's own dialogs are its TableDialogs, in the context; the window's scales it writes
// into its Geometry itself; what the lobby does on the table screen's moments it hears as
// TableLobbyNeeds.
#include "base/Hook.h"

struct TableProgramNeeds {
    // ---- the program's screens --------------------------------------------------------------------
    // The program's own screen switch: the lobby's controller taken away once the table screen
    // is shown.
    Hook<void()> lobbyScreenDone;

    // ---- what happened to the table screen --------------------------------------------------------
    // The local player's own join arrived: the table screen goes on the stage below the shared
    // layer (shown once its view is ready), before the join is applied.
    Hook<void()> tableScreenOpening;
    // A match the local player sat in at his table ended; invitesSent is his count of invites.
    Hook<void(int invitesSent)> localMatchEnded;
};
