#pragma once
// LobbyForTable: the lobby's answers to the table screen (TableLobbyNeeds): its player list and
// tabs, the game search, the panels that show the players' figures, its own join and exit, its
// table list and board, and the lobby's panels that the table screen carries (the level bar,
// the games-remaining panel). Made by app with the lobby's context and handed to the table
// screen; each answer finds its widget as it stands at the call and does nothing while it is
// not there.
#include "table/TableLobbyNeeds.h"

struct LobbyContext;

class LobbyForTable final : public TableLobbyNeeds {
public:
    explicit LobbyForTable(LobbyContext& context) : context_(context) {}

    void UpdatePlayerListTable(const std::string& uid, int table) override;
    void UpdateRating(const std::string& uid) override;
    std::optional<ListPlace> PlayerListPlace() const override;
    void PlayerListInit(int rows, double width, double height, std::optional<double> y) override;
    void ShowPlayerList(bool show) override;
    void ShowPlayerListTab(bool show) override;
    void PlacePlayerListTab() override;
    void PlacePlayerListOnTable(double gameX, double gameY) override;
    void PlayersFiguresChanged(const std::optional<std::string>& uid1,
                               const std::optional<std::string>& uid2) override;
    void RemovePlayerListTable() override;
    bool PlayerListMouseOver() const override;
    void StartSearch() override;
    void StopGameSearch() override;
    void LobbyJoinLobby() override;
    void ExitLobby() override;
    void RefreshTableList() override;
    void UpdateTableListSeats(int table, const std::optional<std::string>& seat1,
                              const std::optional<std::string>& seat2) override;
    kit::DisplayObject* LobbyBoardTitle() const override;
    void MakeLevel(CGameCtrl& game) override;
    void MakeGamesRemaining(CGameCtrl& game) override;
    void PlaceGamesRemaining() override;
    const kit::DisplayObject* LevelBar() const override;
    void PlaceLevelOnTable(double tableViewWidth, double tableViewHeight) override;

private:
    LobbyContext& context_;
};
