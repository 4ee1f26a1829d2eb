#pragma once
// CTableList: the lobby's table list (CLobbyCtrl::lobbyTableList). So far only the refreshes
// the screen layout and the table screen call; the rows are not drawn yet.
#include "kit/Sprite.h"

#include <optional>
#include <string>

class CTableList : public kit::Sprite {
public:
    // Refreshes every row.
    void RefreshAll() {}
    // Redraws one table's row with its seats (an absent id: the seat is free).
    void UpdateTableList(int tableIdx, const std::optional<std::string>& seat1P_uid,
                         const std::optional<std::string>& seat2P_uid, int extra = -1) {
        (void)tableIdx;
        (void)seat1P_uid;
        (void)seat2P_uid;
        (void)extra;
    }
};
