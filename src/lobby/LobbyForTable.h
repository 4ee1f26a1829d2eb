#pragma once
// LobbyForTable: the lobby's answers to the table screen (TableLobbyNeeds): its player list and
// tabs, the game search, the panels that show the players' figures, its table list and board,
// and the lobby's panels that the table screen carries (the level bar, the games-remaining
// panel), which it makes and lays out itself as the screens change. Made by app with the
// lobby's context and handed to the table screen; each answer finds its widget as it stands at
// the call and does nothing while it is not there.
#include "table/TableLobbyNeeds.h"

struct LobbyContext;

class LobbyForTable final : public TableLobbyNeeds {
public:
    explicit LobbyForTable(LobbyContext& context) : context_(context) {}

    void UpdatePlayerListTable(const std::string& uid, int table) override;
    void UpdateRating(const std::string& uid) override;
    void PlayersFiguresChanged(const std::optional<std::string>& uid1,
                               const std::optional<std::string>& uid2) override;
    void UpdateTableListSeats(int table, const std::optional<std::string>& seat1,
                              const std::optional<std::string>& seat2) override;
    void StartSearch() override;
    void StopGameSearch() override;
    void LocalPlayerMoved(int table) override;
    void LobbyScreenShown() override;
    void LobbyScreenLaidOut() override;
    void LocalPlayStarting() override;
    void TableScreenMade(CGameCtrl& game) override;
    void TableScreenPlaced(const TableScreenPlace& place) override;
    void PlayerListFormChosen(ListForm form) override;
    std::optional<ListPlace> PlayerList() const override;
    std::optional<kit::Rectangle> LobbyBoardTitleBox(const kit::DisplayObject& space) const override;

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
