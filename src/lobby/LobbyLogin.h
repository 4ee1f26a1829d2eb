#pragma once
// What the lobby shows of a login the server accepted: the player's own row in the online list
// with his picture, his card on the profile panel with its search and practice buttons, the
// daily board headed by his lobby, the remaining-games panel's figures and, at a table, the
// table list refreshed.
#include <string>

struct LobbyContext;

// uid names the local player's record among the room's users; his profile and the lobby's name
// are the context's. Whatever is not made yet is passed over: it reads the same values when it
// is made.
void ShowLoggedInPlayer(LobbyContext& lobby, const std::string& uid);
