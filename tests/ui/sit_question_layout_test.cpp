// The questions of the shared controller at a table, laid out at the window's size: the sit
// question ("Table Bet is ..., Sit at Table?") and the cash shortfall notice a press on a seat
// button opens lie whole on the table view at 950x700 and 1920x1080, off the chat below it,
// with nothing a player reaches drawn over them and no table widget showing through, the
// terms' line above the question rather than under it; a round
// trip of the window's size lays an open question out again and returns it to its place.
#include "support/flow_fixture.h"
#include "support/stage_boxes.h"
#include "support/window_sizes.h"

#include "table/CScreenDisplay.h"
#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/CSendEdit.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"
#include "ui/CButton.h"
#include "app/CCommonCtrl.h"
#include "table/CJoinTableDlg.h"
#include "table/CNoticeDlg.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace sitquestiontest {

using flowtest::FlowFixture;
using flowtest::fieldsOf;
using stageboxes::Box;
using stageboxes::drawnOver;
using stageboxes::onStage;
using stageboxes::same;
using stageboxes::shown;
using windowsizes::AtSize;
using windowsizes::Size;
using windowsizes::SizeName;
using windowsizes::other;
using windowsizes::sizeName;
using windowsizes::tableViewBox;

namespace {

class SitQuestionLayout : public AtSize<FlowFixture> {
protected:
    // Watching a table with a $50 bet whose seat `free` is free, Bob in the other one. (Seat
    // 1's: a watcher's Stand button lies on seat 0's sit button.)
    void watchingABetTable(int free) {
        me().vcash = 100000;
        joinAsSeat(-1, 1 - free);
        receive(proto::mSG_GAME_PROPOSEBET_RECEIVE, fieldsOf(proto::ProposeBet{TABLE, 1 - free, 5000, 1}));
        frames(3);
        ASSERT_EQ(Program::tableCtrl->GetBet(TABLE), 5000);
    }

    void pressSeat(int seat) {
        const DrawTable& dt = *tableView().drawTable;
        const CButton& b = seat == 0 ? *dt.sit1PButton : *dt.sit2PButton;
        ASSERT_TRUE(shown(b)) << "the seat button shows";
        pressCentre(b);
    }

    void pressCentre(const kit::DisplayObject& d) {
        const Box r = onStage(d);
        pressAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        release();
        frames();
    }

    void expectWholeOnTheTable(kit::Sprite& box) {
        const Box b = onStage(box);
        EXPECT_TRUE(b.inside(tableViewBox())) << b << " leaves the table view " << tableViewBox();
        const CCommonCtrl& common = *Program::commonCtrl;
        EXPECT_FALSE(b.overlaps(onStage(*common.chatEdit))) << b << " hangs over the chat";
        EXPECT_FALSE(b.overlaps(onStage(*common.sendEdit))) << b << " hangs over the chat's input line";
        for (const std::string& d : drawnOver(stage(), box, b)) ADD_FAILURE() << d << " is drawn over it at " << b;
        // Opaque: the table shows nowhere through it, even just inside its edge.
        frames();
        const int x = static_cast<int>((b.left + b.right) / 2), y = static_cast<int>(b.bottom) - 3;
        EXPECT_EQ(backend().framePixel(x, y), 0xFF000000u) << "the table shows through at " << x << ", " << y;
    }
};

TEST_P(SitQuestionLayout, TheSitQuestionLiesWholeOnTheTable) {
    watchingABetTable(1);
    pressSeat(1);
    ASSERT_TRUE(Program::commonCtrl->joinTableDlg) << "no sit question";
    savePicture("sit_question_" + sizeName(GetParam()));
    expectWholeOnTheTable(*Program::commonCtrl->joinTableDlg);
    // The terms' line above the question, not under it, and both on the panel.
    const CJoinTableDlg& q = *Program::commonCtrl->joinTableDlg;
    const Box terms = onStage(*q._labelA), question = onStage(*q._labelB), panel = onStage(*q.background_spr);
    EXPECT_LE(terms.bottom, question.top + 0.01) << "the terms " << terms << " run under the question " << question;
    EXPECT_TRUE(terms.inside(panel)) << terms << " off the panel " << panel;
    EXPECT_TRUE(question.inside(panel)) << question << " off the panel " << panel;
    // Its answers are where the pointer finds them.
    pressCentre(*Program::commonCtrl->joinTableDlg->_no_btn);
    EXPECT_FALSE(Program::commonCtrl->joinTableDlg) << "No closed it";
}

TEST_P(SitQuestionLayout, TheCashNoticeBesideTheSeatLiesWholeOnTheTable) {
    watchingABetTable(1);
    me().vcash = 100;
    pressSeat(1);
    ASSERT_TRUE(Program::commonCtrl->noticeDlg) << "no notice";
    savePicture("sit_cash_notice_" + sizeName(GetParam()));
    expectWholeOnTheTable(*Program::commonCtrl->noticeDlg);
}

TEST_P(SitQuestionLayout, ARoundTripReturnsTheSitQuestionToItsPlace) {
    watchingABetTable(1);
    pressSeat(1);
    ASSERT_TRUE(Program::commonCtrl->joinTableDlg);
    const Box before = onStage(*Program::commonCtrl->joinTableDlg);
    const Size away = other(GetParam());
    backend().resizeWindow(away.w, away.h);
    frames(3);
    ASSERT_TRUE(Program::commonCtrl->joinTableDlg);
    const Box there = onStage(*Program::commonCtrl->joinTableDlg);
    EXPECT_NEAR(there.right - there.left, (before.right - before.left) * away.w / GetParam().w, 2)
        << "built at the window's scale";
    expectWholeOnTheTable(*Program::commonCtrl->joinTableDlg);
    // Still the same question: Yes sends the seat request without asking again.
    (void)sent();
    pressCentre(*Program::commonCtrl->joinTableDlg->_yes_btn);
    const auto seats = sentOf<proto::TableSeat>(proto::mSG_TABLE_SIT_SEND);
    ASSERT_EQ(seats.size(), 1u);
    EXPECT_EQ(seats[0].seat, 1);
    EXPECT_EQ(seats[0].table, TABLE);
    pressSeat(1);
    ASSERT_TRUE(Program::commonCtrl->joinTableDlg);
    backend().resizeWindow(GetParam().w, GetParam().h);
    frames(3);
    ASSERT_TRUE(Program::commonCtrl->joinTableDlg);
    const Box back = onStage(*Program::commonCtrl->joinTableDlg);
    EXPECT_TRUE(same(back, before)) << "was " << before << ", is " << back;
}

// A question the rules open at its default place (the push shot after a 9-ball break), through
// a round trip: at the other size it is built at that size's scale, centred on the table view,
// and back it is where it was; its Yes still answers it.
TEST_P(SitQuestionLayout, ARoundTripLaysANoticeOutAgain) {
    joinAsSeat(0, 1);
    // The question is the breaker's, asked on his turn: a 9-ball game he breaks.
    setGameType(1);
    startGame(5);
    Program::commonCtrl->CreateNoticeDlg("Play Push Shot?", CNoticeDlg::TYPE_PUSH_SHOT);
    frames();
    const Box before = onStage(*Program::commonCtrl->noticeDlg);
    const Size away = other(GetParam());
    backend().resizeWindow(away.w, away.h);
    frames(3);
    ASSERT_TRUE(Program::commonCtrl->noticeDlg);
    const Box there = onStage(*Program::commonCtrl->noticeDlg);
    EXPECT_NEAR(there.right - there.left, (before.right - before.left) * away.w / GetParam().w, 2)
        << "built at the window's scale";
    EXPECT_NEAR((there.left + there.right) / 2, (tableViewBox().left + tableViewBox().right) / 2, 1) << "centred";
    expectWholeOnTheTable(*Program::commonCtrl->noticeDlg);
    backend().resizeWindow(GetParam().w, GetParam().h);
    frames(3);
    ASSERT_TRUE(Program::commonCtrl->noticeDlg);
    const Box back = onStage(*Program::commonCtrl->noticeDlg);
    EXPECT_TRUE(same(back, before)) << "was " << before << ", is " << back;
    (void)sent();
    pressCentre(*Program::commonCtrl->noticeDlg->_yes_btn);
    EXPECT_EQ(sentIds(), std::vector<std::int32_t>{proto::mSG_GAME_PUSHSHOT_SEND});
}

INSTANTIATE_TEST_SUITE_P(Sizes, SitQuestionLayout, ::testing::Values(Size{950, 700}, Size{1920, 1080}),
                         SizeName());

} // namespace

} // namespace sitquestiontest
