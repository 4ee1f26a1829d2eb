#pragma once
// CLobbyCtrl: the lobby screen controller. Built by Main::Init and put on the content layer by
// Main::start; stepped once per frame while the player is in the lobby and logged in.
#include "kit/Sprite.h"

#include <memory>

class CTableList;

class CLobbyCtrl : public kit::Sprite {
public:
    CLobbyCtrl();
    std::shared_ptr<CTableList> lobbyTableList;  // the lobby's table list; not built yet
    void Process();
    void JoinLobby();
    // The player went to a table: the lobby view is left.
    void ExitLobby();
    int processCount() const { return processCount_; }

private:
    int processCount_ = 0;
};
