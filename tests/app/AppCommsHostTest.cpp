// The transport and the protocol reach the shared controller's status display, overlay and
// lobby-selection window through the standard host: an accepted login must clear
// "Connecting to Lobby" from the screen.
#include "app/Main.h"
#include "app/Program.h"
#include "comms/CommsHost.h"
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
};

TEST_F(StandardHostTest, ConnectStatusAndWindowsReachTheSharedController) {
    CommsHost::standard().DestroyConnectStatus();  // no shared controller yet: nothing happens
    Program::commonCtrl = std::make_shared<CCommonCtrl>();
    Program::commonCtrl->UpdateConnectStatus("Connecting to Lobby");
    ASSERT_NE(Program::commonCtrl->connectStatus, nullptr);
    CommsHost::standard().DestroyConnectStatus();
    EXPECT_EQ(Program::commonCtrl->connectStatus, nullptr);

    CommsHost::standard().CreateGatewayLayer(true);
    EXPECT_NE(Program::commonCtrl->gatewaylayer, nullptr);
    CommsHost::standard().CreateDisconnectCtrl();
    EXPECT_NE(Program::commonCtrl->mDisconnectCtrl, nullptr);
    CommsHost::standard().DestroyDisconnectCtrl();
    EXPECT_EQ(Program::commonCtrl->mDisconnectCtrl, nullptr);
}

} // namespace
