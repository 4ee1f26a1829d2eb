// Where the lost-connection overlay's click goes (CConnectCtrl::Reconnect): back to the server
// the client was connected to, on its port, unless a fixed reconnect server is set outside
// local mode; nowhere when no connection was ever made. A lobby asked for that never answered
// is not where the player was.
#include "support/MemoryLink.h"
#include "support/RecordingHost.h"

#include "base/Settings.h"
#include "comms/CConnectCtrl.h"
#include "comms/MySocket.h"
#include "kit/Scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class Reconnect : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetForTest();
        ctrl.setContext(&host.context());
        CConnectCtrl::socketFactory = [this](const std::string& h, int p) {
            link = std::make_shared<MemoryLink>();
            auto socket = MySocket::create(link, h, p);
            return socket;
        };
    }
    void TearDown() override {
        CConnectCtrl::socketFactory = {};
        host.socket.reset();
        Settings::resetForTest();
        kit::Scheduler::instance().releaseDeferred();
        kit::Scheduler::instance().reset();
    }

    RecordingHost host;
    CConnectCtrl ctrl;
    std::shared_ptr<MemoryLink> link;
};

TEST_F(Reconnect, GoesBackToTheServerLastConnectedToUnlessAFixedServerServesOutsideLocalMode) {
    struct Case {
        const char* serverHost;  // the SERVER_HOST setting
        bool local;
        const char* expectHost;
        int expectPort;
    };
    const Case cases[] = {
        {"", true, "lobby.example", 1800},
        {"", false, "lobby.example", 1800},
        {"fixed.example", true, "lobby.example", 1800},
        {"fixed.example", false, "fixed.example", 1731},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_TRUE(Settings::overrideForTest("SERVER_HOST", c.serverHost));
        ASSERT_TRUE(Settings::overrideForTest("LOCAL", c.local ? "1" : "0"));
        ctrl.ConnectToServer("lobby.example", 1800);
        ASSERT_TRUE(link);
        link->accept();
        // Another lobby asked for, which never answers, then the connection is lost.
        ctrl.ConnectToServer("other.example", 1900);
        link->failConnect();
        link->peerClose();
        const int before = link->connects;
        ctrl.Reconnect();
        EXPECT_EQ(link->connects, before + 1) << c.serverHost << " local " << c.local;
        EXPECT_EQ(link->lastHost, c.expectHost) << c.serverHost << " local " << c.local;
        EXPECT_EQ(link->lastPort, c.expectPort) << c.serverHost << " local " << c.local;
        TearDown();
    }
}

TEST_F(Reconnect, NoConnectionEverMadeGoesNowhere) {
    ctrl.Reconnect();
    EXPECT_FALSE(link) << "no socket without a server to go to";
    ctrl.ConnectToServer("lobby.example", 1800);
    ASSERT_TRUE(link);
    link->failConnect();
    ctrl.Reconnect();
    EXPECT_EQ(link->connects, 1) << "the lobby asked for never answered: not a server to go back to";
}

} // namespace
