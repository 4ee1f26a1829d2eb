// The lobby profile panel and the quick-match search on a logged-in client: the figures and
// the level of the player shown, his picture's look, the find-match button's states, and the
// search's rhythm of status and find-game requests up to its cross.
#include "lobby_fixture.h"

#include "app/Program.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Timer.h"
#include "lobby/CGameSerach.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "kit/BitmapData.h"
#include "kit/HeadlessBackend.h"
#include "kit/ImageCodec.h"
#include "money/CAvatarChanger.h"
#include "ui/LobbyText.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "proto/MessageIds.h"
#include "proto/RoomMessages.h"
#include "comms/CProfile.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

namespace {

class ProfilePanel : public LobbyFixture {
protected:
    CLobbyProfileDisp& panel() const { return *Program::lobbyCtrl->lobbyProfileDisp; }
    CGameSerach& search() const { return *Program::commonCtrl->gameSearch; }
    User& me() const { return Program::clientShell->m_users->users[0]; }
    // Frames run until the search timer has ticked n more times (500 ms apart); the search
    // messages sent meanwhile are kept with the tick they went out on.
    void ticks(int n) {
        int seen = 0;
        auto count = [&seen](kit::Event&) { ++seen; };
        const auto token = search().OneSecondTimer->addEventListener(kit::TimerEvent::TIMER, count);
        for (int frame = 0; seen < n && frame < 200 * n; ++frame) {
            step();
            const int before = seen;
            for (int m : searchMessages()) log.push_back({tick + before, m});
        }
        search().OneSecondTimer->removeEventListener(token);
        tick += seen;
    }
    // (tick, message) since the search began, ticks counted from 1.
    std::vector<std::pair<int, int>> log;
    int tick = 0;

    // What the panel's picture and a row's picture show, pixel for pixel.
    static std::shared_ptr<kit::BitmapData> pixels(kit::DisplayObject& shown) { return LobbyText::Copy(shown)->bitmapData(); }
    static bool samePixels(kit::DisplayObject& a, kit::DisplayObject& b) {
        const auto pa = pixels(a), pb = pixels(b);
        if (pa->width() != pb->width() || pa->height() != pb->height()) return false;
        for (int y = 0; y < pa->height(); ++y)
            for (int x = 0; x < pa->width(); ++x)
                if (pa->getPixel32(x, y) != pb->getPixel32(x, y)) return false;
        return true;
    }
    kit::DisplayObject& panelPicture() const { return *panel().profileImage->getChildAt(0); }
    kit::DisplayObject& rowPicture(const std::string& uid) const { return *playerRow(uid).m_spr->getChildAt(0); }
    bool panelShowsRowOf(const std::string& uid) const { return samePixels(panelPicture(), rowPicture(uid)); }
    std::string shown() const { return Program::commonCtrl->profileData->friendUID; }
    // The search messages sent since the last call: 195 with its status, 196 as -1.
    std::vector<int> searchMessages() {
        std::vector<int> out;
        for (MyByteArray& m : sent()) {
            m.setPosition(0);
            const std::int32_t id = proto::Header::Read(m).id;
            if (id == proto::mSG_GAME_SEARCH_SEND) out.push_back(proto::OneNumber::Read(m).value);
            if (id == proto::mSG_GAME_FINDMATCH_SEND) out.push_back(-1);
        }
        return out;
    }
};

} // namespace

// The eleven figures as the panel writes them: whole numbers plainly, the cash in dollars in
// its shortest form, "Games" the sum of wins and losses.
TEST(ProfilePanelFigures, ValuesLineByLine) {
    struct Case {
        int vcash;
        const char* money;
    };
    for (const Case& c : {Case{150, "$1.5"}, Case{100, "$1"}, Case{5, "$0.05"}, Case{1234567, "$12345.67"},
                          Case{-250, "$-2.5"}, Case{0, "$0"}}) {
        EXPECT_EQ(CLobbyProfileDisp::StatsValues(1250, 3, 7, 10, 4, 2, 1400, 9, 5, c.vcash),
                  std::string("1250\n3\n7\n10\n4\n14\n2\n1400\n9\n5\n") + c.money + "\n")
            << c.vcash;
    }
}

// After the login the panel shows the local player, his own look (green square, the touch
// hint) and both buttons lit; another player clicked in the list takes his place.
TEST_F(ProfilePanel, ShowsTheLocalPlayerThenTheOneClicked) {
    startLobby();
    ASSERT_TRUE(Program::lobbyCtrl->lobbyProfileDisp);
    EXPECT_EQ(panel().statsName->text(), "Me");
    EXPECT_EQ(panel().statsLevel->text(), "lvl 3");
    EXPECT_EQ(panel().statsTitles->text(), CLobbyProfileDisp::kStatsTitles);
    EXPECT_TRUE(panel().rankings_btn->visible());
    EXPECT_TRUE(panel().bProfileImageMouseDownEventAdded);
    EXPECT_TRUE(panel().contains(panel().touchBmp));
    EXPECT_DOUBLE_EQ(panel()._gameSearch_spr->alpha(), 1.0);
    EXPECT_TRUE(panel()._gamePractice_spr->visible());

    receive(proto::mSG_USER_LOGIN, user("u9", "Zed", 1500, 150, 12));
    settle();
    clickOn(playerRow("u9"));
    settle();
    EXPECT_EQ(Program::commonCtrl->profileData->friendUID, "u9");
    EXPECT_EQ(panel().statsName->text(), "Zed");
    EXPECT_EQ(panel().statsLevel->text(), "lvl 12");
    EXPECT_NE(panel().statsValues->text().find("$1.5"), std::string::npos) << panel().statsValues->text();
    EXPECT_FALSE(panel().bProfileImageMouseDownEventAdded);
    EXPECT_FALSE(panel().contains(panel().touchBmp));
    picture("lobby_profile_950x700");
}

// The local player's record with new cash, as the server sends it after a change of it,
// shows on the panel at once; another player's record leaves the panel as it was.
TEST_F(ProfilePanel, ThePanelShowsTheCashOfTheServersRecord) {
    startLobby();
    const std::string before = panel().statsValues->text();
    proto::UserRecord other = user("u9", "Zed", 1500, 4321, 12);
    receive(proto::mSG_USER_DETAILS, other);
    settle();
    EXPECT_EQ(panel().statsValues->text(), before);
    proto::UserRecord mine = user(myUid(), "Me", me().rating, 98765, me().level);
    receive(proto::mSG_USER_DETAILS, mine);
    settle();
    EXPECT_EQ(me().vcash, 98765);
    EXPECT_NE(panel().statsValues->text().find("$987.65"), std::string::npos) << panel().statsValues->text();
}

// Find match: the box shows and the button dims; nothing goes out at once, the status 1 on
// the third tick and the find-game request on the eleventh; a dimmed button takes no click;
// the cross ends the search with status 0 and lights the button again.
TEST_F(ProfilePanel, FindMatchSearchesUntilTheCross) {
    startLobby();
    sent();
    clickOn(*panel()._gameSearch_spr);
    EXPECT_TRUE(search().visible());
    EXPECT_EQ(me().searchGameStatus, 1);
    EXPECT_DOUBLE_EQ(panel()._gameSearch_spr->alpha(), 0.5);
    EXPECT_TRUE(searchMessages().empty()) << "nothing goes out at once";
    EXPECT_EQ(search().searchcycle, 0);
    ticks(1);
    EXPECT_EQ(search().searchcycle, 1);
    ticks(22);
    // The status on the first completed cycle (within the first three ticks), then a find-game
    // request on the third cycle and every third after it: 8 and 12 ticks later.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].second, 1);
    EXPECT_LE(log[0].first, 3);
    EXPECT_EQ(log[1].second, -1);
    EXPECT_EQ(log[1].first - log[0].first, 8);
    EXPECT_EQ(log[2].second, -1);
    EXPECT_EQ(log[2].first - log[1].first, 12);
    EXPECT_EQ(search().cross->visible(), true);
    clickOn(*panel()._gameSearch_spr);  // dimmed: nothing
    settle();
    picture("lobby_quick_match_950x700");

    clickOn(*search().cross);
    EXPECT_FALSE(search().visible());
    EXPECT_EQ(me().searchGameStatus, 0);
    EXPECT_EQ(searchMessages(), std::vector<int>{0});
    EXPECT_DOUBLE_EQ(panel()._gameSearch_spr->alpha(), 1.0);
    step(100);
    EXPECT_TRUE(searchMessages().empty()) << "the timer stopped with the search";
}

// A search asked for before any local record exists touches nothing; the pictures at the
// large size.
TEST_F(ProfilePanel, NoSearchWithoutTheLocalRecord) {
    startLobby(1920, 1080);
    picture("lobby_profile_1920x1080");
    Program::clientShell->m_users->RemoveAllUsers();
    search().StartSearch();
    EXPECT_FALSE(search().visible());
    step(400);
    EXPECT_TRUE(searchMessages().empty());
}

// A guest's own row takes his avatar after the login has filled the panel: the panel takes
// it too, not the grey placeholder.
TEST_F(ProfilePanel, AfterAGuestLoginThePanelShowsHisAvatar) {
    startLobby();
    ASSERT_EQ(shown(), myUid());
    auto placeholder = LobbyText::NoImage("male", "test");
    EXPECT_FALSE(samePixels(rowPicture(myUid()), *placeholder)) << "his row shows his avatar";
    EXPECT_TRUE(panelShowsRowOf(myUid()));
}

// An avatar chosen in the picker comes back from the server as the player's avatar: his row
// and his panel both show it.
TEST_F(ProfilePanel, AnAvatarChosenInThePickerReachesThePanel) {
    startLobby();
    clickOn(*panel().profileImage);
    settle();
    CAvatarChanger& picker = *Program::lobbyCtrl->avatarChanger;
    ASSERT_TRUE(picker.visible());
    clickOn(*picker.arrowR);
    clickOn(*picker.arrowR);
    const std::string chosen = picker.ShownName();
    const int code = picker.Code();
    ASSERT_NE(code, me().avatarData);
    clickOn(*picker.okBtn);
    settle();
    receive(proto::mSG_AVATAR_DATA_RECEIVE, proto::UserNumber{myUid(), code});
    settle();
    auto avatar = LobbyText::Picture("img/avatars/" + chosen + ".png", "test");
    EXPECT_TRUE(samePixels(rowPicture(myUid()), *avatar)) << chosen;
    EXPECT_TRUE(panelShowsRowOf(myUid()));
}

// Another player's avatar reaches the panel while the panel shows him; anyone else's leaves
// the panel as it was.
TEST_F(ProfilePanel, TheAvatarOfThePlayerShownReachesThePanelAndNoOtherDoes) {
    startLobby();
    receive(proto::mSG_USER_LOGIN, user("u9", "Zed", 1500, 150, 12, -1, 1));
    receive(proto::mSG_USER_LOGIN, user("u8", "Cat", 1500, 150, 12, -1, 1));
    settle();
    clickOn(playerRow("u9"));
    settle();
    ASSERT_EQ(shown(), "u9");
    const auto before = LobbyText::Copy(panelPicture());

    receive(proto::mSG_AVATAR_DATA_RECEIVE, proto::UserNumber{"u8", 8});
    settle();
    EXPECT_EQ(shown(), "u9");
    EXPECT_TRUE(samePixels(panelPicture(), *before)) << "Cat's avatar is not Zed's";

    receive(proto::mSG_AVATAR_DATA_RECEIVE, proto::UserNumber{"u9", 8});
    settle();
    EXPECT_EQ(shown(), "u9");
    EXPECT_FALSE(samePixels(panelPicture(), *before));
    EXPECT_TRUE(panelShowsRowOf("u9"));
}

// A picture loaded from an address for the player the panel shows reaches the panel; one
// loaded for another player does not.
TEST_F(ProfilePanel, APictureLoadedForThePlayerShownReachesThePanel) {
    startLobby();
    kit::BitmapData red(40, 40, false, 0xFFFF0000), blue(40, 40, false, 0xFF0000FF);
    backend().answerHttp("http://pictures.test/zed.png", {200, kit::encodePng(red), 1});
    backend().answerHttp("http://pictures.test/cat.png", {200, kit::encodePng(blue), 1});
    receive(proto::mSG_USER_LOGIN, user("u9", "Zed"));
    receive(proto::mSG_USER_LOGIN, user("u8", "Cat"));
    settle();
    clickOn(playerRow("u9"));
    settle();
    ASSERT_EQ(shown(), "u9");
    const auto before = LobbyText::Copy(panelPicture());

    players().UpdateImage("u8", "http://pictures.test/cat.png", "http://pictures.test/cat.png");
    settle(8);
    ASSERT_EQ(playerRow("u8").m_spr->numChildren(), 1);
    EXPECT_TRUE(samePixels(panelPicture(), *before)) << "Cat's picture is not Zed's";

    players().UpdateImage("u9", "http://pictures.test/zed.png", "http://pictures.test/zed.png");
    settle(8);
    EXPECT_EQ(shown(), "u9");
    EXPECT_TRUE(panelShowsRowOf("u9"));
    const auto now = pixels(panelPicture());
    EXPECT_EQ(now->getPixel(now->width() / 2, now->height() / 2), 0xFF0000u);
}

// The picture queue reaching the local player's row with no address to load shows him on the
// panel again, with his row's picture; another player's row without an address does nothing.
TEST_F(ProfilePanel, TheLocalRowWithoutAnAddressShowsHimOnThePanel) {
    startLobby();
    receive(proto::mSG_USER_LOGIN, user("u9", "Zed", 1500, 150, 12));
    receive(proto::mSG_USER_LOGIN, user("u8", "Cat"));
    settle();
    clickOn(playerRow("u9"));
    settle();
    ASSERT_EQ(panel().statsName->text(), "Zed");

    players().UpdateImage("u8", "", "");
    settle();
    EXPECT_EQ(shown(), "u9");
    EXPECT_EQ(panel().statsName->text(), "Zed");

    players().UpdateImage(myUid(), "", "");
    settle();
    EXPECT_EQ(shown(), myUid());
    EXPECT_EQ(panel().statsName->text(), "Me");
    EXPECT_TRUE(panelShowsRowOf(myUid()));
}


// The panel a resize makes again shows the player it showed, as a window opened at the new size
// shows the player chosen there: one clicked in the list keeps his name, figures and picture
// through a resize either way. Once he has left the room a resize shows the local player.
TEST_F(ProfilePanel, AResizeKeepsThePlayerShownWhileHeIsInTheRoom) {
    startLobby();
    const proto::UserRecord zed = user("u9", "Zed", 1500, 150, 12);
    receive(proto::mSG_USER_LOGIN, zed);
    settle();
    clickOn(playerRow("u9"));
    settle();
    ASSERT_EQ(panel().statsName->text(), "Zed");
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{950, 700}}) {
        backend().resizeWindow(w, h);
        settle();
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(shown(), "u9");
        EXPECT_EQ(panel().statsName->text(), "Zed");
        EXPECT_EQ(panel().statsLevel->text(), "lvl 12");
        EXPECT_NE(panel().statsValues->text().find("$1.5"), std::string::npos) << panel().statsValues->text();
        EXPECT_TRUE(panelShowsRowOf("u9"));
        EXPECT_FALSE(panel().bProfileImageMouseDownEventAdded);
    }

    receive(proto::mSG_USER_LOGOUT, proto::UserLogout{zed.idx, "Zed", "u9"});
    settle();
    backend().resizeWindow(1920, 1080);
    settle();
    EXPECT_EQ(shown(), myUid());
    EXPECT_EQ(panel().statsName->text(), "Me");
    EXPECT_TRUE(panel().bProfileImageMouseDownEventAdded);
}
