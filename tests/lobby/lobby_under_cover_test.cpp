// The lobby under the lost-connection cover, reached from a table by a click on the cover while
// no server answers: the room has let every player go and the tables their seats, and the
// profile panel shows the player's name alone. A resize lays the lobby out again and must show
// the same: his name, and no seat of the lost room's tables.
#include "table_widgets_fixture.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "comms/MySocket.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/tableList/CTableList.h"
#include "lobby/tableList/CTableListObj.h"
#include "session/CDisconnectCtrl.h"
#include "proto/MessageIds.h"
#include "proto/TableMessages.h"
#include "table/CGameCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lobbyundercovertest {
namespace {

using flowtest::FlowFixture;

class LobbyUnderCover : public TableWidgetsFixture {
protected:
    // Seated at the table against Bob, the server goes; the player clicks the cover and the way
    // back finds no server: the lobby shows under the cover.
    void lostAtTheTable() {
        joinAsSeat(0, 1);
        ASSERT_FALSE(HasFatalFailure());
        serverClosesConnection();
        frames(2);
        ASSERT_TRUE(Program::commonCtrl->mDisconnectCtrl) << "no cover at the table";
        pressAt({stage().stageWidth() / 2.0, stage().stageHeight() / 2.0});
        release();
        frames(3);
        ASSERT_EQ(Program::commonCtrl->myTableIdx, -1) << "the click left the table for the lobby";
        ASSERT_TRUE(Program::lobbyCtrl->visible());
    }
    // Back in the lobby from the table, Bob still seated there, the server goes: the cover
    // shows over the lobby.
    void lostInTheLobby() {
        joinAsSeat(0, 1);
        ASSERT_FALSE(HasFatalFailure());
        receive(proto::mSG_TABLE_EXIT_RECEIVE, flowtest::fieldsOf(proto::TableExit{myUid(), BOB}));
        for (int i = 0; i < 10 && Program::commonCtrl->myTableIdx != -1; ++i) frames();
        ASSERT_EQ(Program::commonCtrl->myTableIdx, -1) << "still at the table";
        frames(3);
        const std::vector<std::string> before = seated();
        ASSERT_NE(std::find(before.begin(), before.end(), "table 5: Bob"), before.end()) << "Bob's seat before the loss";
        // The connection tells the protocol's login apart from none, as the program's own does.
        Program::clientSocket->setShell(Program::clientShell);
        serverClosesConnection();
        frames(3);
        ASSERT_TRUE(Program::commonCtrl->mDisconnectCtrl) << "no cover over the lobby";
    }
    CLobbyProfileDisp& panel() const { return *Program::lobbyCtrl->lobbyProfileDisp; }
    // Every name the table list shows in a seat.
    static std::vector<std::string> seated() {
        std::vector<std::string> out;
        const CTableList& list = *Program::lobbyCtrl->lobbyTableList;
        for (int t = 0; t < list.m_max; ++t)
            if (const CTableListObj* row = list.Row(t))
                for (const kit::TextField* name : {row->P1Text.get(), row->P2Text.get()})
                    if (name->visible() && !name->text().empty())
                        out.push_back("table " + std::to_string(t + 1) + ": " + name->text());
        return out;
    }
    void resize(int w, int h) {
        backend().resizeWindow(w, h);
        frames(3);
        ASSERT_EQ(stage().stageWidth(), w);
    }
};

// The cover reached both ways: from a table by the click that leaves it, and in the lobby.
TEST_F(LobbyUnderCover, AResizeShowsTheNameAndNoSeatOfTheLostRoom) {
    struct Road {
        const char* what;
        bool atTable;
    };
    for (const Road& road : {Road{"lost at the table", true}, Road{"lost in the lobby", false}}) {
        SCOPED_TRACE(road.what);
        reopenAt(950, 700);
        if (road.atTable)
            lostAtTheTable();
        else
            lostInTheLobby();
        ASSERT_FALSE(HasFatalFailure());
        const std::string name = panel().statsName->text();
        ASSERT_EQ(name, "Me") << "his name on the panel under the cover";
        ASSERT_EQ(seated(), std::vector<std::string>{}) << "the lost room's seats are nobody's";
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2560, 1440}}) {
            for (const auto& [tw, th] : {std::pair{w, h}, std::pair{950, 700}}) {
                SCOPED_TRACE(std::to_string(tw) + "x" + std::to_string(th) + " from " + std::to_string(stage().stageWidth()));
                resize(tw, th);
                EXPECT_EQ(panel().statsName->text(), name);
                EXPECT_EQ(panel().statsValues->text(), "") << "no figures of the lost server";
                EXPECT_EQ(seated(), std::vector<std::string>{});
                if (tw == 1920 && road.atTable)
                    picture("lobby_under_cover_resized_to_1920x1080");
            }
        }
        if (road.atTable) picture("lobby_under_cover_resized_back_to_950x700");
    }
}

} // namespace
} // namespace lobbyundercovertest
