// What the connection tells the program reaches the shared controller's status display,
// overlay and lobby-selection window: an accepted login must clear "Connecting to Lobby" from
// the screen, and a lost connection puts up the way back that fits where the player was.
#include "app/AppCommsHost.h"
#include "ProgramAreas.h"
#include "app/Main.h"
#include "app/Program.h"
#include "kit/Scheduler.h"
#include "app/CCommonCtrl.h"
#include "chat/CMessageCtrl.h"
#include "comms/Shell.h"
#include "lobby/LobbyContext.h"
#include "money/MoneyContext.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/TableContext.h"
#include "table/TableViewNeeds.h"

#include <gtest/gtest.h>

namespace {

class StandardHostTest : public ::testing::Test {
protected:
    void SetUp() override { Main::ResetStatics(); }
    void TearDown() override {
        Main::ResetStatics();
        kit::Scheduler::instance().releaseDeferred();
        kit::Scheduler::instance().reset();
    }
    ConnectionEvents& events() { return *programAreas().comms; }
    // A shared controller made as the program's start-up makes it, and handed to the host.
    CCommonCtrl& makeSharedCtrl() {
        Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
        programAreas().comms->sharedCtrl = Program::commonCtrl.get();
        return *Program::commonCtrl;
    }
};

// The protocol, the lobby, the table screen, its aiming and money all post through the one
// object the program hands them, which stands before the chat area and outlives it; a line
// reaches the chat's history through it with the options it was posted with.
TEST_F(StandardHostTest, EveryAreasLinesGoThroughTheOneWayToTheHistory) {
    AppCommsHost::LinesToChat& lines = programAreas().comms->lines;
    Areas& areas = programAreas();
    {
        const TableViewContexts below(*areas.table);
        const ChatLines* const handed[] = {&areas.shell->context()->lines, &areas.lobby.lines, &areas.table->lines,
                                           &below.aim.lines, &areas.money->lines};
        for (const ChatLines* each : handed) EXPECT_EQ(each, &lines);
    }

    auto history = std::make_shared<CMessageCtrl>(areas.chat());
    lines.Message("arrived", "990000", true, false, false, 13);
    lines.Message("run on", "935E00", false, true, true, 1);
    lines.Post("ordinary", "442200");
    const auto& shown = history->lines();
    ASSERT_EQ(shown.size(), 3u);
    const auto options = [](const CMessageLine& l) {
        return l.text + "|" + l.colour + "|" + (l.lineBreak ? "break" : "run on") + "|" + (l.bold ? "bold" : "plain") +
               "|" + (l.scroll ? "scroll" : "stay") + "|" + std::to_string(l.fontSize);
    };
    EXPECT_EQ(options(shown[0]), "arrived|990000|break|plain|stay|13");
    EXPECT_EQ(options(shown[1]), "run on|935E00|run on|bold|scroll|1");
    EXPECT_EQ(options(shown[2]), "ordinary|442200|break|plain|scroll|14");
}

TEST_F(StandardHostTest, ConnectStatusAndWindowsReachTheSharedController) {
    events().LoginAnswered(true);  // no shared controller yet: nothing happens
    makeSharedCtrl();
    Program::commonCtrl->UpdateConnectStatus("Connecting to Lobby");
    ASSERT_NE(Program::commonCtrl->connectStatus, nullptr);
    events().LoginAnswered(true);
    EXPECT_EQ(Program::commonCtrl->connectStatus, nullptr);

    events().NoLobby();
    EXPECT_NE(Program::commonCtrl->gatewaylayer, nullptr);
    events().Lost(true);
    EXPECT_NE(Program::commonCtrl->mDisconnectCtrl, nullptr);
    events().LoginAnswered(false);
    EXPECT_EQ(Program::commonCtrl->mDisconnectCtrl, nullptr);
}

// Without a session to go back to (no login taken, in the lobby) the lobby-selection window;
// with one, or at a table, the cover whose click logs in again. The status display goes in
// the lobby; at a table there is none to clear.
TEST_F(StandardHostTest, ALostConnectionPutsUpTheWayBackThatFits) {
    struct Case {
        const char* what;
        int table;
        bool hadSession;
        bool lobbyWindow, cover, statusLeft;
    };
    const Case cases[] = {
        {"lobby, no session", -1, false, true, false, false},
        {"lobby, session", -1, true, false, true, false},
        {"table, session", 4, true, false, true, true},
        {"table, no session", 4, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main::ResetStatics();
        makeSharedCtrl();
        Program::commonCtrl->UpdateConnectStatus("Connecting to Lobby");
        Program::local.tableIdx = c.table;
        events().Lost(c.hadSession);
        EXPECT_EQ(Program::commonCtrl->gatewaylayer != nullptr, c.lobbyWindow);
        EXPECT_EQ(Program::commonCtrl->mDisconnectCtrl != nullptr, c.cover);
        EXPECT_EQ(Program::commonCtrl->connectStatus != nullptr, c.statusLeft);
        Program::local.tableIdx = -1;
    }
}

// The host speaks for the shared controller it was handed and for no other: one made but never
// handed, one the program has let go of (though a display list still holds it) and one that has
// ended hear nothing, and the events still come without harm.
TEST_F(StandardHostTest, OnlyTheHandedSharedControllerHearsTheConnection) {
    const auto expectUnreached = [this](const CCommonCtrl& c) {
        events().Connecting("Connecting to Lobby");
        events().Lost(true);
        EXPECT_EQ(c.connectStatus, nullptr);
        EXPECT_EQ(c.mDisconnectCtrl, nullptr);
    };
    {
        SCOPED_TRACE("made, never handed");
        const auto made = std::make_shared<CCommonCtrl>(programAreas());
        expectUnreached(*made);
    }
    {
        SCOPED_TRACE("let go by the program, still on a display list");
        const auto shown = Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
        programAreas().comms->sharedCtrl = shown.get();
        events().Connecting("Connecting to Lobby");
        ASSERT_NE(shown->connectStatus, nullptr) << "the handed one hears it";
        shown->DestroyConnectStatus();
        Main::ResetStatics();
        expectUnreached(*shown);
    }
    {
        SCOPED_TRACE("ended");
        makeSharedCtrl();
        Program::commonCtrl.reset();
        EXPECT_EQ(programAreas().comms->sharedCtrl, nullptr);
        events().Connecting("Connecting to Lobby");
        events().Lost(false);
        events().Connected();
        events().TableClothChanged(3);
    }
}

// A session lost in the lobby leaves its seats to nobody whether or not a shared controller
// shows the loss; at a table the records wait for the server's own news.
TEST_F(StandardHostTest, ALostSessionFreesTheLobbysTablesWithOrWithoutASharedController) {
    struct Case {
        const char* what;
        bool sharedCtrl;
        int table;
        int betAfter;
    };
    const Case cases[] = {
        {"lobby, no shared controller", false, -1, 10},
        {"lobby, shared controller", true, -1, 10},
        {"table, shared controller", true, 4, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main::ResetStatics();
        if (c.sharedCtrl) makeSharedCtrl();
        Program::tableCtrl = std::make_shared<CTableCtrl>(*programAreas().table);
        CTable& record = Program::tableCtrl->m_tables[3];
        record.bet = 400;
        Program::local.tableIdx = c.table;
        events().Lost(true);
        EXPECT_EQ(record.bet, c.betAfter);
        EXPECT_EQ(Program::commonCtrl && Program::commonCtrl->mDisconnectCtrl, c.sharedCtrl);
        Program::local.tableIdx = -1;
    }
}

} // namespace
