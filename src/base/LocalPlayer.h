#pragma once
// LocalPlayer: who the person at this client is and where he is, answered once for the whole
// run. App owns the one value (Program::local) and hands it by reference to every area that
// asks; the shared controller's myTableIdx and every area's reading are this same int, so no
// area keeps a copy that could fall behind a table join or leave.
//
// The choices the login restores are kept here too: the login's handler writes them and then
// tells whoever shows them, once, that he logged in; his figures (cash, invitations, level)
// stay in his record among the room's users, which the server keeps sending.
#include <string>

struct LocalPlayer {
    static constexpr int kLobby = -1;

    // The table the player sits or watches at, 0 to 49; kLobby while he is in the lobby.
    int tableIdx = kLobby;
    // How many of his friends' details have arrived (the social session's count).
    int friendsInfoReceived = 0;

    // The lobby the server put him in, as the lines that name it write it; empty before a login.
    std::string lobbyName{};
    // His chat colour, 24-bit RGB as the server stored it.
    int chatColour = 0;
    // The cue and the cloth his record names as the ones he plays with.
    int cue = 0;
    int cloth = 0;

    bool AtTable() const { return tableIdx != kLobby; }
    bool InLobby() const { return tableIdx == kLobby; }
};
