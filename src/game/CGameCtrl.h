#pragma once
// CGameCtrl: the table-screen controller. Built by Main::Init, put on the content layer by
// Main::CreateGameShell; steps the table once per frame while logged in.
#include "kit/Sprite.h"

#include <memory>

class CLevel;
class Console;

class CGameCtrl : public kit::Sprite {
public:
    CGameCtrl();
    ~CGameCtrl() override;

    std::shared_ptr<Console> console;  // the play controller; absent until a table is joined
    bool bGameReady = false;
    // Table widgets the screen layout places; not built yet, so they stay null.
    std::shared_ptr<kit::Sprite> betDlg;       // the bet controls
    std::shared_ptr<CLevel> myLevel;           // the level badge below the table view
    std::shared_ptr<kit::Sprite> standButton;  // placed where seat 0's sit button is

    void Process();
    void Resize(double tableViewWidth, double tableViewHeight);
    void PlayerListDownSize() {}
    void SetupUpSize() {}
    void UpdateTableText() {}
};
