#include "lobby/CLobbyCtrl.h"

#include "app/Main.h"

CLobbyCtrl::CLobbyCtrl() = default;

void CLobbyCtrl::Process() { ++processCount_; }

void CLobbyCtrl::JoinLobby() { Main::DestroyPostPopUp(); }
