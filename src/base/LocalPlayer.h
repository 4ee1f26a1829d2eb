#pragma once
// LocalPlayer: who the person at this client is and where he is, answered once for the whole
// run. App owns the one value (Program::local) and hands it by reference to every area that
// asks; the shared controller's myTableIdx and every area's reading are this same int, so no
// area keeps a copy that could fall behind a table join or leave.
#include <string>

struct LocalPlayer {
    static constexpr int kLobby = -1;

    // The table the player sits or watches at, 0 to 49; kLobby while he is in the lobby.
    int tableIdx = kLobby;
    // The lobby he is in, as the server names it; "" before the first.
    std::string lobbyName{};
    // How many of his friends' details have arrived (the social session's count).
    int friendsInfoReceived = 0;

    bool AtTable() const { return tableIdx != kLobby; }
    bool InLobby() const { return tableIdx == kLobby; }
};
