// The lobby's table list and its rows: what a row shows for a table's settings, bet and
// seats; presses on its buttons; the scroll bar; and updates that name no row.
#include "lobby_fixture.h"

#include "app/Program.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CJoinTableDlg.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "lobby/tableList/CTableList.h"
#include "lobby/tableList/CTableListObj.h"
#include "app/CCommonCtrl.h"
#include "ui/CButton.h"

#include "kit/Assets.h"
#include "kit/HeadlessBackend.h"
#include "proto/GameMessages.h"

#include <climits>

namespace {

class TableList : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        startLobby();
    }
    CTable& record(int t) { return *Program::tableCtrl->GetTable(t); }
};

} // namespace

// The description of a table, as a refresh of its row writes it: the game's words (each game
// its own, 6-ball and 15-ball included), call shots, a race-to above 1, and the bet in two
// decimals of one 64-bit helper.
TEST_F(TableList, TheDescriptionOfEveryKindOfTable) {
    struct Case {
        int gameType;
        bool callShots;
        int raceTo;
        int bet;
        const char* text;
        const char* picture;
    };
    const Case cases[] = {
        {0, false, 1, 10, "8-Ball Std, Bet: $0.10", "tbl_8ball"},
        {1, true, 3, 50, "9-Ball Std, CallShots, Race To: 3, Bet: $0.50", "tbl_9ball"},
        {2, false, 2, 5, "6-Ball Std, Race To: 2, Bet: $0.05", "tbl_6ball"},
        {3, false, 1, 0, "15-Ball Std, Bet: $0.00", "tbl_15ball"},
        {0, true, 5, 250, "8-Ball Std, CallShots, Race To: 5, Bet: $2.50", "tbl_8ball"},
        {0, false, 1, 1234, "8-Ball Std, Bet: $12.34", "tbl_8ball"},
        {0, false, 1, -5, "8-Ball Std, Bet: $-0.05", "tbl_8ball"},
        {0, false, 1, INT_MAX, "8-Ball Std, Bet: $21474836.47", "tbl_8ball"},
    };
    for (const Case& c : cases) {
        CTable& t = record(3);
        t.gameType = c.gameType;
        t.bCallShots = c.callShots;
        t.raceTo = c.raceTo;
        t.bet = c.bet;
        row(3).RefreshJoinButtons();
        EXPECT_EQ(row(3).tableDetailsText->text(), c.text) << c.text;
        EXPECT_EQ(row(3).img->bitmapData(), kit::Assets::getBitmapData(std::string("img/tablelist/") + c.picture + ".png"))
            << c.text;
    }
}

// The whole-list refresh writes the bet in the short real form, while the player is at a
// table; in the lobby it leaves the rows to their own tables' updates.
TEST_F(TableList, TheRefreshOfEveryTableWritesTheBetShort) {
    record(4).bet = 250;
    tables().UpdateAllTables();
    EXPECT_EQ(row(4).tableDetailsText->text(), "8-Ball Std, Bet: $0.10") << "in the lobby";
    Program::commonCtrl->myTableIdx = 9;
    for (auto [bet, text] : {std::pair{10, "0.1"}, {250, "2.5"}, {100, "1"}, {57, "0.57"}, {0, "0"}}) {
        record(4).bet = bet;
        tables().UpdateAllTables();
        EXPECT_EQ(row(4).tableDetailsText->text(), std::string("8-Ball Std, Bet: $") + text);
    }
}

// A seat shows its player's name, cut after ten characters, or its join button; a practice
// table's free seat shows "*practice". Names are plain text, whatever they hold.
TEST_F(TableList, SeatsShowANameOrAJoinButton) {
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"ten characters", "Abcdefghij", "Abcdefghij"},
        {"eleven characters", "Abcdefghijk", "Abcdefghij.."},
        {"markup", "<b>Bold</b>", "<b>Bold</b.."},
        {"short markup", "<i>x</i>", "<i>x</i>"},
        {"ten characters beyond ASCII", "Ääääääääää", "Ääääääääää"},
        {"bytes that are no UTF-8", std::string("Bad\xff\xfeName"), "Bad\xEF\xBF\xBD\xEF\xBF\xBDName"},
    };
    for (const Case& c : cases) {
        receive(proto::mSG_USER_LOGIN, user("seat-" + std::string(c.what), c.name));
        table(6, 0, false, 1, 10, "seat-" + std::string(c.what));
        settle();
        EXPECT_TRUE(row(6).P1Text->visible()) << c.what;
        EXPECT_FALSE(row(6).joinP1_spr->visible()) << c.what;
        EXPECT_EQ(row(6).P1Text->text(), c.shown) << c.what;
        EXPECT_TRUE(row(6).joinP2_spr->visible()) << c.what;
        EXPECT_FALSE(row(6).P2Text->visible()) << c.what;
    }
    table(7, 0, false, 1, 10, "", "", 1);
    settle();
    EXPECT_EQ(row(7).P1Text->text(), "*practice");
    EXPECT_FALSE(row(7).joinP1_spr->visible());
}

// Just after a login the tables' records know nobody: the details group the server sends
// names who sits where, and each row shows those players with no join button on their seats.
// The seats stay taken when a later update of the table refreshes the row from its record.
TEST_F(TableList, TheDetailsGroupSeatsItsPlayersOnTheRows) {
    roomOf(12);
    auto details = [](int t, const std::string& seat1, const std::string& seat2) {
        proto::TableRecord r;
        r.table = t;
        r.seat1 = seat1;
        r.seat2 = seat2;
        r.host = seat1 != proto::kNobody ? seat1 : seat2;
        r.name1 = r.name2 = proto::kNobody;
        r.bet = 10;
        return r;
    };
    receive(proto::mSG_TABLE_DETAILS_GROUP_RECEIVE,
            proto::TableDetailsGroup{{details(0, "u1", "u2"), details(1, proto::kNobody, "u3"),
                                      details(2, proto::kNobody, proto::kNobody)}});
    settle();
    struct Seat {
        int table, seat;
        const char* shown;  // "" for a free seat
    };
    const Seat seats[] = {{0, 0, "Player1"}, {0, 1, "Player2"}, {1, 0, ""}, {1, 1, "Player3"}, {2, 0, ""}, {2, 1, ""}};
    auto check = [&](const char* when) {
        for (const Seat& s : seats) {
            SCOPED_TRACE(std::string(when) + ": table " + std::to_string(s.table) + " seat " + std::to_string(s.seat));
            CTableListObj& r = row(s.table);
            kit::TextField& name = s.seat == 0 ? *r.P1Text : *r.P2Text;
            kit::Sprite& join = s.seat == 0 ? *r.joinP1_spr : *r.joinP2_spr;
            EXPECT_EQ(join.visible(), *s.shown == 0);
            EXPECT_EQ(name.visible(), *s.shown != 0);
            if (*s.shown) {
                EXPECT_EQ(name.text(), s.shown);
            }
        }
    };
    check("after the group");
    EXPECT_EQ(record(1).seat2P_uid, std::optional<std::string>("u3")) << "the table's record knows the seat too";

    // A bet result refreshes table 0's row from the table's record.
    receive(proto::mSG_GAME_PROPOSEBET_RECEIVE, proto::ProposeBet{0, 0, 50, 1});
    settle();
    check("after a later refresh");
    // A resize either way lays the rows out again with the same seats.
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{950, 700}}) {
        backend().resizeWindow(w, h);
        settle();
        check(w == 950 ? "resized back to 950x700" : "resized to 1920x1080");
    }

    // Where a taken seat's button would be, a press joins nobody; a free seat's button joins.
    backend().move(row(1).joinP2_spr->getBounds(&stage()).x + 5, row(1).joinP2_spr->getBounds(&stage()).y + 5);
    backend().press();
    backend().release();
    EXPECT_TRUE(sentJoins().empty());
    pressOn(*row(1).joinP1_spr);
    EXPECT_EQ(sentJoins(), (std::vector<std::pair<int, int>>{{1, 0}}));
}

// A press on a button sends the join for the row's table: seat 0, seat 1, or -1 to watch
// (also when both seats are taken). A practice seat has no button to press.
TEST_F(TableList, PressesOnTheButtonsSendTheJoin) {
    pressOn(*row(2).joinP1_spr);
    EXPECT_EQ(sentJoins(), (std::vector<std::pair<int, int>>{{2, 0}}));
    pressOn(*row(2).joinP2_spr);
    EXPECT_EQ(sentJoins(), (std::vector<std::pair<int, int>>{{2, 1}}));

    receive(proto::mSG_USER_LOGIN, user("a", "Ann"));
    receive(proto::mSG_USER_LOGIN, user("b", "Bob"));
    table(2, 0, false, 1, 10, "a", "b");
    settle();
    pressOn(*row(2).watch_spr);
    EXPECT_EQ(sentJoins(), (std::vector<std::pair<int, int>>{{2, -1}}));

    table(1, 0, false, 1, 10, "", "", 1);
    settle();
    backend().move(row(1).joinP1_spr->getBounds(&stage()).x + 5, row(1).joinP1_spr->getBounds(&stage()).y + 5);
    backend().press();
    backend().release();
    EXPECT_TRUE(sentJoins().empty()) << "nothing where the practice seat's button was";
}

// A table that asks before the join (race to 3) puts its question over the list, not on the
// table view the lobby does not show: at the list's middle, 100 below its top, wherever the
// window has put the list. No leaves the table alone; only Yes sends the join.
TEST_F(TableList, TheJoinQuestionStandsOverTheListAndOnlyItsYesSendsTheJoin) {
    table(2, 0, false, 3, 10);
    struct Case {
        int w, h;
        bool yes;
    };
    for (const Case c : {Case{950, 700, false}, Case{1920, 1080, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        backend().resizeWindow(c.w, c.h);
        settle();
        pressOn(*row(2).joinP1_spr);
        EXPECT_TRUE(sentJoins().empty()) << "the join waits for the answer";
        const std::shared_ptr<CJoinTableDlg> question = Program::commonCtrl->joinTableDlg;
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->x(), tables().x() + tables().width() * 0.5 - 110);
        EXPECT_EQ(question->y(), tables().y() + 100);
        pressOn(c.yes ? *question->_yes_btn : *question->_no_btn);
        EXPECT_EQ(Program::commonCtrl->joinTableDlg, nullptr);
        using Joins = std::vector<std::pair<int, int>>;
        EXPECT_EQ(sentJoins(), (c.yes ? Joins{{2, 0}} : Joins{}));
    }
}

// A seat naming someone no longer in the room stands that user up: the seat is free on the
// row and in the registry.
TEST_F(TableList, ASeatOfAUserWhoLeftIsFreed) {
    record(8).seat1P_uid = "gone";
    tables().UpdateTableList(8, std::string("gone"), std::nullopt);
    EXPECT_FALSE(record(8).seat1P_uid);
    EXPECT_TRUE(row(8).joinP1_spr->visible());
}

// Updates for tables the list has no row for, or no table at all, change nothing and say so.
TEST_F(TableList, UpdatesOfTablesWithoutARowAreIgnored) {
    std::vector<std::string> before;
    for (int t = 0; t < 40; ++t) before.push_back(row(t).tableDetailsText->text());
    for (int t : {-1, 40, 45, 49, 50, INT_MAX, INT_MIN}) {
        traces.lines.clear();
        tables().UpdateTableList(t, std::string("x"), std::string("y"));
        if (t < 0 || t >= 50) {
            EXPECT_TRUE(traces.contains("out of range")) << t;
        }
    }
    table(45, 1, true, 3, 500, "", "");
    settle();
    for (int t = 0; t < 40; ++t) EXPECT_EQ(row(t).tableDetailsText->text(), before[t]) << t;
}

// At 950 × 700 the list is 475 wide and 328 high: eight rows of 41 pixels, as at any size;
// dragging the thumb to the bottom of its track shows the last eight rows.
TEST_F(TableList, TheThumbScrollsTheRows) {
    CTableList& list = tables();
    EXPECT_EQ(list.m_width, 475);
    EXPECT_EQ(list.m_height, 328);
    EXPECT_EQ(list.objHeight, 41);
    EXPECT_EQ(list.m_viewNum, 8);
    EXPECT_EQ(list.m_scrollBarWidth, 37);
    EXPECT_EQ(row(0).m_objWidth, 436);
    EXPECT_EQ(row(0).m_objHeight, 39);
    EXPECT_NEAR(list.m_ScrollImg->height(), 0.3 * 328, 1e-9) << "8/40 raised to 0.3";
    EXPECT_EQ(row(0).y(), 2);
    EXPECT_EQ(row(1).y(), 43);

    const kit::Rectangle thumb = list.m_ScrollImg->getBounds(&stage());
    backend().move(thumb.x + thumb.width / 2, thumb.y + 5);
    backend().press();
    step();
    backend().move(thumb.x + thumb.width / 2, thumb.y + 5 + 400);  // past the end: the bounds hold it
    step(2);
    backend().release();
    step(2);
    EXPECT_FALSE(list.m_bMouseDownBar);
    EXPECT_TRUE(row(39).visible());
    EXPECT_EQ(row(32).y(), 2) << "the first row shown, at the top";
    EXPECT_EQ(row(39).y(), 2 + 7 * 41);
    EXPECT_FALSE(row(31).visible());

    // A press in the column below the thumb does not page.
    const double before = list.m_ScrollImg->y();
    backend().move(thumb.x + thumb.width / 2, list.localToGlobal({0, 5}).y);
    backend().press();
    backend().release();
    step(2);
    EXPECT_EQ(list.m_ScrollImg->y(), before);
}

// The connection's reset empties every row, the seats' names with it: neither the lobby laid
// out anew nor the whole-list refresh that a press on the list makes while the player is away at
// a table brings back the players the row had; the server's messages refill the rows.
TEST_F(TableList, AResetEmptiesTheRows) {
    receive(proto::mSG_USER_LOGIN, user("a", "Ann"));
    receive(proto::mSG_USER_LOGIN, user("b", "Ben"));
    table(0, 2, true, 3, 300, "a", "b");
    settle();
    ASSERT_EQ(row(0).P1Text->text(), "Ann");
    // As the connection's reset does it: the tables' records, then the list.
    Program::tableCtrl->ResetAll();
    EXPECT_TRUE(tables().ResetAll());
    const auto expectEmpty = [this](const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(row(0).tableDetailsText->text(), "8-Ball Std, Bet: $0.10");
        for (const auto& [text, button] : {std::pair{row(0).P1Text, row(0).joinP1_spr}, std::pair{row(0).P2Text, row(0).joinP2_spr}}) {
            EXPECT_TRUE(button->visible());
            EXPECT_FALSE(text->visible()) << text->text();
        }
    };
    expectEmpty("reset");
    backend().resizeWindow(1920, 1080);
    settle();
    expectEmpty("laid out at 1920x1080");
    Program::local.tableIdx = 5;
    pressOn(tables());
    settle();
    expectEmpty("refreshed by a press while away at a table");
    Program::local.tableIdx = LocalPlayer::kLobby;
    // The server's word on the table fills the row again.
    table(0, 2, true, 3, 300, "b");
    settle();
    EXPECT_EQ(row(0).P1Text->text(), "Ben");
    EXPECT_TRUE(row(0).joinP2_spr->visible());
}

// The watch and join buttons of a row end above the row's bet line, at the window's size and
// at 1920 x 1080, as they lie on the stage.
TEST_F(TableList, TheButtonsOfARowEndAboveItsBetLine) {
    stopClient();
    for (auto [w, h] : {std::pair{950, 700}, std::pair{1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        startLobby(w, h);
        table(0, 1, true, 5, 123456);
        settle();
        const CTableListObj& r = row(0);
        const kit::Rectangle line = r.tableDetailsText->getBounds(&stage());
        for (const auto& [name, button] : {std::pair{"watch", r.watch_spr}, std::pair{"join 1", r.joinP1_spr},
                                           std::pair{"join 2", r.joinP2_spr}}) {
            const kit::Rectangle b = button->getBounds(&stage());
            EXPECT_LE(b.y + b.height, line.y) << name << " at " << size;
            EXPECT_GT(b.height, 0.6 * (line.y - r.getBounds(&stage()).y)) << name << " at " << size << ": still a button";
        }
        stopClient();
    }
}
