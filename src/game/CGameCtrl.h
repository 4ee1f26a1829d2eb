#pragma once
// CGameCtrl: the table-screen controller. Built by Main::Init, put on the content layer by
// Main::CreateGameShell; steps the table once per frame while logged in.
#include "kit/Sprite.h"

#include <memory>

class Console;

class CGameCtrl : public kit::Sprite {
public:
    CGameCtrl();
    ~CGameCtrl() override;

    std::shared_ptr<Console> console;  // the play controller; absent until a table is joined
    bool bGameReady = false;

    void Process();
    void Resize(double tableViewWidth, double tableViewHeight);
    void PlayerListDownSize() {}
    void SetupUpSize() {}
    void UpdateTableText() {}
};
