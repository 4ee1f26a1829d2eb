#pragma once
// LobbyForTable: the lobby's answers to the table screen: its player list and tabs, the game
// search, the panels that show the players' figures, its table list and board, and the lobby's
// panels that the table screen carries (the level bar, the games-remaining panel), which it
// makes and lays out itself as the screens change. Made by app with the lobby's context; app
// registers its answers as the table screen's TableLobbyNeeds. Each answer finds its widget as
// it stands at the call and does nothing while it is not there.
#include "table/TableLobbyNeeds.h"

struct LobbyContext;

class LobbyForTable final {
public:
    explicit LobbyForTable(LobbyContext& context) : context_(context) {}

    void UpdatePlayerListTable(const std::string& uid, int table);
    void UpdateRating(const std::string& uid);
    void PlayersFiguresChanged(const std::optional<std::string>& uid1,
                               const std::optional<std::string>& uid2);
    void UpdateTableListSeats(int table, const std::optional<std::string>& seat1,
                              const std::optional<std::string>& seat2);
    void StartSearch();
    void StopGameSearch();
    void LocalPlayerMoved(int table);
    void LobbyScreenShown();
    void LobbyScreenLaidOut();
    void LocalPlayStarting();
    void TableScreenMade(CGameCtrl& game);
    void TableScreenPlaced(const TableLobbyNeeds::TableScreenPlace& place);
    void PlayerListFormChosen(TableLobbyNeeds::ListForm form);
    std::optional<TableLobbyNeeds::ListPlace> PlayerList() const;
    std::optional<kit::Rectangle> LobbyBoardTitleBox(const kit::DisplayObject& space) const;

private:
    void LayOutLobby();
    // The pop-up and the search panel on the shared layer, after a layout of either screen.
    void FollowWindow();
    void PlacePlayerListOnTable(double gameX, double gameY);
    void PlacePlayerListTab();
    void PlaceGamesRemaining();
    void PlaceLevelOnTable(double tableViewWidth, double tableViewHeight);

    LobbyContext& context_;
};
