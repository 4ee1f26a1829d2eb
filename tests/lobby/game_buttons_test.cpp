// The table's game buttons on a logged-in client at a table: which buttons are lit for the
// seats and the search, the hint over a dimmed start, what each press sends, and the fade
// out once the player has pressed start or only watches. Every press goes through the
// pointer.
#include "table_widgets_fixture.h"

#include "app/Program.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "lobby/CGameSerach.h"
#include "proto/MessageIds.h"
#include "proto/TableMessages.h"
#include "app/CCommonCtrl.h"
#include "table/CGameButtons.h"

#include <gtest/gtest.h>

using namespace flowtest;

namespace {

class GameButtons : public TableWidgetsFixture {
protected:
    // The panel faded fully in.
    CGameButtons& shown() {
        for (int i = 0; i < 12 && buttons() && buttons()->alpha() < 1; ++i) frames();
        EXPECT_TRUE(buttons());
        return *buttons();
    }
    static int count(const std::vector<std::int32_t>& ids, std::int32_t id) {
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
};

// Alone at the table: start is dimmed and says why when pointed at or pressed, sending
// nothing; practice and find match are lit. Bob sitting down lights start and dims the others.
TEST_F(GameButtons, TheSeatsDecideWhatIsLit) {
    joinAsSeat(0);
    CGameButtons& b = shown();
    EXPECT_DOUBLE_EQ(b.gameStart_spr->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(b.gamePractice_spr->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(b.gameSearch_spr->alpha(), 1.0);
    EXPECT_TRUE(b.bOn);

    hoverOn(*b.gameStart_spr);
    frames(5);
    EXPECT_TRUE(b.gameStartHelperMsg->visible());
    EXPECT_DOUBLE_EQ(b.gameStartHelperMsg->alpha(), 1.0) << "the hint fades in over five frames";
    EXPECT_EQ(b.gameStartHelperText->text(), "Both players must be seated");
    picture("table_game_buttons_alone_950x700");
    hoverAway();
    frames(5);
    EXPECT_FALSE(b.gameStartHelperMsg->visible());

    sent();
    clickOn(*b.gameStart_spr);
    EXPECT_TRUE(b.bGameStartHelperMsg);
    EXPECT_EQ(count(sentNow(), proto::mSG_PRESSED_START_SEND), 0);

    receive(proto::mSG_TABLE_SIT_RECEIVE, fieldsOf(proto::TableSeat{BOB, TABLE, 1}));
    frames(2);
    EXPECT_DOUBLE_EQ(b.gameStart_spr->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(b.gamePractice_spr->alpha(), 0.5);
    EXPECT_FALSE(b.gamePractice_spr->mouseEnabled());
    EXPECT_DOUBLE_EQ(b.gameSearch_spr->alpha(), 0.5);
}

// Start lit: a press sends the start with the player's seat and table once; the server's
// reply marks the seat and the panel fades out within ten frames and is gone.
TEST_F(GameButtons, StartSendsOnceAndThePanelFadesAway) {
    joinAsSeat(0, 1);
    CGameButtons& b = shown();
    ASSERT_DOUBLE_EQ(b.gameStart_spr->alpha(), 1.0);
    sent();
    clickOn(*b.gameStart_spr);
    EXPECT_EQ(count(sentNow(), proto::mSG_PRESSED_START_SEND), 1);
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 0, 1, 1, 4));
    frames();
    EXPECT_FALSE(buttons() && buttons()->bOn);
    frames(11);
    EXPECT_EQ(buttons(), nullptr) << "faded out and taken away";
    EXPECT_FALSE(tableView().CreatedButtons());
}

// A watcher gets no panel to press: it fades out and goes.
TEST_F(GameButtons, AWatcherHasNone) {
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(CAT, TABLE, 0, CAT));
    joinAsSeat(-1, 1);
    frames(15);
    EXPECT_EQ(buttons(), nullptr);
}

// Practice: seated alone, a press asks for practice only; at a practice table the panel goes.
TEST_F(GameButtons, PracticeAsksForPracticeAlone) {
    joinAsSeat(0);
    CGameButtons& b = shown();
    sent();
    clickOn(*b.gamePractice_spr);
    const std::vector<std::int32_t> ids = sentNow();
    EXPECT_EQ(count(ids, proto::mSG_PRESSED_PRACTICE_SEND), 1);
    EXPECT_EQ(count(ids, proto::mSG_TABLE_SIT_SEND), 0) << "already seated";
    practiceTable();
    frames(15);
    EXPECT_EQ(buttons(), nullptr);
}

// Find match: the first press starts the search and dims the button, so a second quick press
// starts nothing more; the search's cross lights it again.
TEST_F(GameButtons, FindMatchStartsOneSearch) {
    joinAsSeat(0);
    CGameButtons& b = shown();
    clickOn(*b.gameSearch_spr);
    EXPECT_EQ(me().searchGameStatus, 1);
    EXPECT_DOUBLE_EQ(b.gameSearch_spr->alpha(), 0.5);
    CGameSerach& search = *Program::commonCtrl->gameSearch;
    EXPECT_TRUE(search.visible());
    clickOn(*b.gameSearch_spr);
    EXPECT_EQ(me().searchGameStatus, 1);
    // The status the server may send besides 0 and 1 leaves the button as it is.
    me().searchGameStatus = 2;
    b.ShowGameSearch(true);
    EXPECT_DOUBLE_EQ(b.gameSearch_spr->alpha(), 0.5);
    me().searchGameStatus = 1;
    frames(60);
    ASSERT_TRUE(search.cross->visible());
    clickOn(*search.cross);
    EXPECT_EQ(me().searchGameStatus, 0);
    EXPECT_DOUBLE_EQ(b.gameSearch_spr->alpha(), 1.0);
}

// The panel at the large size: centred over the table near its top.
TEST_F(GameButtons, PictureAtTheLargeSize) {
    atSize(1920, 1080);
    joinAsSeat(0);
    CGameButtons& b = shown();
    EXPECT_NEAR(b.x() + b.m_width / 2.0, Program::_tableWidth / 2, 1.0);
    picture("table_game_buttons_alone_1920x1080");
}

} // namespace
