#pragma once
// CPlayerListTable: the compact panel of the players of one table, for the strip below the
// table on the table screen: "tbl N" and small entries (CPlayerListTableObj: picture, short
// name, host mark, rating), three to a line. It takes its entries from the online-player
// list's rows, in slot order, and is rebuilt whole on every update; it takes no mouse input.
//
// The shared controller owns at most one (CCommonCtrl::playerListTable), for the local
// player's table; the player list refreshes it when a player's table changes.
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>
#include <vector>

struct LobbyContext;

class CPlayerListTableObj : public kit::Sprite {
public:
    // rowIdx: the player-list slot whose picture the entry copies, -1 for none. side: the
    // picture square's side.
    CPlayerListTableObj(LobbyContext& context, const std::string& name, int rating, int tblIdx, bool bHost, int rowIdx,
                        double side);

    std::string _name;
    int _rating;
    int _tblIdx;
    bool _bHost;
    std::shared_ptr<kit::Sprite> avatar, picture;
    std::shared_ptr<kit::TextField> player_tf, rating_tf;
};

class CPlayerListTable : public kit::Sprite {
public:
    CPlayerListTable(LobbyContext& context, int tblIdx);

    LobbyContext& context;

    void OnAddedToStage(kit::Event& e);
    void Resize();
    void UpdatePlayerList();

    int _tblIdx;
    double _width = 0, _height = 0;
    std::shared_ptr<kit::Sprite> bgSpr;
    std::shared_ptr<kit::TextField> table_tf;
    std::vector<std::shared_ptr<CPlayerListTableObj>> _playerListObj;
    int _objCount = 0;

private:
    void Measure();
    void PlaceHeading();
};
