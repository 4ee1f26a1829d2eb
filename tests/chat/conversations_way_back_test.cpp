// The way back from a lost connection, as a player meets it: the server closes the connection,
// the player clicks the lost-connection cover, and the server that answers accepts the login
// and sends its room. The lobby then shows that room: its player list holds the player and
// whom the server listed, and a conversation with a player the server does not list ends,
// its window and its button on the bar; a conversation with a player it lists stays.
#include "lobby_fixture.h"

#include "comms/support/MemoryLink.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "chat/CIMBarObj.h"
#include "chat/CIMCtrl.h"
#include "chat/CIMObj.h"
#include "comms/CConnectCtrl.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "lobby/CRakeItIn.h"
#include "lobby/playerList/CPlayerList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class ConversationsWayBack : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // Every connection the program's connection control makes runs on a link the test
        // holds, as the server's side.
        CConnectCtrl::socketFactory = [this](const std::string& host, int port) {
            link = std::make_shared<MemoryLink>();
            return MySocket::create(link, host, port);
        };
    }
    void TearDown() override {
        CConnectCtrl::socketFactory = {};
        LobbyFixture::TearDown();
        link.reset();
    }

    CIMCtrl& im() const { return *Program::commonCtrl->imCtrl; }

    // The server accepts the player's login and sends its room: these users.
    void answerTheLogin(const std::vector<proto::UserRecord>& room) {
        receive(proto::mSG_LOGIN_RESULT,
                proto::LoginResult{7, "key", "Me", myUid(), 0x336699, 1250, 2500, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0,
                                   0x10001, 1250, 0, 0, 0, 5, -1, 7, 0, 0, lobbyName});
        proto::UserDetailsGroup group;
        group.records = room;
        receive(proto::mSG_USER_DETAILS_GRP, group);
        settle();
        // Every login opens the how-to-play pop-up over the lists; the player closes it.
        if (Program::commonCtrl->rakeitinDlg) closeByCross(*Program::commonCtrl->rakeitinDlg->cross);
        ASSERT_FALSE(Program::commonCtrl->rakeitinDlg);
    }

    // The lobby on a connection the program made itself, with Friend1 and Friend2 in the room
    // and a conversation opened with each by a double click on his row.
    void inTheLobbyTalkingToBoth() {
        startLobby();
        Program::commonCtrl->mConnectCtrl->ConnectToServer("127.0.0.1", 1722);
        ASSERT_TRUE(link) << "the connection control made no connection";
        link->accept();
        answerTheLogin({user("f1", "Friend1"), user("f2", "Friend2")});
        for (const char* uid : {"f1", "f2"}) {
            doubleClickPlayer(uid);
            ASSERT_GE(im().GetIdx(uid), 0) << "no conversation with " << uid;
        }
    }

    // The server goes, the player clicks the cover, and a server answers the way back.
    void wayBackTo(const std::vector<proto::UserRecord>& room) {
        link->peerClose();
        step(30);  // the cover fades in
        ASSERT_TRUE(Program::commonCtrl->mDisconnectCtrl) << "no lost-connection cover";
        const int connects = link->connects;
        // Anywhere on the cover: here right of the conversations' windows, which lie above it.
        backend().clickAt(stage().stageWidth() - 30, stage().stageHeight() / 2.0);
        step();
        ASSERT_EQ(link->connects, connects + 1) << "the cover's click asked for no way back";
        link->accept();
        answerTheLogin(room);
    }

    std::set<std::string> listed() const {
        std::set<std::string> out;
        for (const CPlayerListRow& r : players().rows()) out.insert(r.uid);
        return out;
    }
    std::set<std::string> talkingTo() const {
        std::set<std::string> out;
        for (int slot = 0; slot < CIMCtrl::MAX_IMS; ++slot)
            if (const CIMObj* w = im().Window(slot)) {
                out.insert(w->im_uid);
                EXPECT_TRUE(w->stage()) << "a conversation's window off the stage";
                EXPECT_TRUE(im().Button(slot) && im().Button(slot)->stage()) << "a conversation without its button";
            }
        for (int slot = 0; slot < CIMCtrl::MAX_IMS; ++slot)
            if (const CIMBarObj* b = im().Button(slot)) {
                EXPECT_TRUE(out.count(b->im_uid)) << "a button without its window";
            }
        return out;
    }

    std::shared_ptr<MemoryLink> link;
};

TEST_F(ConversationsWayBack, TheLobbyShowsTheRoomOfTheServerThatAnswered) {
    struct Case {
        const char* what;
        std::vector<std::string> room;  // whom the answering server lists besides the player
        std::set<std::string> kept;     // the conversations left
    };
    const Case cases[] = {
        {"a restarted server that lists nobody else", {}, {}},
        {"the same server, both partners still there", {"f1", "f2"}, {"f1", "f2"}},
        {"a server that lists one partner and a newcomer", {"f2", "f3"}, {"f2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stopClient();
        inTheLobbyTalkingToBoth();
        if (HasFatalFailure()) return;
        std::vector<proto::UserRecord> room;
        for (const std::string& uid : c.room) room.push_back(user(uid, "Player " + uid));
        wayBackTo(room);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Program::clientShell->bLoggedIn);
        std::set<std::string> expected(c.room.begin(), c.room.end());
        expected.insert(myUid());
        EXPECT_EQ(listed(), expected) << "the player list";
        EXPECT_EQ(talkingTo(), c.kept);
        // The bar's buttons close up from its left end.
        double x = 1;
        for (int slot = 0; slot < CIMCtrl::MAX_IMS; ++slot)
            if (const CIMBarObj* b = im().Button(slot)) {
                EXPECT_NEAR(b->x(), x, 1e-9) << b->im_uid;
                x += b->width();
            }
    }
}

} // namespace
