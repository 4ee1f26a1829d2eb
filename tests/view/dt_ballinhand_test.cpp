// Ball in hand: the play controller's state, the region picture (narrowed on a break) and
// its fade, the pointer and hand over the cue ball; and the layer's three buttons.
#include "app/Areas.h"
#include "ProgramAreas.h"
#include "dt_fixture.h"

#include "app/Program.h"
#include "table/TableViewCtrl.h"
#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "kit/Stage.h"
#include "sim/Ball.h"
#include "table/CTableSetup.h"

#include <cmath>

namespace {

// Tests arrange state by writing straight into the console, rules, table record and display
// options, then call Process or one method of the layer and read its widgets. Expected places are
// worked out from the cue ball through sx and sy, so they hold whatever scale the view has. The
// members are public because the table-driven cases below reach them through a reference.
class DtBallInHandTest : public DrawTableFixture {
public:
    // The local player in seat 0 of a started game, to shoot, cue ball on the table.
    void myTurn() {
        atTable(0);
        startGame();
        // The turn is kept both in the table's record and in the rules, so both are set to agree.
        // The pointer test flips only the table's copy, and that alone hides the pointer.
        table().bTurn1P = true;
        rules().m_bTurn1P = true;
        // The flag is or-ed in, so the ball's other flags survive.
        cueBall().m_flags |= DrawTable::Flg_BALL_ACTIVE;
        cueBall().m_P.x = 600;
        cueBall().m_P.y = 400;
        // No shot running and nothing aimed yet. Tests that loop call myTurn on each pass and rely
        // on these resets to undo the case before.
        console->SimStage = 0;
        view->cue->select = 0;
    }
    Ball& cueBall() { return *console->ball(0); }
    // Recomputed on each call, so a test that moves the ball or rescales the view gets the new
    // place.
    double sx() { return console->V2Sx(cueBall().m_P.x); }
    double sy() { return console->V2Sy(cueBall().m_P.y); }
};

// -- the ball-in-hand state -------------------------------------------------------------------------

TEST_F(DtBallInHandTest, ToggleGivesAndTakesBallInHandAndSelectsTheBallOnlyWhenDragging) {
    struct Case {
        int control;
        int phase;  // the touch control aims again at once; the pointer control waits for a click
    };
    for (const Case c : {Case{DisplayOptions::CONTROL_TYPE_PC, 0}, Case{DisplayOptions::CONTROL_TYPE_MOBILE, 1}}) {
        SCOPED_TRACE(c.control);
        myTurn();
        ctx().display.g_bContrlType = c.control;
        // Starts from a set shot, a value neither control type expects afterwards, so both 0 and 1
        // prove that the toggle changed it.
        view->cue->select = 2;
        TraceCapture trace;
        dt->ToggleBallInHand(true, false);
        EXPECT_TRUE(console->bBallInHand);
        EXPECT_TRUE(trace.contains("Reset Click"));  // the aiming starts over
        EXPECT_EQ(view->cue->select, c.phase);

        dt->ToggleBallInHand(false, true);
        EXPECT_FALSE(console->bBallInHand);
    }
}

TEST_F(DtBallInHandTest, BallInHandOffEndsPlacingAndTheRegion) {
    myTurn();
    // Each flag is raised first, so each false below is the work of BallInHandOff. The grab is
    // stored twice, on the ball and in the display options, and both must drop together.
    console->bBallInHand = true;
    cueBall().g_CubBallGrab = true;
    ctx().display.g_bCueBallGrab = true;
    dt->bBreakoffregionOn = true;
    dt->BallInHandOff();
    EXPECT_FALSE(console->bBallInHand);
    EXPECT_FALSE(cueBall().g_CubBallGrab);
    EXPECT_FALSE(ctx().display.g_bCueBallGrab);
    EXPECT_FALSE(dt->bBreakoffregionOn);
}

// -- the region -------------------------------------------------------------------------------------

TEST_F(DtBallInHandTest, RegionIsNarrowedToTheBreakStripOnlyOnABreak) {
    atTable(0);
    // The break comes first on purpose: the second pass then shows that the mask is taken off the
    // same bitmap again, not just never set.
    for (bool isBreak : {true, false}) {
        SCOPED_TRACE(isBreak);
        rules().m_bBreak = isBreak;
        dt->ShowBallIHandRegion(true);
        EXPECT_TRUE(dt->bBreakoffregionOn);
        EXPECT_EQ(dt->breakoffregion_bmp->mask(), isBreak ? dt->breakMaskRect : nullptr);
        dt->ShowBallIHandRegion(false);
        EXPECT_FALSE(dt->bBreakoffregionOn);
    }
}

TEST_F(DtBallInHandTest, RegionFadesInTo016AndOutUntilHidden) {
    Program::commonCtrl->myTableIdx = -1;  // the fade runs in the lobby too
    dt->ShowBallIHandRegion(true);
    kit::Bitmap& region = *dt->breakoffregion_bmp;
    // The counts fit a step of 0.02 a tick: seven ticks give 0.14, the eighth reaches 0.16. The
    // comparisons allow 1e-9 because repeated small additions are not exact in floating point.
    ticks(7);
    EXPECT_TRUE(region.visible());
    EXPECT_LT(region.alpha(), 0.15);
    ticks(1);
    EXPECT_NEAR(region.alpha(), 0.16, 1e-9);
    ticks(50);
    EXPECT_NEAR(region.alpha(), 0.16, 1e-9);  // never more

    dt->ShowBallIHandRegion(false);
    // Eight ticks bring the fade back to zero, but the bitmap is hidden only by the ninth, so a
    // change to the order of fading and hiding shows up here.
    ticks(8);
    EXPECT_NEAR(region.alpha(), 0, 1e-9);
    EXPECT_TRUE(region.visible());
    ticks(1);
    EXPECT_FALSE(region.visible());
}

// -- pointer and hand over the cue ball ------------------------------------------------------------

TEST_F(DtBallInHandTest, HandSitsStillWhileGrabbedAndWobblesAboveTheBallOtherwise) {
    myTurn();
    console->bBallInHand = true;
    ctx().display.g_bCueBallGrab = true;
    dt->Process();
    EXPECT_TRUE(dt->imgHandGrab->visible());
    EXPECT_FALSE(dt->imgArrow->visible());
    EXPECT_DOUBLE_EQ(dt->imgHandGrab->x(), sx() - 14);
    EXPECT_DOUBLE_EQ(dt->imgHandGrab->y(), sy() - 18);
    EXPECT_DOUBLE_EQ(dt->imgHandGrab->alpha(), 0.5);

    ctx().display.g_bCueBallGrab = false;
    // The expected values come from the layer's own counter and offset, read after Process has
    // moved them, because the counter's starting value is not fixed.
    for (int i = 0; i < 30; ++i) {
        dt->Process();
        const double off = dt->offset;
        ASSERT_LE(off, 0);
        ASSERT_GE(off, -1);
        EXPECT_DOUBLE_EQ(off, -std::fabs(std::cos(dt->counter)));
        // With offset 0 the hand is at sx, sy - 36; with offset -1 it is at sx + 4, sy - 40, so it
        // swings up and to the right by at most 4 pixels.
        EXPECT_DOUBLE_EQ(dt->imgHandGrab->x(), sx() - 4 * off);
        EXPECT_DOUBLE_EQ(dt->imgHandGrab->y(), sy() - 36 + 4 * off);
        EXPECT_DOUBLE_EQ(dt->imgHandGrab->alpha(), 1);
    }
}

TEST_F(DtBallInHandTest, PointerShowsOnlyWhenTheCueBallMayBeTaken) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the test object as
        // their argument.
        void (*change)(DtBallInHandTest&);
        bool arrow;
    };
    const Case cases[] = {
        {"my turn, nothing aimed", [](DtBallInHandTest&) {}, true},
        {"first click made", [](DtBallInHandTest& t) { t.view->cue->select = 1; }, false},
        {"shot set", [](DtBallInHandTest& t) { t.view->cue->select = 2; }, false},
        {"shot running", [](DtBallInHandTest& t) { t.console->SimStage = 1; }, false},
        {"watching", [](DtBallInHandTest& t) { t.atTable(-1); }, false},
        {"opponent's turn", [](DtBallInHandTest& t) { t.table().bTurn1P = false; }, false},
        {"cue ball off the table",
         [](DtBallInHandTest& t) { t.cueBall().m_flags &= ~DrawTable::Flg_BALL_ACTIVE; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the seat, turn, ball flag, shot stage and aim that the previous case may have
        // changed; a new case that alters anything else must be undone too.
        myTurn();
        c.change(*this);
        // Shown beforehand, so that finding it hidden proves Process hid it.
        dt->imgHandGrab->setVisible(true);
        dt->Process();
        EXPECT_EQ(dt->imgArrow->visible(), c.arrow);
        EXPECT_FALSE(dt->imgHandGrab->visible());
        if (c.arrow) {
            // The arrow swings wider than the hand: from sx + 8, sy - 36 at offset 0 to sx + 14,
            // sy - 42 at offset -1.
            EXPECT_DOUBLE_EQ(dt->imgArrow->x(), sx() + 8 - 6 * dt->offset);
            EXPECT_DOUBLE_EQ(dt->imgArrow->y(), sy() - 36 + 6 * dt->offset);
        }
    }
}

TEST_F(DtBallInHandTest, InTheLobbyPointerAndHandKeepTheirLastState) {
    myTurn();
    dt->Process();
    ASSERT_TRUE(dt->imgArrow->visible());
    // At a table the arrow's x follows the changing offset, so an unchanged x after five ticks
    // shows the placing was skipped.
    const double x = dt->imgArrow->x();
    Program::commonCtrl->myTableIdx = -1;
    ticks(5);
    EXPECT_TRUE(dt->imgArrow->visible());
    EXPECT_DOUBLE_EQ(dt->imgArrow->x(), x);
}

TEST_F(DtBallInHandTest, BoardRefreshCountsDownOnlyWhileTheBallsRest) {
    atTable(0);
    dt->UpdateStatsTimerReset();
    console->bActiveSim = true;
    dt->bProcessArrowExtra = true;
    dt->ticker = 5;
    ticks(3);
    EXPECT_EQ(dt->_updateStatsTimer, 60);
    console->bActiveSim = false;
    // Ten ticks more than the 60 it starts from, so this also checks that the countdown stops at
    // zero and does not go negative.
    ticks(70);
    EXPECT_EQ(dt->_updateStatsTimer, 0);
    dt->UpdateStatsTimerReset();
    EXPECT_EQ(dt->_updateStatsTimer, 60);
}

// -- the three buttons -----------------------------------------------------------------------------

TEST_F(DtBallInHandTest, ExitCrossLeavesAtOnceOrAsksFirst) {
    struct Case {
        const char* name;
        int seat;
        bool started;
        int practice;
        bool leavesAtOnce;
    };
    const Case cases[] = {
        {"watcher of a running game", -1, true, 0, true},
        {"seated before the start", 0, false, 0, true},
        {"seated, game running", 1, true, 0, false},
        {"practising", 0, false, 1, false},
    };
    // Without a link sentIds returns an empty list, and no exit message could be seen.
    connectProtocol();
    kit::MouseEvent click(kit::MouseEvent::CLICK, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        atTable(c.seat);
        // Both seats get the same start state. The practice case leaves both false and still
        // expects the question, so practice alone is enough to hold the player back.
        table().bPressedStart = {c.started, c.started};
        table().practice = c.practice;
        link->written.clear();
        TraceCapture trace;
        dt->cross_spr->dispatchEvent(click);
        // Comparing the whole list demands exactly one frame, so a second message sent along with
        // the exit would fail too.
        const bool exitSent = sentIds() == std::vector<std::int32_t>{proto::mSG_TABLE_EXIT_SEND};
        EXPECT_EQ(exitSent, c.leavesAtOnce);
        EXPECT_EQ(trace.contains("exit-table dialog"), !c.leavesAtOnce);
    }
    // From the lobby the cross does nothing.
    Program::commonCtrl->myTableIdx = -1;
    link->written.clear();
    TraceCapture trace;
    dt->OnCrossClick(click);
    EXPECT_TRUE(sentIds().empty());
    EXPECT_FALSE(trace.contains("exit-table dialog"));
}

TEST_F(DtBallInHandTest, CrossAndCogSwapTheirPicturesUnderThePointer) {
    kit::MouseEvent over(kit::MouseEvent::MOUSE_OVER, true), out(kit::MouseEvent::MOUSE_OUT, true);
    dt->cross_spr->dispatchEvent(over);
    // One child means the pictures were swapped; adding the new one over the old would leave two.
    ASSERT_EQ(dt->cross_spr->numChildren(), 1);
    EXPECT_EQ(dt->cross_spr->getChildAt(0), dt->cross_mo_bmp);
    dt->cross_spr->dispatchEvent(out);
    ASSERT_EQ(dt->cross_spr->numChildren(), 1);
    EXPECT_EQ(dt->cross_spr->getChildAt(0), dt->cross_bmp);

    dt->options_spr->dispatchEvent(over);
    EXPECT_EQ(dt->options_spr->getChildAt(0), dt->options_mo_bmp);
    dt->options_spr->dispatchEvent(out);
    EXPECT_EQ(dt->options_spr->getChildAt(0), dt->options_bmp);
    EXPECT_EQ(dt->options_spr->numChildren(), 1);
}

TEST_F(DtBallInHandTest, CogOpensTheSetupDialogOnlyAtATable) {
    CGameCtrl& game = *ctx().game;
    if (!game.tableSetupDlg) game.CreateSetupDlg();
    ASSERT_NE(game.tableSetupDlg, nullptr);
    kit::MouseEvent click(kit::MouseEvent::CLICK, true);

    // The lobby click has to come first: once the table click has set bAddedSetupDlg, nothing here
    // clears it, and the check for false would fail.
    Program::commonCtrl->myTableIdx = -1;
    dt->options_spr->dispatchEvent(click);
    EXPECT_FALSE(game.bAddedSetupDlg);

    atTable(0);
    dt->options_spr->dispatchEvent(click);
    EXPECT_TRUE(game.bAddedSetupDlg);
}

TEST_F(DtBallInHandTest, ChatBubbleOpensTheInputLineWithFocusAndShowsTheHistory) {
    CCommonCtrl& common = *Program::commonCtrl;
    if (!common.sendEdit) {
        common.sendEdit = std::make_shared<CSendEdit>(programAreas().chat());
        common.addChild(common.sendEdit);
    }
    ASSERT_NE(common.messageCtrl, nullptr);
    stage().addChild(view->drawTable);
    // The line is hidden and the history faded beforehand, so the visible state and full alpha
    // below can only come from the click.
    common.sendEdit->setVisible(false);
    common.messageCtrl->setAlpha(0.2);

    kit::MouseEvent click(kit::MouseEvent::CLICK, true);
    dt->speech_spr->dispatchEvent(click);
    EXPECT_TRUE(common.sendEdit->visible());
    EXPECT_EQ(stage().focus(), common.sendEdit.get());
    EXPECT_EQ(common.messageCtrl->showDelay, 240);
    EXPECT_DOUBLE_EQ(common.messageCtrl->alpha(), 1);
}

} // namespace
