// What the table screen asks of the areas above it: app registers an answer for every hook the
// table screen calls, and a table screen that no area answers still stands and runs on its
// own, holding none of their widgets.
#include "ProgramCommsFixture.h"
#include "ProgramAreas.h"

#include "app/Program.h"
#include "lobby/CGamesRemaining.h"
#include "table/CGameCtrl.h"
#include "table/TableChatNeeds.h"
#include "table/TableContext.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "table/TableSessionNeeds.h"

#include <gtest/gtest.h>

#include <memory>

namespace commstest {
namespace {

class TableNeeds : public ProgramCommsFixture {
protected:
    TableContext& table() { return *programAreas().table; }
};

// A hook left unregistered does nothing without a word: every one the table screen calls must
// reach its owner. The screen events an area has no widgets for stay empty on purpose and are
// not listed.
TEST_F(TableNeeds, AppAnswersEveryHookTheTableScreenCalls) {
    TableContext& t = table();
    struct Case {
        const char* hook;
        bool registered;
    };
    const Case cases[] = {
        {"program.lobbyScreenDone", bool(t.program.lobbyScreenDone)},
        {"program.tableScreenOpening", bool(t.program.tableScreenOpening)},
        {"program.localMatchEnded", bool(t.program.localMatchEnded)},
        {"session.inAdminMode", bool(t.session.inAdminMode)},
        {"lobby.screen.tableScreenMade", bool(t.lobby.screen.tableScreenMade)},
        {"lobby.playerTableChanged", bool(t.lobby.playerTableChanged)},
        {"lobby.playerRatingChanged", bool(t.lobby.playerRatingChanged)},
        {"lobby.playersFiguresChanged", bool(t.lobby.playersFiguresChanged)},
        {"lobby.tableSeatsChanged", bool(t.lobby.tableSeatsChanged)},
        {"lobby.gameSearchAsked", bool(t.lobby.gameSearchAsked)},
        {"lobby.gameSearchOver", bool(t.lobby.gameSearchOver)},
        {"lobby.localPlayerMoved", bool(t.lobby.localPlayerMoved)},
        {"lobby.lobbyScreenShown", bool(t.lobby.lobbyScreenShown)},
        {"lobby.localPlayStarting", bool(t.lobby.localPlayStarting)},
        {"lobby.lobbyScreenLaidOut", bool(t.lobby.lobbyScreenLaidOut)},
        {"lobby.tableScreenPlaced", bool(t.lobby.tableScreenPlaced)},
        {"lobby.playerListFormChosen", bool(t.lobby.playerListFormChosen)},
        {"lobby.playerListPlace", bool(t.lobby.playerListPlace)},
        {"lobby.lobbyBoardTitle", bool(t.lobby.lobbyBoardTitle)},
        {"money.screen.tableScreenMade", bool(t.money.screen.tableScreenMade)},
        {"money.screen.tableScreenFrame", bool(t.money.screen.tableScreenFrame)},
        {"money.screen.tableScreenLaidOut", bool(t.money.screen.tableScreenLaidOut)},
        {"money.screen.localTableSettled", bool(t.money.screen.localTableSettled)},
        {"money.tableBetReported", bool(t.money.tableBetReported)},
        {"money.tableBetReset", bool(t.money.tableBetReset)},
        {"money.bettingAllowed", bool(t.money.bettingAllowed)},
        {"money.matchStarted", bool(t.money.matchStarted)},
        {"money.matchEnded", bool(t.money.matchEnded)},
        {"money.shopOpen", bool(t.money.shopOpen)},
        {"money.betOffered", bool(t.money.betOffered)},
        {"money.betStatusSaid", bool(t.money.betStatusSaid)},
        {"money.shopItem", bool(t.money.shopItem)},
        {"money.itemChosen", bool(t.money.itemChosen)},
        {"chat.screen.tableScreenLaidOut", bool(t.chat.screen.tableScreenLaidOut)},
        {"chat.screen.tableScreenLeft", bool(t.chat.screen.tableScreenLeft)},
        {"chat.screen.localTableChanged", bool(t.chat.screen.localTableChanged)},
        {"chat.screen.localTableSettled", bool(t.chat.screen.localTableSettled)},
        {"chat.joinLine", bool(t.chat.joinLine)},
        {"chat.chatButtonPressed", bool(t.chat.chatButtonPressed)},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.registered) << c.hook;
}

// The lobby's games-remaining panel steps with the table screen's frame, though money's store
// and bet tab are what that frame is told to: at a table its cash counts a tenth of the gap
// towards the record's on each frame; in the lobby it stands still.
TEST_F(TableNeeds, TheTableScreensFrameStepsTheLobbysGamesRemainingPanel) {
    Program::gameCtrl = std::make_shared<CGameCtrl>(table());
    ASSERT_TRUE(Program::gameCtrl->gamesremaining);
    CGamesRemaining& panel = *Program::gameCtrl->gamesremaining;
    panel.vCash_target = 1000;
    Program::local.tableIdx = 2;
    table().money.screen.tableScreenFrame();
    EXPECT_EQ(panel.vCash, 100);
    EXPECT_EQ(panel.vcash_tf->text(), CGamesRemaining::VCashText(100));
    table().money.screen.tableScreenFrame();
    EXPECT_EQ(panel.vCash, 190);
    Program::local.tableIdx = LocalPlayer::kLobby;
    table().money.screen.tableScreenFrame();
    EXPECT_EQ(panel.vCash, 190);
    EXPECT_FALSE(panel.visible());
}

// With no area registered the table screen is built, placed for the player list, stepped and
// sent back to the lobby without any of their widgets; the questions answer "nothing".
TEST_F(TableNeeds, ATableScreenNoAreaAnswersStandsAlone) {
    TableContext& c = table();
    TableProgramNeeds program;
    TableSessionNeeds session;
    TableLobbyNeeds lobby;
    TableMoneyNeeds money;
    TableChatNeeds chat;
    TableContext alone{.geometry = c.geometry, .display = c.display, .sim = c.sim, .me = c.me, .shell = c.shell,
                       .game = c.game, .tables = c.tables, .program = program, .chat = chat, .lines = c.lines,
                       .lobby = lobby, .money = money, .session = session, .local = c.local, .play = c.play,
                       .dialogs = c.dialogs, .shared = c.shared, .cueBallGrab = c.cueBallGrab,
                       .autoSize = c.autoSize, .platform = c.platform, .utils = c.utils};
    EXPECT_FALSE(alone.lobby.playerListPlace());
    EXPECT_FALSE(alone.money.shopOpen());
    EXPECT_EQ(alone.money.shopItem(TableMoneyNeeds::Shelf::Cue, 1).name, "");

    Program::gameCtrl = std::make_shared<CGameCtrl>(alone);
    CGameCtrl& game = *Program::gameCtrl;
    EXPECT_FALSE(game.myLevel);
    EXPECT_FALSE(game.gamesremaining);
    EXPECT_FALSE(game.betDlg);
    EXPECT_FALSE(game.shopDlg);
    game.PlayerListUpSize();
    EXPECT_FALSE(game.bUpSized) << "no list to show large";
    Program::local.tableIdx = 2;
    game.Process();
    game.ExitTableReceived(Program::fbProfileData->fbUID);
    EXPECT_FALSE(game.visible());
}

} // namespace
} // namespace commstest
