/*
 * Has the lobby's profile panel update its figures, when there is one.
 */
#include "lobby/LobbyHooks.h"

#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"

void LobbyHooks::UpdateProfileStats() {
  if (CLobbyCtrl *lobby = Lobby(); lobby && lobby->lobbyProfileDisp)
    lobby->lobbyProfileDisp->UpdateStats();
}
