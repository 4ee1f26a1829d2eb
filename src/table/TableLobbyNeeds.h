#pragma once
// TableLobbyNeeds: what the table screen asks of the lobby: the player list and its tabs, the
// game search, the panels that show the players' figures, the lobby's own join and exit, its
// table list and run-outs board, and the lobby's panels on the table screen (the level bar, the
// games-remaining panel). The lobby implements it (LobbyForTable); the table screen reaches it
// through its TableContext (`lobby`).
// Each operation keeps the name the program gives it; each does nothing when what it reaches
// is not there (yet), as the table screen has always checked.
#include <optional>
#include <string>

class CGameCtrl;
namespace kit {
class DisplayObject;
}

class TableLobbyNeeds {
public:
    virtual ~TableLobbyNeeds() = default;

    // ---- the player list and the game search ---------------------------------------------------------
    virtual void UpdatePlayerListTable(const std::string& uid, int table) = 0;
    // A player's new rating and level in the player list and the friends bar.
    virtual void UpdateRating(const std::string& uid) = 0;
    // Where the player list lies (in its parent's coordinates) and its width; none while there is no list.
    struct ListPlace {
        double x, y, width;
    };
    virtual std::optional<ListPlace> PlayerListPlace() const = 0;
    // The list with that many rows at that size; at `y`, or with its bottom on the screen's
    // bottom edge (the screen's height) when `y` is none.
    virtual void PlayerListInit(int rows, double width, double height, std::optional<double> y) = 0;
    virtual void ShowPlayerList(bool show) = 0;
    // The list's sort tabs shown or hidden, or placed right above the list.
    virtual void ShowPlayerListTab(bool show) = 0;
    virtual void PlacePlayerListTab() = 0;
    // The player list in the table view's bottom-right corner (the table screen at gameX, gameY),
    // its tabs right above it.
    virtual void PlacePlayerListOnTable(double gameX, double gameY) = 0;
    // A game of these players ended: the local player's cash panel follows his record, and the
    // lobby's profile panel and the player card show their player's figures afresh when it is
    // one of them (a player of none is no one's).
    virtual void PlayersFiguresChanged(const std::optional<std::string>& uid1,
                                       const std::optional<std::string>& uid2) = 0;
    virtual void RemovePlayerListTable() = 0;
    // The pointer is over the player list.
    virtual bool PlayerListMouseOver() const = 0;
    virtual void StartSearch() = 0;
    virtual void StopGameSearch() = 0;

    // ---- the lobby ---------------------------------------------------------------------------------
    // The lobby's own JoinLobby (its widgets back on the stage).
    virtual void LobbyJoinLobby() = 0;
    virtual void ExitLobby() = 0;
    // The lobby's table list: all rows again, or one table's seats.
    virtual void RefreshTableList() = 0;
    virtual void UpdateTableListSeats(int table, const std::optional<std::string>& seat1,
                                 const std::optional<std::string>& seat2) = 0;
    // The title of the lobby's daily run-outs board; null when the lobby shows none.
    virtual kit::DisplayObject* LobbyBoardTitle() const = 0;

    // ---- the lobby's panels on the table screen ---------------------------------------------------------
    // Each makes its panel into the table screen's field and adds it as the screen's child (the
    // order of the calls, with money's MakeBetAndShop, is the order of the children).
    virtual void MakeLevel(CGameCtrl& game) = 0;
    virtual void MakeGamesRemaining(CGameCtrl& game) = 0;
    virtual void PlaceGamesRemaining() = 0;
    // The level bar, which the status text keeps clear of; null while there is none.
    virtual const kit::DisplayObject* LevelBar() const = 0;
    // The level bar centred over the table view's bottom edge.
    virtual void PlaceLevelOnTable(double tableViewWidth, double tableViewHeight) = 0;
};
