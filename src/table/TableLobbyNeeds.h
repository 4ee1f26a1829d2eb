#pragma once
// TableLobbyNeeds: what the table screen tells the lobby and asks of it. It tells what happened
// to the players, the tables and the screens; the lobby keeps its own widgets in step (the
// player list and its tabs, the table players panel, its table list, the quick-match search,
// and the level bar and games-remaining panel it lays on the table screen, and its pop-ups on the
// shared layer). It asks where the player list lies and whether the pointer is over it, and
// where the lobby's daily board lies, which the frame-rate counter keeps clear of. The lobby
// answers them (LobbyForTable, registered by app); the table screen reaches them through its
// TableContext (`lobby`). Each answer does nothing for a widget that is not there (yet), as the
// table screen has always checked, and nothing at all while the lobby has not registered it.
#include "base/Hook.h"
#include "kit/Geom.h"
#include "table/TableScreenEvents.h"

#include <optional>
#include <string>

namespace kit {
class DisplayObject;
}

struct TableLobbyNeeds {
    // Of the table screen's events the lobby answers tableScreenMade: its panels on the screen
    // become the screen's fields and children (the level bar beneath everything, the
    // games-remaining panel over what the screen holds so far).
    TableScreenEvents screen;

    // ---- the players and the tables the lobby lists -------------------------------------------------
    // A player's table (-1: the lobby) in the player list. The list's host marks follow the
    // registry's hosts on it and on tableSeatsChanged, which every host change comes with.
    Hook<void(const std::string& uid, int table)> playerTableChanged;
    // A player's new rating and level in the player list and the friends bar.
    Hook<void(const std::string& uid)> playerRatingChanged;
    // A game of these players ended: the local player's cash panel follows his record, and the
    // lobby's profile panel and the player card show their player's figures afresh when it is
    // one of them (a player of none is no one's).
    Hook<void(const std::optional<std::string>& uid1, const std::optional<std::string>& uid2)>
        playersFiguresChanged;
    // A table's seats as they stand now (its record, the host among it, was just set).
    Hook<void(int table, const std::optional<std::string>& seat1, const std::optional<std::string>& seat2)>
        tableSeatsChanged;

    // ---- the game search ---------------------------------------------------------------------------
    // The player asked the table screen for a quick match.
    Hook<void()> gameSearchAsked;
    // The search ends: the player sat down or went back to the lobby.
    Hook<void()> gameSearchOver;

    // ---- what happened to the screens ------------------------------------------------------------------
    // The server moved the local player to that table, or back to the lobby (-1); told before
    // the table screen takes the move up itself. What the lobby offers in the lobby only ends
    // at a table.
    Hook<void(int table)> localPlayerMoved;
    // The local player is back from a table: the table screen has stepped back, and the lobby
    // shows its own screen again and takes the pointer.
    Hook<void()> lobbyScreenShown;
    // A game (a rack included) or a practice starts at the local player's table.
    Hook<void()> localPlayStarting;
    // The lobby screen was laid out again for a new window size: the lobby's pop-up and search
    // panel on the shared layer follow it as they follow the table screen's place.
    Hook<void()> lobbyScreenLaidOut;
    // The table screen was placed for the window: it lies at (gameX, gameY) of its parent, its
    // table view that large. Told before the screen's own widgets are laid out (the lobby's
    // player list is where the screen's small list form goes), so apart from tableScreenLaidOut;
    // the lobby's widgets on the table screen and on the shared layer do not depend on them.
    struct TableScreenPlace {
        double gameX, gameY;
        double tableViewWidth, tableViewHeight;
    };
    Hook<void(const TableScreenPlace& place)> tableScreenPlaced;
    // The table screen's player list was set to its small form, in the strip below the table
    // view (the player card goes with the large form), or its large form, up the screen's side
    // with its sort tabs (CGameCtrl::bUpSized).
    enum class ListForm { Small, Large };
    Hook<void(ListForm form)> playerListFormChosen;

    // ---- questions ------------------------------------------------------------------------------------
    // The player list as it stands: where it lies (in its parent's coordinates), its width, and
    // whether the pointer is over it; none while there is no list.
    struct ListPlace {
        double x, y, width;
        bool pointerOver;
    };
    Hook<std::optional<ListPlace>()> playerListPlace;
    // The box of the lobby's daily run-outs board's title in that object's coordinates; none
    // when the lobby shows no board.
    Hook<std::optional<kit::Rectangle>(const kit::DisplayObject& space)> lobbyBoardTitle;
};
