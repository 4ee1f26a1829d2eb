// The lost-connection overlay: what a player at a table sees when the server ends the
// connection, how a click reconnects through the fixed server, and how a regained
// connection clears it.
#include "ConnectionFixture.h"
#include "support/CommsFixture.h"

#include "app/Program.h"
#include "base/Settings.h"
#include "chat/CMessageCtrl.h"
#include "comms/CConnectCtrl.h"
#include "session/CDisconnectCtrl.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "kit/Scheduler.h"
#include "lobby/CGatewayLayer.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the overlay through a link that the test controls: set-up connects to lobby.example and
// accepts, and each test then closes that link or calls the overlay's Connect directly. Closing
// the link decides at once whether an overlay exists, but its contents appear or fade only as
// enter-frame events are broadcast, so the tests step frames by hand. A click on the overlay leads
// back to the same link, where the attempts are counted.
class LostConnection : public ConnectionFixture {
protected:
    // The host override has to be in place before the program starts and connects. The link exists
    // only once a connection has been asked for, hence the check before it is accepted.
    void SetUp() override {
        ConnectionFixture::SetUp();
        ASSERT_TRUE(Settings::overrideForTest("SERVER_HOST", "fixed.example"));
        startProgram();
        Program::commonCtrl->mConnectCtrl->ConnectToServer("lobby.example", 1722);
        ASSERT_TRUE(link);
        link->accept();
    }
    void frame() { kit::Scheduler::instance().broadcastEnterFrame(); }
    std::shared_ptr<CDisconnectCtrl> overlay() const { return Program::commonCtrl->mDisconnectCtrl; }
    // The order of the children is part of the check: the cover lies at index 0 and the texts
    // above it, otherwise the cover would dim them.
    static bool shows(const CDisconnectCtrl& o) {
        return o.numChildren() == 3 && o.getChildAt(0) == o.mOverlaySpr && o.getChildAt(1) == o.title &&
               o.getChildAt(2) == o.subTitle;
    }

    commstest::TraceLog trace;
};

TEST_F(LostConnection, AtATableTheCoverAndItsTextsShowInTheNextFrame) {
    // A table index other than -1 puts the player at a table. The lobby test below leaves it unset
    // and gets no overlay.
    Program::commonCtrl->myTableIdx = 3;
    link->peerClose();
    auto o = overlay();
    ASSERT_TRUE(o);
    EXPECT_EQ(Program::commonCtrl->getChildAt(Program::commonCtrl->numChildren() - 1), o) << "on top of everything";
    // The overlay is attached as soon as the link closes but stays empty until the next
    // enter-frame event.
    EXPECT_EQ(o->numChildren(), 0);
    frame();
    EXPECT_TRUE(shows(*o));
    EXPECT_DOUBLE_EQ(o->alpha(), 1) << "a new overlay shows without a fade";
    // The transparency sits on the cover alone. The overlay itself is at alpha 1, so the texts are
    // not dimmed with it.
    EXPECT_DOUBLE_EQ(o->mOverlaySpr->alpha(), 0.7);
    EXPECT_EQ(o->title->text(), "click anywhere to login");
    EXPECT_EQ(o->subTitle->text(), "You have lost connection from Baizeline Server!");
    EXPECT_DOUBLE_EQ(o->title->y() - o->subTitle->y(), 20);
    const auto lines = chat();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Disconnected from Server (timeout) - Click Anywhere to Reconnect.");
}

TEST_F(LostConnection, AClickReconnectsThroughTheFixedServerAndTheConnectionClearsTheOverlay) {
    Program::commonCtrl->myTableIdx = 3;
    link->peerClose();
    frame();
    ASSERT_TRUE(overlay());
    const int connectsBefore = link->connects;
    for (int click = 1; click <= 2; ++click) {
        kit::MouseEvent e(kit::MouseEvent::CLICK, true);
        overlay()->dispatchEvent(e);
        EXPECT_EQ(link->connects, connectsBefore + click) << "every click is another attempt";
        // The session was on lobby.example:1722, but the click goes to the configured SERVER_HOST
        // and port 1731 instead.
        EXPECT_EQ(link->lastHost, "fixed.example");
        EXPECT_EQ(link->lastPort, 1731);
        ASSERT_TRUE(overlay()) << "the overlay waits for the connection";
    }
    link->accept();
    EXPECT_EQ(overlay(), nullptr);
}

// Without a table there is nothing to cover, so the same close opens the lobby window and words
// the chat line differently.
TEST_F(LostConnection, InTheLobbyNoOverlayButTheLobbyWindow) {
    link->peerClose();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(Program::commonCtrl->gatewaylayer);
    EXPECT_EQ(chat().back(), "Disconnected from Server (timeout), please rejoin a room");
}

TEST_F(LostConnection, ARegainedConnectionFadesTheCoverOut) {
    Program::commonCtrl->CreateDisconnectCtrl();
    auto o = overlay();
    o->Connect(false);
    frame();
    ASSERT_TRUE(shows(*o));
    o->Connect(true);
    double last = o->alpha();
    int frames = 0;
    // The limit of 30 ends the loop if the fade never finishes. From alpha 1 in steps of 0.1 the
    // fade needs about 10 frames; the range of 10 to 12 leaves room for floating-point remainders
    // and the frame that removes the children.
    while (o->numChildren() > 0 && frames < 30) {
        frame();
        ++frames;
        EXPECT_LE(o->alpha(), last);
        last = o->alpha();
    }
    EXPECT_EQ(o->numChildren(), 0);
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 12);
    EXPECT_FALSE(o->bOverlaySprAdded);

    // Lost again: it comes back and brightens in steps of 0.1 to 0.7, no further.
    o->Connect(false);
    frame();
    EXPECT_TRUE(shows(*o));
    for (int i = 0; i < 10; ++i) frame();
    // Ten frames are more than the climb to 0.7 needs. Since 0.1 has no exact binary form, a sum
    // just below 0.7 may take one more step, so anything from 0.7 to 0.8 passes.
    EXPECT_NEAR(o->alpha(), 0.7, 0.1 + 1e-9);
    EXPECT_GE(o->alpha(), 0.7 - 1e-9);
}

// The old overlay is told of the loss but replaced before a frame could fill it. The local pointer
// keeps it alive, so an enter-frame listener left behind would show up as added children.
TEST_F(LostConnection, ReplacingTheOverlayStopsTheOldOne) {
    Program::commonCtrl->CreateDisconnectCtrl();
    auto old = overlay();
    old->Connect(false);
    Program::commonCtrl->CreateDisconnectCtrl();
    EXPECT_NE(overlay(), old);
    EXPECT_EQ(old->parent(), nullptr);
    frame();
    EXPECT_EQ(old->numChildren(), 0) << "its listeners went with it";
    Program::commonCtrl->DestroyDisconnectCtrl();
    EXPECT_EQ(overlay(), nullptr);
}

} // namespace
