#include "lobby/CLobbyCtrl.h"

#include "app/Main.h"

CLobbyCtrl::CLobbyCtrl() = default;

void CLobbyCtrl::Process() { ++processCount_; }

void CLobbyCtrl::JoinLobby() { Main::DestroyPostPopUp(); }

// The lobby's views are not built yet, so there is nothing to take down.
void CLobbyCtrl::ExitLobby() {}
