#pragma once
// CGameCtrl: the table-screen controller. Built by Main::Init, put on the content layer by
// Main::CreateGameShell; steps the table once per frame while logged in.
#include "kit/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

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

    // -- table messages held for the next step --------------------------------------------
    // Each takes one whole server message (id and code first). Whatever is already held is
    // applied before the new one is appended, so the kinds keep their order.
    using Payload = std::vector<std::uint8_t>;
    struct JoinMessage {
        Payload payload;
        bool ownJoin = false;  // the local player's own join
    };
    void JoinTableReceive(Payload payload, bool ownJoin);
    void TableDetailsReceive(Payload payload);
    void ReadPressedStartReceive(Payload payload);
    void ReadGameOverReceive(Payload payload);
    void ReadBallsReceive(Payload payload);
    void ReadCueBallReceive(Payload payload);
    std::vector<JoinMessage> joinBuffer;
    std::vector<Payload> detailsBuffer, startBuffer, gameOverBuffer, ballsBuffer, cueBallBuffer;

    void Process();
    void Resize(double tableViewWidth, double tableViewHeight);
    void PlayerListDownSize() {}
    void SetupUpSize() {}
    void UpdateTableText() {}
};
