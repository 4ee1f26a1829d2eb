#pragma once
// The table view's and the aiming's contexts for a test that makes a table view or its widgets
// without the table screen: over the program's geometry, display options and simulation
// switches, answering through the program's controllers as the table screen's do. Kept for the
// whole run, with a table screen's context of their own, since the widgets a test installs may
// outlive the test's own objects and the program's areas.
#include "app/Areas.h"
#include "ProgramAreas.h"
#include "app/Program.h"
#include "app/MoneyWiring.h"
#include "app/TableWiring.h"
#include "lobby/LobbyForTable.h"
#include "table/TableChatNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableContext.h"
#include "table/TableViewNeeds.h"

// The lobby's answers of the program's areas in force at each call, as the table screen's
// context hands them.
class ProgramLobbyForTable final : public TableLobbyNeeds {
    static TableLobbyNeeds& lobby() { return *programAreas().lobbyForTable; }

public:
    void UpdatePlayerListTable(const std::string& uid, int table) override { lobby().UpdatePlayerListTable(uid, table); }
    void UpdateRating(const std::string& uid) override { lobby().UpdateRating(uid); }
    std::optional<ListPlace> PlayerListPlace() const override { return lobby().PlayerListPlace(); }
    void PlayerListInit(int rows, double width, double height, std::optional<double> y) override {
        lobby().PlayerListInit(rows, width, height, y);
    }
    void ShowPlayerList(bool show) override { lobby().ShowPlayerList(show); }
    void ShowPlayerListTab(bool show) override { lobby().ShowPlayerListTab(show); }
    void PlacePlayerListTab() override { lobby().PlacePlayerListTab(); }
    void PlacePlayerListOnTable(double gameX, double gameY) override { lobby().PlacePlayerListOnTable(gameX, gameY); }
    void PlayersFiguresChanged(const std::optional<std::string>& uid1,
                               const std::optional<std::string>& uid2) override {
        lobby().PlayersFiguresChanged(uid1, uid2);
    }
    void RemovePlayerListTable() override { lobby().RemovePlayerListTable(); }
    bool PlayerListMouseOver() const override { return lobby().PlayerListMouseOver(); }
    void StartSearch() override { lobby().StartSearch(); }
    void StopGameSearch() override { lobby().StopGameSearch(); }
    void LobbyJoinLobby() override { lobby().LobbyJoinLobby(); }
    void ExitLobby() override { lobby().ExitLobby(); }
    void RefreshTableList() override { lobby().RefreshTableList(); }
    void UpdateTableListSeats(int table, const std::optional<std::string>& seat1,
                              const std::optional<std::string>& seat2) override {
        lobby().UpdateTableListSeats(table, seat1, seat2);
    }
    kit::DisplayObject* LobbyBoardTitle() const override { return lobby().LobbyBoardTitle(); }
    void MakeLevel(CGameCtrl& game) override { lobby().MakeLevel(game); }
    void MakeGamesRemaining(CGameCtrl& game) override { lobby().MakeGamesRemaining(game); }
    void PlaceGamesRemaining() override { lobby().PlaceGamesRemaining(); }
    const kit::DisplayObject* LevelBar() const override { return lobby().LevelBar(); }
    void PlaceLevelOnTable(double tableViewWidth, double tableViewHeight) override {
        lobby().PlaceLevelOnTable(tableViewWidth, tableViewHeight);
    }
};

// The chat of the program's areas as they are at each call: the areas a test resets come and
// go under these lasting contexts.
class ProgramChatOnTable final : public TableChatNeeds {
public:
    void Message(const std::string& text, const std::string& colour, bool lineBreak, bool bold, bool scroll,
                 int fontSize) override {
        chat().Message(text, colour, lineBreak, bold, scroll, fontSize);
    }
    void PostJoinLine(const std::string& name, int table, int previousTable) override {
        chat().PostJoinLine(name, table, previousTable);
    }
    void OpenChat(kit::Stage* stage) override { chat().OpenChat(stage); }
    void TableScreenMade(CGameCtrl& screen) override { chat().TableScreenMade(screen); }
    void TableScreenFrame() override { chat().TableScreenFrame(); }
    void TableScreenLaidOut(const TableScreenLayout& layout) override { chat().TableScreenLaidOut(layout); }
    void TableScreenLeft() override { chat().TableScreenLeft(); }
    void LocalTableChanged(int table) override { chat().LocalTableChanged(table); }
    void LocalTableSettled(int table) override { chat().LocalTableSettled(table); }

private:
    static TableChatNeeds& chat() { return programAreas().chatOnTable(); }
};

// Money's own object of the program's areas as they are at each call, likewise.
class ProgramMoneyOnTable final : public TableMoneyNeeds {
public:
    void UpdateBet(int table, int bet, int seat) override { money().UpdateBet(table, bet, seat); }
    void ResetBet(int table, int bet) override { money().ResetBet(table, bet); }
    void BettingOpen(bool open) override { money().BettingOpen(open); }
    void MatchStarted() override { money().MatchStarted(); }
    void MatchOver(int bet, int toX, int toY) override { money().MatchOver(bet, toX, toY); }
    bool ShopShown() const override { return money().ShopShown(); }
    void TableScreenMade(CGameCtrl& screen) override { money().TableScreenMade(screen); }
    void TableScreenFrame() override { money().TableScreenFrame(); }
    void TableScreenLaidOut(const TableScreenLayout& layout) override { money().TableScreenLaidOut(layout); }
    void TableScreenLeft() override { money().TableScreenLeft(); }
    void LocalTableChanged(int table) override { money().LocalTableChanged(table); }
    void LocalTableSettled(int table) override { money().LocalTableSettled(table); }

private:
    static TableMoneyNeeds& money() { return *programAreas().moneyArea; }
};

inline TableViewContexts& testViewContexts() {
    static TableWiring wiring;
    static ProgramLobbyForTable lobby;
    static ProgramChatOnTable chat;
    static ProgramMoneyOnTable money;
    static TableContext table{Program::geometry,    Program::display, Program::simConfig, Program::fbProfileData,
                              Program::clientShell, Program::gameCtrl, Program::tableCtrl, wiring,
                              chat,                 lobby,            money,              wiring,
                              Program::local,       Program::tablePlay,   Program::tableDialogs, Program::sharedView, Program::cueBallHeld,
                              Program::_bAutoSize,
                              Program::PLATFORM,    Program::utils};
    static TableViewContexts contexts(table);
    return contexts;
}
