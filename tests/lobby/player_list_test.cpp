// The online-player list, its rows and its sort tabs: what a row shows of a player, the sort
// orders the tabs choose, the tabs' look, the table filter, the picture queue and rooms too
// big for the list.
#include "lobby_fixture.h"

#include "app/Program.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "kit/BitmapData.h"
#include "kit/HeadlessBackend.h"
#include "kit/ImageCodec.h"
#include "lobby/playerList/CListTab.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "app/CCommonCtrl.h"

#include <climits>

namespace {

class PlayerList : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        startLobby();
    }
    void arrive(const std::string& uid, const std::string& name, int rating = 1200, int vcash = 1000, int level = 1,
                int table = -1, int avatar = 1) {
        receive(proto::mSG_USER_LOGIN, user(uid, name, rating, vcash, level, table, avatar));
    }
    // The names of the rows in the order the list shows them.
    std::vector<std::string> shownNames() {
        settle();
        std::vector<std::string> names;
        for (int slot : players().DisplayOrder())
            if (players().Row(slot)->visible()) names.push_back(players().Row(slot)->m_name);
        return names;
    }
    kit::Sprite& tab(int k) {
        CListTab& t = tabs();
        return *std::array{t.sortIdx_spr, t.sortRating_spr, t.sortName_spr, t.sortTable_spr}[static_cast<std::size_t>(k)];
    }
    kit::TextField& label(int k) {
        CListTab& t = tabs();
        return *std::array{t.sortIdxText, t.sortRatingText, t.sortNameText, t.sortTableText}[static_cast<std::size_t>(k)];
    }
    std::uint32_t labelColour(int k) { return label(k).getTextFormat(0).color.value_or(0); }
};

} // namespace

// A row's texts for the player's rating, level, cash and table.
TEST_F(PlayerList, ARowShowsThePlayer) {
    struct Case {
        int rating, vcash, level, table;
        bool host;
        std::uint32_t ratingColour;
        const char* cash;
        const char* tableText;
    };
    const Case cases[] = {
        {1199, 0, 1, -1, false, 0x28BE00, "$0.00", ""},
        {1200, 150, 2, 0, false, 0x00A3D9, "$1.50", "tbl 1"},
        {1499, 99999, 3, 3, true, 0x00A3D9, "$999.99", "tbl 4*"},
        {1500, 100000, 4, 39, false, 0x8A0BCB, "$1,000", "tbl 40"},
        {1799, -250, 5, -1, false, 0x8A0BCB, "$2.50", ""},
        {1800, INT_MAX, 6, -1, false, 0xFF7300, "$21,474,836", ""},
        {2099, INT_MIN, 7, -1, false, 0xFF7300, "$21,474,836", ""},
        {2100, 123456789, 99, -1, false, 0xDF0B0B, "$1,234,567", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string uid = "p" + std::to_string(n++);
        arrive(uid, "Name", c.rating, c.vcash, c.level, c.table);
        // The host mark follows the table's record, whichever comes first.
        if (c.host) table(c.table, 0, false, 1, 10, uid);
        settle();
        CPlayerListObj& r = playerRow(uid);
        EXPECT_EQ(r.ratingText->text(), "|R| " + std::to_string(c.rating));
        EXPECT_EQ(r.ratingText->getTextFormat(0).color, c.ratingColour) << c.rating;
        EXPECT_EQ(r.levelText->text(), "lvl " + std::to_string(c.level));
        EXPECT_EQ(r.vCashText->text(), c.cash) << c.vcash;
        EXPECT_EQ(r.tableDetailsText->text(), c.tableText) << c.table;
    }
}

// Names: cut after ten characters, shown as plain text, with malformed bytes replaced.
TEST_F(PlayerList, NamesAreShownAsText) {
    const std::pair<std::string, std::string> cases[] = {
        {"Abcdefghij", "Abcdefghij"},
        {"Abcdefghijk", "Abcdefghij.."},
        {"<font color='#f00'>x</font>", "<font colo.."},
        {"&amp;&lt;", "&amp;&lt;"},
        {std::string(300, 'W'), "WWWWWWWWWW.."},
        {std::string("\xc3\x28\xff"), "\xEF\xBF\xBD(\xEF\xBF\xBD"},
        {"", ""},
    };
    int n = 0;
    for (const auto& [name, shown] : cases) {
        const std::string uid = "n" + std::to_string(n++);
        arrive(uid, name);
        EXPECT_EQ(playerRow(uid).nameText->text(), shown) << name;
    }
}

// The tabs: the first press on Rtn sorts by rating highest first, the next lowest first; Nme
// sorts names byte by byte; Tbl puts the lobby's players first; Idx is arrival order. Equal
// keys keep arrival order in both directions, and extreme ratings are sorted like any other.
TEST_F(PlayerList, TheTabsChooseTheOrder) {
    arrive("a", "bob", 1500, 0, 1, 3);
    arrive("b", "Bobby", INT_MAX, 0, 1, -1);
    arrive("c", "Bob", 1500, 0, 1, 7);
    arrive("d", "al", INT_MIN, 0, 1, 0);
    const std::vector<std::string> slots{"Me", "bob", "Bobby", "Bob", "al"};
    EXPECT_EQ(shownNames(), slots);

    clickOn(tab(1));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Bobby", "bob", "Bob", "Me", "al"}));
    clickOn(tab(1));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"al", "Me", "bob", "Bob", "Bobby"}));
    clickOn(tab(2));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Bob", "Bobby", "Me", "al", "bob"}));
    clickOn(tab(2));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"bob", "al", "Me", "Bobby", "Bob"}));
    clickOn(tab(3));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Me", "Bobby", "al", "bob", "Bob"}));
    clickOn(tab(3));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Bob", "bob", "al", "Me", "Bobby"}));
    clickOn(tab(0));
    EXPECT_EQ(shownNames(), slots);

    // A lay-out (every lobby lay-out, a resize among them) puts the list back in slot order,
    // and the next Nme is ascending again.
    clickOn(tab(2));
    players().Init(9, players().m_width, players().m_height);
    EXPECT_EQ(shownNames(), slots);
    clickOn(tab(2));
    EXPECT_EQ(shownNames().front(), "Bob");
}

// The tabs' look: the current key bright, the others dim; a hover brightens a tab, and
// leaving it dims it again unless it is the list's key; labels keep the hover's white.
TEST_F(PlayerList, TheTabsShowTheCurrentKey) {
    EXPECT_DOUBLE_EQ(tab(0).alpha(), 0.9);
    for (int k : {1, 2, 3}) {
        EXPECT_DOUBLE_EQ(tab(k).alpha(), 0.5);
        EXPECT_EQ(labelColour(k), 0xBBBBBBu);
    }
    clickOn(tab(1));
    EXPECT_DOUBLE_EQ(tab(1).alpha(), 0.9);
    EXPECT_EQ(labelColour(1), 0xFFFFFFu);
    for (int k : {0, 2, 3}) {
        EXPECT_DOUBLE_EQ(tab(k).alpha(), 0.5);
        EXPECT_EQ(labelColour(k), 0xAAAAAAu);
    }
    hoverOn(tab(3));
    EXPECT_DOUBLE_EQ(tab(3).alpha(), 0.9);
    EXPECT_TRUE(tabs().m_bMouseOver);
    hoverOn(tab(1));
    EXPECT_DOUBLE_EQ(tab(3).alpha(), 0.5);
    EXPECT_EQ(labelColour(3), 0xFFFFFFu) << "the label keeps the hover's white";
    backend().move(900, 690);
    step();
    EXPECT_DOUBLE_EQ(tab(1).alpha(), 0.9) << "the current key stays bright";
    EXPECT_FALSE(tabs().m_bMouseOver);
}

// At a table the list counts only that table's players; enlarged, everyone.
TEST_F(PlayerList, AtATableOnlyItsPlayersAreShown) {
    arrive("a", "Ann", 1200, 0, 1, 4);
    arrive("b", "Bob", 1200, 0, 1, 5);
    arrive("c", "Cat", 1200, 0, 1, 4);
    Program::commonCtrl->myTableIdx = 4;
    players().SetUpdate(true);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Ann", "Cat"}));
    Program::gameCtrl->bUpSized = true;
    players().SetUpdate(true);
    EXPECT_EQ(shownNames().size(), 4u);
}

// Departures and table changes: a removal takes every row of the uid; a table change of a
// user with no row changes nothing; a player listed twice is listed twice.
TEST_F(PlayerList, RowsGoAndChange) {
    players().Add("x", 1, "Twice", 1200, 0, 1);
    players().Add("x", 1, "Twice", 1200, 0, 1);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Me", "Twice", "Twice"}));
    players().Remove("x");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Me"}));
    players().UpdateTable("nobody", 3);
    players().UpdateTable(myUid(), 3);
    EXPECT_EQ(playerRow(myUid()).tableDetailsText->text(), "tbl 4");
    players().UpdateTable(myUid(), -1);
    EXPECT_EQ(playerRow(myUid()).tableDetailsText->text(), "");
}

// Thousands of users: the list fills its slots and refuses the rest with a trace line; the
// users' table keeps what it can; nothing breaks, and the thumb stays within its track.
TEST_F(PlayerList, ARoomFarBiggerThanTheList) {
    roomOf(5000);
    settle();
    EXPECT_EQ(static_cast<int>(players().rows().size()), players().m_max);
    EXPECT_TRUE(traces.contains("not listed"));
    EXPECT_GE(players().m_ScrollImg->y(), 0);
    EXPECT_LE(players().m_ScrollImg->y() + players().m_ScrollImg->height(), players().m_height + 1e-9);
}

// With no row counted the thumb sits at the top of its track, whole.
TEST_F(PlayerList, AnEmptyListKeepsItsThumbAtTheTop) {
    players().RemoveAll();
    settle();
    EXPECT_EQ(players().m_total, 0);
    EXPECT_EQ(players().m_ScrollImg->y(), 0);
    EXPECT_EQ(players().m_ScrollImg->scaleY(), 1);
}

// A picture lands on the row of the user it was loaded for; one arriving after that user's
// slot went to someone else is dropped, and the queue moves on.
TEST_F(PlayerList, APictureLandsOnlyOnItsOwnUsersRow) {
    kit::BitmapData red(40, 40, false, 0xFFFF0000);
    backend().answerHttp("http://pictures.test/ann.png", {200, kit::encodePng(red), 3});
    backend().answerHttp("http://pictures.test/cat.png", {200, kit::encodePng(red), 0});
    arrive("ann", "Ann");
    const int slot = players().GetIdxFromUID("ann");
    players().UpdateImage("ann", "http://pictures.test/ann.png", "http://pictures.test/ann.png");
    settle(2);
    ASSERT_TRUE(players().bBusy);
    receive(proto::mSG_USER_LOGOUT, proto::UserLogout{0, "Ann", "ann"});
    arrive("bob", "Bob");
    ASSERT_EQ(players().GetIdxFromUID("bob"), slot) << "Bob takes Ann's slot";
    CPlayerListObj& bob = playerRow("bob");
    settle(1);  // Bob's row shows, with his avatar
    const auto bobsPicture = bob.m_spr->getChildAt(0);
    settle(8);
    EXPECT_FALSE(players().bBusy);
    EXPECT_EQ(bob.m_spr->getChildAt(0), bobsPicture) << "Ann's picture is not Bob's";
    EXPECT_TRUE(traces.contains("dropped"));

    arrive("cat", "Cat");
    players().UpdateImage("cat", "http://pictures.test/cat.png", "http://pictures.test/cat.png");
    settle(8);
    CPlayerListObj& cat = playerRow("cat");
    ASSERT_EQ(cat.m_spr->numChildren(), 1);
    EXPECT_NEAR(cat.m_spr->height(), cat.bg_spr->height() - 4, 1e-6) << "fitted inside the row's strip";
}

// A click on a row in the lobby names the player the profile panel shows.
TEST_F(PlayerList, AClickOnARowShowsThatPlayer) {
    arrive("a", "Ann");
    settle();
    clickOn(*playerRow("a").bg_spr);
    EXPECT_EQ(Program::commonCtrl->profileData->friendUID, "a");
}

// A room far larger than the list: a group of 3,000 users fills the list's slots and the
// users table's, and holds nothing beyond them.
TEST_F(PlayerList, AHugeRoomFillsTheSlotsAndNoMore) {
    roomOf(3000);
    settle();
    int rows = 0;
    for (const auto& row : players().obj) rows += row != nullptr;
    EXPECT_EQ(rows, players().m_max);
    EXPECT_EQ(players().obj.size(), static_cast<std::size_t>(players().m_max));
    EXPECT_LE(players().rows().size(), static_cast<std::size_t>(players().m_max));
}
