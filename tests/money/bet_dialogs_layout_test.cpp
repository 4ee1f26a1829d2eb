// The bet dialogs at the window's size: the amount dialog opened by the Bet button with the
// pointer, and the offer dialog opened by the opponent's offer, each lie whole inside the
// window and the table view at 950x700 and 1920x1080, translucent black (the offer at 0.75, the
// amount dialog at 0.85), with nothing a player reaches drawn over them; a round trip of the window's size returns an open amount dialog to its place and
// size, still holding the amount chosen.
#include "support/flow_fixture.h"
#include "support/stage_boxes.h"
#include "support/window_sizes.h"

#include "table/CScreenDisplay.h"
#include "app/Program.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"
#include "money/CBet.h"
#include "money/CBetAward.h"
#include "money/CBetCtrl.h"
#include "money/CBetSetDlg.h"
#include "money/CProposeBetDlg.h"
#include "money/CVCashBox.h"
#include "ui/CButton.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <string>

using namespace flowtest;
using namespace stageboxes;
using namespace windowsizes;

namespace {

class BetDialogsLayout : public AtSize<FlowFixture> {
protected:
    void SetUp() override {
        AtSize<FlowFixture>::SetUp();
        me().level = 3;
        me().vcash = 100000;
        joinAsSeat(0, 1);
        frames(2);
    }

    void click(const kit::DisplayObject& d) {
        const Box b = onStage(d);
        pressAt({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
        release();
        frames();
    }

    // Whole inside the window and the table view, and nothing outside it drawn over it.
    void expectWholeOnTop(kit::Sprite& dlg, const char* what, double alpha) {
        SCOPED_TRACE(what);
        const Box b = onStage(dlg);
        EXPECT_TRUE(b.inside(windowBox(stage()))) << b << " leaves the window";
        EXPECT_TRUE(b.inside(tableViewBox())) << b << " leaves the table view " << tableViewBox();
        for (const std::string& d : drawnOver(stage(), dlg, b)) ADD_FAILURE() << d << " is drawn over it at " << b;
        // Translucent: just inside its left edge, halfway down, the cloth shows dimmed by the
        // panel's black at its alpha.
        const int x = static_cast<int>(b.left) + 3, y = static_cast<int>((b.top + b.bottom) / 2);
        dlg.setVisible(false);
        frames();
        const std::uint32_t under = backend().framePixel(x, y);
        dlg.setVisible(true);
        frames();
        const std::uint32_t seen = backend().framePixel(x, y);
        ASSERT_TRUE(brightEnough(under)) << "too dark below to tell at " << x << ", " << y;
        EXPECT_TRUE(throughBlack(under, seen, alpha))
            << std::hex << seen << " over " << under << " at " << std::dec << x << ", " << y;
    }
};

TEST_P(BetDialogsLayout, TheAmountDialogIsWholeAndOnTop) {
    click(*game().betDlg->_betDisp->_betButton);
    ASSERT_TRUE(game().betDlg->_betSetDlg) << "the Bet button opened no dialog";
    savePicture("bet_amount_" + sizeName(GetParam()));
    expectWholeOnTop(*game().betDlg->_betSetDlg, "the amount dialog", 0.85);
    // The amount lies between its arrows: each arrow's middle on the amount's middle line.
    CVCashBox& box = *game().betDlg->_betSetDlg->betNumBox;
    const Box amount = onStage(*box.numboxText);
    for (const auto* arrow : {box.arrowL.get(), box.arrowR.get()}) {
        const Box a = onStage(*arrow);
        EXPECT_NEAR((a.top + a.bottom) / 2, (amount.top + amount.bottom) / 2, 0.5 + (amount.bottom - amount.top) / 10)
            << "an arrow " << a << " beside the amount " << amount;
    }
}

TEST_P(BetDialogsLayout, TheOfferDialogIsWholeAndOnTop) {
    receive(proto::mSG_GAME_PROPOSEBET_RECEIVE, fieldsOf(proto::ProposeBet{TABLE, 1, 2500, 0}));
    frames();
    ASSERT_TRUE(Program::commonCtrl->proposeBetDlg) << "the offer opened no dialog";
    savePicture("bet_offer_" + sizeName(GetParam()));
    expectWholeOnTop(*Program::commonCtrl->proposeBetDlg, "the offer dialog", 0.75);
}

// Opened at one size, through a resize to the other and back: at the other size it is laid
// out as one opened there, and back it is where and as large as it was, with its amount.
TEST_P(BetDialogsLayout, ARoundTripLaysTheAmountDialogOutAgain) {
    click(*game().betDlg->_betDisp->_betButton);
    ASSERT_TRUE(game().betDlg->_betSetDlg);
    click(*game().betDlg->_betSetDlg->betNumBox->arrowR);
    const std::int32_t amount = game().betDlg->_betSetDlg->betNumBox->value;
    const Box before = onStage(*game().betDlg->_betSetDlg);

    const Size away = other(GetParam());
    backend().resizeWindow(away.w, away.h);
    frames(3);
    ASSERT_TRUE(game().betDlg->_betSetDlg) << "still open";
    const Box there = onStage(*game().betDlg->_betSetDlg);
    EXPECT_NEAR(there.right - there.left, (before.right - before.left) * away.w / GetParam().w, 2)
        << "built at the window's scale";
    expectWholeOnTop(*game().betDlg->_betSetDlg, "the amount dialog after the resize", 0.85);

    backend().resizeWindow(GetParam().w, GetParam().h);
    frames(3);
    ASSERT_TRUE(game().betDlg->_betSetDlg);
    const Box back = onStage(*game().betDlg->_betSetDlg);
    EXPECT_TRUE(same(back, before)) << "was " << before << ", is " << back;
    EXPECT_EQ(game().betDlg->_betSetDlg->betNumBox->value, amount) << "the amount chosen stays";
    // Its OK still proposes that amount.
    (void)sent();
    click(*game().betDlg->_betSetDlg->okBtn);
    EXPECT_FALSE(game().betDlg->_betSetDlg);
    EXPECT_FALSE(sentIds().empty());
}

// The match's end pays the bet: the award flies from the bet tab to the winner's name whole
// inside the window, above the table, the pop-up of the match's end and the chat, all the way.
TEST_P(BetDialogsLayout, TheAwardFliesWholeAndOnTop) {
    receive(proto::mSG_GAME_PROPOSEBET_RECEIVE, fieldsOf(proto::ProposeBet{TABLE, 1, 2500, 1}));
    frames(2);
    startGame();
    GameOver g;
    g.winSeat = 0;
    g.p1 = {myUid(), "Me"};
    g.p2 = {BOB, "Bob"};
    g.p1.level = g.p2.level = 3;
    g.p1.vcash = 102500;
    receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
    frames();
    ASSERT_TRUE(Program::commonCtrl->betAward) << "no award";
    const Box window = windowBox(stage());
    int looked = 0;
    for (int frame = 0; frame < 200 && Program::commonCtrl->betAward && Program::commonCtrl->betAward->_bActive; ++frame) {
        CBetAward& award = *Program::commonCtrl->betAward;
        const Box b = onStage(award);
        if (!b.empty() && shown(award)) {
            ++looked;
            EXPECT_TRUE(b.inside(window)) << "frame " << frame << ": " << b << " leaves the window";
            for (const std::string& d : drawnOver(stage(), award, b))
                ADD_FAILURE() << "frame " << frame << ": " << d << " is drawn over the award at " << b;
        }
        if (frame == 40) savePicture("bet_award_" + sizeName(GetParam()));
        frames();
    }
    EXPECT_GT(looked, 10) << "the award was seen flying";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BetDialogsLayout, ::testing::Values(Size{950, 700}, Size{1920, 1080}),
                         SizeName());

} // namespace
