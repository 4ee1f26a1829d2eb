#pragma once
// TableLobbyNeeds: what the table screen tells the lobby and asks of it. It tells what happened
// to the players, the tables and the screens; the lobby keeps its own widgets in step (the
// player list and its tabs, the table players panel, its table list, the quick-match search,
// and the level bar and games-remaining panel it lays on the table screen). It asks where the
// player list lies, whether the pointer is over it, and where the lobby's widgets lie that the
// screen's own texts keep clear of. The lobby implements it (LobbyForTable); the table screen
// reaches it through its TableContext (`lobby`).
// Each answer does nothing for a widget that is not there (yet), as the table screen has
// always checked.
#include "table/TableScreenEvents.h"

#include <optional>
#include <string>

namespace kit {
class DisplayObject;
}

// Of the table screen's events the lobby answers TableScreenMade: its panels on the screen
// become the screen's fields and children (the level bar beneath everything, the
// games-remaining panel over what the screen holds so far).
class TableLobbyNeeds : public TableScreenEvents {
public:
    ~TableLobbyNeeds() override = default;

    // ---- the players and the tables the lobby lists -------------------------------------------------
    virtual void UpdatePlayerListTable(const std::string& uid, int table) = 0;
    // A player's new rating and level in the player list and the friends bar.
    virtual void UpdateRating(const std::string& uid) = 0;
    // A game of these players ended: the local player's cash panel follows his record, and the
    // lobby's profile panel and the player card show their player's figures afresh when it is
    // one of them (a player of none is no one's).
    virtual void PlayersFiguresChanged(const std::optional<std::string>& uid1,
                                       const std::optional<std::string>& uid2) = 0;
    // A table's seats as they stand now.
    virtual void UpdateTableListSeats(int table, const std::optional<std::string>& seat1,
                                      const std::optional<std::string>& seat2) = 0;

    // ---- the game search ---------------------------------------------------------------------------
    virtual void StartSearch() = 0;
    virtual void StopGameSearch() = 0;

    // ---- what happened to the screens ------------------------------------------------------------------
    // The server moved the local player to that table, or back to the lobby (-1); told before
    // the table screen takes the move up itself.
    virtual void LocalPlayerMoved(int table) = 0;
    // The lobby screen is up: back from a table, or laid out again for a new window size.
    virtual void LobbyScreenShown() = 0;
    // The table screen was placed for the window: it lies at (gameX, gameY) of its parent, its
    // table view that large. Told before the screen's own widgets are laid out (the lobby's
    // player list is where the screen's small list form goes), so apart from TableScreenLaidOut.
    struct TableScreenPlace {
        double gameX, gameY;
        double tableViewWidth, tableViewHeight;
    };
    virtual void TableScreenPlaced(const TableScreenPlace& place) = 0;
    // The table screen's player list was set to its small form, in the strip below the table
    // view, or its large form, up the screen's side with its sort tabs (CGameCtrl::bUpSized).
    enum class ListForm { Small, Large };
    virtual void PlayerListFormChosen(ListForm form) = 0;

    // ---- questions ------------------------------------------------------------------------------------
    // Where the player list lies (in its parent's coordinates) and its width; none while there is no list.
    struct ListPlace {
        double x, y, width;
    };
    virtual std::optional<ListPlace> PlayerListPlace() const = 0;
    // The pointer is over the player list.
    virtual bool PlayerListMouseOver() const = 0;
    // The level bar, which the status text keeps clear of; null while there is none.
    virtual const kit::DisplayObject* LevelBar() const = 0;
    // The title of the lobby's daily run-outs board; null when the lobby shows none.
    virtual kit::DisplayObject* LobbyBoardTitle() const = 0;
};
