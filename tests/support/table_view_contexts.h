#pragma once
// The table view's and the aiming's contexts for a test that makes a table view or its widgets
// without the table screen: over the program's geometry, display options and simulation
// switches, answering through the program's controllers as the table screen's do. Kept for the
// whole run, with a table screen's context of their own, since the widgets a test installs may
// outlive the test's own objects and the program's areas.
#include "app/AppCommsHost.h"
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
class ProgramLobbyForTable : public TableLobbyNeeds {
    static TableLobbyNeeds& lobby() { return *programAreas().lobbyForTable; }

public:
    void UpdatePlayerListTable(const std::string& uid, int table) override { lobby().UpdatePlayerListTable(uid, table); }
    void UpdateRating(const std::string& uid) override { lobby().UpdateRating(uid); }
    void PlayersFiguresChanged(const std::optional<std::string>& uid1,
                               const std::optional<std::string>& uid2) override {
        lobby().PlayersFiguresChanged(uid1, uid2);
    }
    void UpdateTableListSeats(int table, const std::optional<std::string>& seat1,
                              const std::optional<std::string>& seat2) override {
        lobby().UpdateTableListSeats(table, seat1, seat2);
    }
    void StartSearch() override { lobby().StartSearch(); }
    void StopGameSearch() override { lobby().StopGameSearch(); }
    void LocalPlayerMoved(int table) override { lobby().LocalPlayerMoved(table); }
    void LobbyScreenShown() override { lobby().LobbyScreenShown(); }
    void LobbyScreenLaidOut() override { lobby().LobbyScreenLaidOut(); }
    void LocalPlayStarting() override { lobby().LocalPlayStarting(); }
    void TableScreenMade(CGameCtrl& game) override { lobby().TableScreenMade(game); }
    void TableScreenPlaced(const TableScreenPlace& place) override { lobby().TableScreenPlaced(place); }
    void PlayerListFormChosen(ListForm form) override { lobby().PlayerListFormChosen(form); }
    std::optional<ListPlace> PlayerList() const override { return lobby().PlayerList(); }
    std::optional<kit::Rectangle> LobbyBoardTitleBox(const kit::DisplayObject& space) const override {
        return lobby().LobbyBoardTitleBox(space);
    }
};

// The chat of the program's areas as they are at each call: the areas a test resets come and
// go under these lasting contexts.
// The program's one way to the chat, reached as each line is posted: the fixture's contexts
// outlive any one set of the program's areas.
class ProgramChatLines final : public ChatLines {
public:
    void Message(const std::string& text, const std::string& colour, bool lineBreak, bool bold, bool scroll,
                 int fontSize) override {
        lines().Message(text, colour, lineBreak, bold, scroll, fontSize);
    }
    void PostConsole(const std::string& text, const std::string& colour) override { lines().PostConsole(text, colour); }
    void PostToConversation(int slot, const std::string& text, const std::string& colour) override {
        lines().PostToConversation(slot, text, colour);
    }
    void PostToConversations(const std::string& text, const std::string& colour) override {
        lines().PostToConversations(text, colour);
    }

private:
    static ChatLines& lines() { return programAreas().comms->lines; }
};

class ProgramChatOnTable final : public TableChatNeeds {
public:
    void PostJoinLine(const std::string& name, int table, int previousTable) override {
        chat().PostJoinLine(name, table, previousTable);
    }
    void ChatButtonPressed(kit::Stage* stage) override { chat().ChatButtonPressed(stage); }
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
class ProgramMoneyOnTable : public TableMoneyNeeds {
public:
    void UpdateBet(int table, int bet, int seat) override { money().UpdateBet(table, bet, seat); }
    void ResetBet(int table, int bet) override { money().ResetBet(table, bet); }
    void BettingOpen(bool open) override { money().BettingOpen(open); }
    void MatchStarted() override { money().MatchStarted(); }
    void MatchOver(int bet, int toX, int toY) override { money().MatchOver(bet, toX, toY); }
    bool ShopShown() const override { return money().ShopShown(); }
    void ProposeBet(int table, int amount, int seat) override { money().ProposeBet(table, amount, seat); }
    void ShowBetStatus(const std::string& text, int size) override { money().ShowBetStatus(text, size); }
    Item ShopItem(Shelf shelf, int item) const override { return money().ShopItem(shelf, item); }
    void ItemChosen(Shelf shelf, int item) override { money().ItemChosen(shelf, item); }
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
    static ProgramChatLines lines;
    static ProgramMoneyOnTable money;
    static TableContext table{Program::geometry,    Program::display, Program::simConfig, Program::fbProfileData,
                              Program::clientShell, Program::gameCtrl, Program::tableCtrl, wiring,
                              chat,                 lines,
                              lobby,                money,            wiring,
                              Program::local,       Program::tablePlay,   Program::tableDialogs, Program::sharedView, Program::cueBallHeld,
                              Program::_bAutoSize,
                              Program::PLATFORM,    Program::utils};
    static TableViewContexts contexts(table);
    return contexts;
}
