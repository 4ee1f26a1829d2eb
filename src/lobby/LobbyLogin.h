#pragma once
// What the lobby shows of a login the server accepted: the player's own row in the online list
// with his picture, his card on the profile panel with its search and practice buttons, the
// daily board headed by his lobby, the remaining-games panel's figures and, at a table, the
// table list refreshed.
struct LobbyContext;
namespace proto {
struct LoginResult;
}

// The row and the card show the player as the login result names him, whatever the users table
// still holds from before; his sex and picture are his profile's and the lobby's name the local
// player's. Whatever is not made yet is passed over: it reads the same values when it is made.
void ShowLoggedInPlayer(LobbyContext& lobby, const proto::LoginResult& login);
