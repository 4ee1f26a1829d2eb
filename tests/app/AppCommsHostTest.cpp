// What the connection tells the program reaches the shared controller's status display,
// overlay and lobby-selection window: an accepted login must clear "Connecting to Lobby" from
// the screen, and a lost connection puts up the way back that fits where the player was.
#include "app/AppCommsHost.h"
#include "ProgramAreas.h"
#include "app/Main.h"
#include "app/Program.h"
#include "kit/Scheduler.h"
#include "app/CCommonCtrl.h"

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
    ConnectionEvents& events() { return AppCommsHost::instance(); }
};

TEST_F(StandardHostTest, ConnectStatusAndWindowsReachTheSharedController) {
    events().LoginAnswered(true);  // no shared controller yet: nothing happens
    Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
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
        Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
        Program::commonCtrl->UpdateConnectStatus("Connecting to Lobby");
        Program::local.tableIdx = c.table;
        events().Lost(c.hadSession);
        EXPECT_EQ(Program::commonCtrl->gatewaylayer != nullptr, c.lobbyWindow);
        EXPECT_EQ(Program::commonCtrl->mDisconnectCtrl != nullptr, c.cover);
        EXPECT_EQ(Program::commonCtrl->connectStatus != nullptr, c.statusLeft);
        Program::local.tableIdx = -1;
    }
}

} // namespace
