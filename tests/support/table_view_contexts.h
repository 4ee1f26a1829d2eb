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
#include "table/TableChatNeeds.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "table/TableSessionNeeds.h"
#include "table/TableContext.h"
#include "table/TableViewNeeds.h"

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

// A hook that asks the same hook of the program's areas in force at the call: the areas a test
// resets come and go under these lasting contexts.
template <typename Needs, typename R, typename... Args>
Hook<R(Args...)> toProgram(Needs& (*needs)(), Hook<R(Args...)> Needs::*hook) {
    return [needs, hook](Args... args) -> R { return (needs().*hook)(std::forward<Args>(args)...); };
}

inline TableScreenEvents programScreenEvents(TableScreenEvents& (*events)()) {
    TableScreenEvents e;
    e.tableScreenMade = toProgram(events, &TableScreenEvents::tableScreenMade);
    e.tableScreenFrame = toProgram(events, &TableScreenEvents::tableScreenFrame);
    e.tableScreenLaidOut = toProgram(events, &TableScreenEvents::tableScreenLaidOut);
    e.tableScreenLeft = toProgram(events, &TableScreenEvents::tableScreenLeft);
    e.localTableChanged = toProgram(events, &TableScreenEvents::localTableChanged);
    e.localTableSettled = toProgram(events, &TableScreenEvents::localTableSettled);
    return e;
}

// What the program answers the table screen with, as it stands at the call.
inline TableProgramNeeds& programsTableProgram() { return programAreas().table->program; }
inline TableSessionNeeds& programsTableSession() { return programAreas().table->session; }
inline TableLobbyNeeds& programsTableLobby() { return programAreas().table->lobby; }
inline TableMoneyNeeds& programsTableMoney() { return programAreas().table->money; }
inline TableChatNeeds& programsTableChat() { return programAreas().table->chat; }

inline TableProgramNeeds programTableProgram() {
    using N = TableProgramNeeds;
    TableProgramNeeds n;
    n.lobbyScreenDone = toProgram(programsTableProgram, &N::lobbyScreenDone);
    n.tableScreenOpening = toProgram(programsTableProgram, &N::tableScreenOpening);
    n.localMatchEnded = toProgram(programsTableProgram, &N::localMatchEnded);
    return n;
}

inline TableSessionNeeds programTableSession() {
    TableSessionNeeds n;
    n.inAdminMode = toProgram(programsTableSession, &TableSessionNeeds::inAdminMode);
    return n;
}

// The lobby's answers of the program's areas in force at each call, as the table screen's
// context hands them.
inline TableLobbyNeeds programLobbyForTable() {
    using N = TableLobbyNeeds;
    TableLobbyNeeds n;
    n.screen = programScreenEvents([]() -> TableScreenEvents& { return programsTableLobby().screen; });
    n.playerTableChanged = toProgram(programsTableLobby, &N::playerTableChanged);
    n.playerRatingChanged = toProgram(programsTableLobby, &N::playerRatingChanged);
    n.playersFiguresChanged = toProgram(programsTableLobby, &N::playersFiguresChanged);
    n.tableSeatsChanged = toProgram(programsTableLobby, &N::tableSeatsChanged);
    n.gameSearchAsked = toProgram(programsTableLobby, &N::gameSearchAsked);
    n.gameSearchOver = toProgram(programsTableLobby, &N::gameSearchOver);
    n.localPlayerMoved = toProgram(programsTableLobby, &N::localPlayerMoved);
    n.lobbyScreenShown = toProgram(programsTableLobby, &N::lobbyScreenShown);
    n.localPlayStarting = toProgram(programsTableLobby, &N::localPlayStarting);
    n.lobbyScreenLaidOut = toProgram(programsTableLobby, &N::lobbyScreenLaidOut);
    n.tableScreenPlaced = toProgram(programsTableLobby, &N::tableScreenPlaced);
    n.playerListFormChosen = toProgram(programsTableLobby, &N::playerListFormChosen);
    n.playerListPlace = toProgram(programsTableLobby, &N::playerListPlace);
    n.lobbyBoardTitle = toProgram(programsTableLobby, &N::lobbyBoardTitle);
    return n;
}

// The chat of the program's areas as they are at each call, likewise.
inline TableChatNeeds programChatOnTable() {
    TableChatNeeds n;
    n.screen = programScreenEvents([]() -> TableScreenEvents& { return programsTableChat().screen; });
    n.joinLine = toProgram(programsTableChat, &TableChatNeeds::joinLine);
    n.chatButtonPressed = toProgram(programsTableChat, &TableChatNeeds::chatButtonPressed);
    return n;
}

// Money's own object of the program's areas as they are at each call, likewise.
inline TableMoneyNeeds programMoneyOnTable() {
    using N = TableMoneyNeeds;
    TableMoneyNeeds n;
    n.screen = programScreenEvents([]() -> TableScreenEvents& { return programsTableMoney().screen; });
    n.tableBetReported = toProgram(programsTableMoney, &N::tableBetReported);
    n.tableBetReset = toProgram(programsTableMoney, &N::tableBetReset);
    n.bettingAllowed = toProgram(programsTableMoney, &N::bettingAllowed);
    n.matchStarted = toProgram(programsTableMoney, &N::matchStarted);
    n.matchEnded = toProgram(programsTableMoney, &N::matchEnded);
    n.shopOpen = toProgram(programsTableMoney, &N::shopOpen);
    n.betOffered = toProgram(programsTableMoney, &N::betOffered);
    n.betStatusSaid = toProgram(programsTableMoney, &N::betStatusSaid);
    n.shopItem = toProgram(programsTableMoney, &N::shopItem);
    n.itemChosen = toProgram(programsTableMoney, &N::itemChosen);
    return n;
}

inline TableViewContexts& testViewContexts() {
    static TableProgramNeeds program = programTableProgram();
    static TableSessionNeeds session = programTableSession();
    static TableLobbyNeeds lobby = programLobbyForTable();
    static TableChatNeeds chat = programChatOnTable();
    static ProgramChatLines lines;
    static TableMoneyNeeds money = programMoneyOnTable();
    static TableContext table{Program::geometry,    Program::display, Program::simConfig, Program::fbProfileData,
                              Program::clientShell, Program::gameCtrl, Program::tableCtrl, program,
                              chat,                 lines,
                              lobby,                money,            session,
                              Program::local,       Program::tablePlay,   Program::tableDialogs, Program::sharedView, Program::cueBallHeld,
                              Program::_bAutoSize,
                              Program::PLATFORM,    Program::utils};
    static TableViewContexts contexts(table);
    return contexts;
}
