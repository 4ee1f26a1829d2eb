#pragma once
// CTableList: the lobby's table list (CLobbyCtrl::lobbyTableList). So far only the refresh the
// screen layout calls after a resize in the lobby.
#include "kit/Sprite.h"

class CTableList : public kit::Sprite {
public:
    // Refreshes every row.
    void RefreshAll() {}
};
