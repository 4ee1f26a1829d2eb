// The lobby screen as a whole: its lay-out after the login and after a resize, the table
// players panel, bad room messages, and the pictures of a full room.
#include "lobby_fixture.h"

#include "app/Main.h"
#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/CIMCtrl.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "comms/CProfile.h"
#include "ui/CButton.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CTableCtrl.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/playerList/CListTab.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "lobby/playerList/CPlayerListTable.h"
#include "session/CPostPopUp.h"
#include "lobby/tableList/CTableList.h"
#include "lobby/tableList/CTableListObj.h"
#include "app/CCommonCtrl.h"

#include <climits>

namespace {

class LobbyScreen : public LobbyFixture {
protected:
    std::vector<std::string> history() const {
        std::vector<std::string> out;
        for (const auto& l : Program::commonCtrl->messageCtrl->lines()) out.push_back(l.text);
        return out;
    }
    int greetings() const {
        int n = 0;
        for (const auto& l : history()) n += l.rfind("Joining Lobby at ", 0) == 0;
        return n;
    }
    // Tables in every state the list shows: free, one seat, both seats, practice, each game,
    // call shots, race-to and bets of every size.
    void tablesInEveryState() {
        table(0, 0, false, 1, 10, "u1", "u2");
        table(1, 1, true, 3, 50, "u3");
        table(2, 2, false, 2, 250, "", "u4");
        table(3, 3, true, 5, 123456, "u5", "u6");
        table(4, 0, false, 1, 0, "u7", "", 1);
        table(5, 1, false, 7, 99999, "u8", "u9");
        table(6, 0, true, 1, 5, "u10");
    }
};

} // namespace

// After the login: the table list under the header, the player list beside it with its tabs
// on top, one greeting in the chat history; the chat input line where it was.
TEST_F(LobbyScreen, TheLobbyAfterTheLogin) {
    startLobby();
    CLobbyCtrl& lobby = *Program::lobbyCtrl;
    EXPECT_TRUE(lobby.visible());
    EXPECT_NEAR(lobby.GetHeaderHeight(), 170 * 700.0 / 768, 1e-9);
    EXPECT_EQ(tables().y(), lobby.GetHeaderHeight() + 1);
    EXPECT_TRUE(tables().visible());
    EXPECT_EQ(players().x(), 475);
    EXPECT_EQ(players().y(), tables().y());
    EXPECT_EQ(players().m_width, 250 * 950.0 / 1024);
    // From a row under the header down to the instant-message bar, which keeps the bottom strip.
    EXPECT_NEAR(players().y() + players().m_height, 701 - 40 * 700.0 / 768, 1e-9);
    EXPECT_NEAR(Program::commonCtrl->imCtrl->y(), 700 - 40 * 700.0 / 768, 1e-9);
    EXPECT_EQ(Program::lobbyCtrl->lobbyProfileDisp->m_height, players().m_height) << "the profile panel is as high";
    EXPECT_EQ(tabs().x(), players().x());
    EXPECT_EQ(tabs().y(), players().y() - tabs().height());
    EXPECT_TRUE(tabs().visible());
    EXPECT_EQ(greetings(), 1);
    // The chat history under the table list and left of the player list, the input line under it.
    const kit::TextField& history = *Program::commonCtrl->chatEdit;
    EXPECT_DOUBLE_EQ(history.y(), tables().y() + tables().m_height);
    // Its scroll bar stands in the column beside it, so no line runs under the bar.
    EXPECT_DOUBLE_EQ(history.width() + Program::commonCtrl->chatEdit->ScrollBarColumn(), players().x());
    EXPECT_DOUBLE_EQ(Program::commonCtrl->sendEdit->y(), history.y() + history.height());
    EXPECT_FALSE(lobby._chatBtn->visible()) << "nothing makes the Chat button active";
}

// A resize in the lobby lays it out again and keeps the chat history: no clearing, no second
// greeting. Leaving for a table and coming back greets anew.
TEST_F(LobbyScreen, AResizeKeepsTheChatHistory) {
    startLobby();
    Program::commonCtrl->messageCtrl->Message("hello", "000000");
    backend().resizeWindow(1200, 800);
    step(3);
    EXPECT_EQ(greetings(), 1);
    EXPECT_EQ(history().back(), "hello");
    // The bar is 40 units high at the new window's scale.
    EXPECT_NEAR(players().y() + players().m_height, 801 - 40 * 800.0 / 768, 1e-9);

    Program::lobbyCtrl->ExitLobby();
    EXPECT_FALSE(Program::lobbyCtrl->visible());
    EXPECT_TRUE(history().empty());
    Program::lobbyCtrl->JoinLobby();
    EXPECT_EQ(greetings(), 1);
}

// The lobby's Chat button opens a conversation with the player the profile panel shows, and
// none with the local player himself. Nothing in the lobby makes the button active or lifts it
// over the profile panel it lies on, so the test does, to press it as a player would.
TEST_F(LobbyScreen, TheChatButtonMessagesTheShownPlayer) {
    startLobby();
    receive(proto::mSG_USER_LOGIN, user("a", "Annabelle"));
    settle();
    CLobbyCtrl& lobby = *Program::lobbyCtrl;
    CIMCtrl& im = *Program::commonCtrl->imCtrl;
    lobby._chatBtn->SetActive(true);
    lobby.addChild(lobby._chatBtn);
    for (const std::string& shown : {myUid(), std::string("a")}) {
        SCOPED_TRACE(shown);
        Program::commonCtrl->profileData->friendUID = shown;
        clickOn(*lobby._chatBtn);
        EXPECT_EQ(im.GetIdx(shown) != -1, shown == "a");
    }
    EXPECT_EQ(im.GetIdx(myUid()), -1);
}

// Every way back into the lobby takes an open share panel away, a relay-out included.
TEST_F(LobbyScreen, JoiningTheLobbyClosesTheSharePanel) {
    startLobby();
    for (bool away : {false, true}) {
        SCOPED_TRACE(away ? "back from a table" : "laid out again");
        Main::PostPopUpNew("Title", "Description");
        auto panel = Program::postPopup;
        ASSERT_TRUE(panel);
        if (away) Program::lobbyCtrl->ExitLobby();
        Program::lobbyCtrl->JoinLobby();
        EXPECT_FALSE(Program::postPopup);
        EXPECT_EQ(panel->parent(), nullptr);
    }
}

// The table players panel for an empty, a half-full and a full table: entries from the list's
// rows in slot order, three to a line, names cut after seven characters, "*" for the host.
TEST_F(LobbyScreen, TheTablePlayersPanel) {
    startLobby();
    receive(proto::mSG_USER_LOGIN, user("a", "Annabelle", 1300, 0, 1, 9));
    receive(proto::mSG_USER_LOGIN, user("b", "Bob", 1250, 0, 1, 9));
    receive(proto::mSG_USER_LOGIN, user("c", "Cat", 1500, 0, 1, 9));
    receive(proto::mSG_USER_LOGIN, user("d", "Dominique", 1100, 0, 1, 9));
    receive(proto::mSG_USER_LOGIN, user("e", "Elsewhere", 1100, 0, 1, 2));
    table(9, 0, false, 1, 10, "a", "b");
    settle();
    struct Case {
        int table;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{12, {}}, Case{2, {"Elsewhe.."}}, Case{9, {"Annabel..*", "Bob", "Cat", "Dominiq.."}}}) {
        Program::commonCtrl->myTableIdx = c.table;
        Program::commonCtrl->RemovePlayerListTable();
        Program::commonCtrl->AddPlayerListTable();
        step();
        auto* panel = dynamic_cast<CPlayerListTable*>(Program::commonCtrl->playerListTable.get());
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->table_tf->text(), "tbl " + std::to_string(c.table + 1));
        ASSERT_EQ(panel->_objCount, static_cast<int>(c.names.size())) << c.table;
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(panel->_playerListObj[i]->player_tf->text(), c.names[i]) << c.table;
        if (c.table == 9) {
            EXPECT_EQ(panel->_playerListObj[0]->rating_tf->text(), "1300, ");
            EXPECT_EQ(panel->_playerListObj[3]->x(), panel->_playerListObj[0]->x()) << "the fourth starts a line";
            EXPECT_GT(panel->_playerListObj[3]->y(), panel->_playerListObj[0]->y());
            picture("lobby_table_players_panel");
        }
    }
    // A player's table change refreshes the panel.
    players().UpdateTable("e", 9);
    auto* panel = dynamic_cast<CPlayerListTable*>(Program::commonCtrl->playerListTable.get());
    EXPECT_EQ(panel->_objCount, 5);
}

// Room and table messages with indexes outside the room, and long or hostile names: ignored
// with a trace line or shown as text, never a crash.
TEST_F(LobbyScreen, BadRoomMessages) {
    startLobby();
    for (int t : {50, -2, INT_MAX, INT_MIN}) {
        traces.lines.clear();
        receive(proto::mSG_USER_LOGIN, user("bad" + std::to_string(t), "Bad", 1200, 0, 1, t));
        EXPECT_TRUE(traces.contains("out of range; record ignored")) << t;
        EXPECT_EQ(players().GetIdxFromUID("bad" + std::to_string(t)), -1) << t;
    }
    proto::UserDetailsGroup group;
    group.records.push_back(user("ok", "Fine", 1200, 0, 1, 39));
    group.records.push_back(user("far", "Far", 1200, 0, 1, 1000));
    receive(proto::mSG_USER_DETAILS_GRP, group);
    EXPECT_NE(players().GetIdxFromUID("ok"), -1);
    EXPECT_EQ(players().GetIdxFromUID("far"), -1);

    for (int t : {-1, 50, 1000}) table(t, 0, false, 1, 10, "ok");
    receive(proto::mSG_TABLE_SIT_RECEIVE, proto::TableSeat{"ok", 77, 0});
    receive(proto::mSG_TABLE_SIT_RECEIVE, proto::TableSeat{"ok", 3, 9});
    receive(proto::mSG_USER_LOGOUT, proto::UserLogout{-5, "", "not-here"});
    settle();
    EXPECT_TRUE(Program::lobbyCtrl->visible());

    receive(proto::mSG_USER_LOGIN, user("long", std::string(5000, 'L') + "<b>" + std::string("\xff\xfe")));
    settle();
    EXPECT_EQ(playerRow("long").nameText->text(), "LLLLLLLLLL..");
}

// A full room: 200 players and tables in every state, at the window's size and at 1920 ×
// 1080, for a person to look at.
TEST_F(LobbyScreen, PicturesOfAFullRoom) {
    for (auto [w, h] : {std::pair{950, 700}, std::pair{1920, 1080}}) {
        startLobby(w, h);
        roomOf(199);
        tablesInEveryState();
        settle(4);
        EXPECT_EQ(players().rows().size(), 200u);
        EXPECT_EQ(row(3).tableDetailsText->text(), "15-Ball Std, CallShots, Race To: 5, Bet: $1234.56");
        picture("lobby_" + std::to_string(w) + "x" + std::to_string(h));
        // Scrolled and sorted: the thumb dragged half-way, the list by rating.
        clickOn(*tabs().sortRating_spr);
        const kit::Rectangle thumb = players().m_ScrollImg->getBounds(&stage());
        backend().move(thumb.x + thumb.width / 2, thumb.y + 2);
        backend().press();
        step();
        backend().move(thumb.x + thumb.width / 2, thumb.y + 2 + players().m_height / 2);
        step(3);
        backend().release();
        step(2);
        picture("lobby_" + std::to_string(w) + "x" + std::to_string(h) + "_scrolled");
        stopClient();
    }
}
