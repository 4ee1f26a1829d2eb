// The strike hint: the marker mirroring the tip offset, the fade in and out, a press striking
// as the close-up does, and its pictures.
#include "support/table_view_contexts.h"
#include "aim_widget_fixture.h"

#include "aim/CStrikeCueBallHelper.h"
#include "aim/DrawMiniCam.h"
#include "proto/MessageIds.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks the strike hint first on its own, for the marker's arithmetic and the fade, then inside
// an opened table view, where pointer presses pass through it to the cue and the protocol. The
// table tests keep one order: openTable, then ShowStrikeCueBallHelper(true), and only then hint().
// Frames advance by Process when the hint stands alone and by step on the table.
TEST(StrikeHintRules, MarkerMirrorsTheTipMagnified) {
    struct Case {
        double offset, closeUp, hint, at;
    };
    // The offset is taken as a share of the close-up, magnified 1.1 times and laid off from the
    // hint's middle: 10 of 200 is 0.05, magnified 0.055, so a hint of 100 puts the marker at 50 +
    // 5.5 = 55.5.
    for (const Case& c : {Case{0, 100, 65, 32.5}, Case{38, 100, 65, 32.5 + 0.418 * 65}, Case{-38, 100, 65, 32.5 - 0.418 * 65},
                          Case{10, 200, 100, 55.5}, Case{5, 0, 65, 32.5}})  // a close-up of no size: the centre
        EXPECT_NEAR(CStrikeCueBallHelper::BeetleAt(c.offset, c.closeUp, c.hint), c.at, 1e-9) << c.offset;
}

TEST(StrikeHintRules, FadesInToItsAlphaAndDecaysWhenHidden) {
    CStrikeCueBallHelper hint(testViewContexts().aim);  // off the stage: no content, the fade alone
    hint.setAlpha(0);
    TraceCapture traces;
    hint.Show(true);
    EXPECT_TRUE(traces.contains("CStrikeCueBall - true"));
    // A frame adds 0.05, so six give 0.3 and the seventh 0.35; the five frames after that must not
    // carry it past alphaOn.
    for (int i = 0; i < 6; ++i) hint.Process();
    EXPECT_NEAR(hint.alpha(), 0.3, 1e-9);
    hint.Process();
    EXPECT_NEAR(hint.alpha(), 0.35, 1e-9) << "seven frames";
    for (int i = 0; i < 5; ++i) hint.Process();
    EXPECT_DOUBLE_EQ(hint.alpha(), CStrikeCueBallHelper::alphaOn);

    hint.Show(false);
    EXPECT_FALSE(hint.visible()) << "hidden at once; the alpha decays unseen";
    // A hidden frame keeps nine tenths of the alpha. A twentieth such step would leave about
    // 0.0426, but the decay ends there at exactly 0 instead of trailing on.
    for (int i = 0; i < 19; ++i) hint.Process();
    EXPECT_NEAR(hint.alpha(), 0.35 * std::pow(0.9, 19), 1e-9);
    EXPECT_NEAR(hint.alpha(), 0.0473, 1e-4);
    hint.Process();
    EXPECT_DOUBLE_EQ(hint.alpha(), 0);
}

class StrikeHintTest : public AimWidgetFixture {
protected:
    // Dereferenced unchecked, so the view must have its helper before the first call.
    CStrikeCueBallHelper& hint() { return *view->strikeCueBallHelper; }
    kit::Point hintCentre() {
        kit::Sprite& p = *hint().picture();
        return p.localToGlobal({p.width() / 2, p.height() / 2});
    }
};

TEST_F(StrikeHintTest, BuiltOnTheStageHiddenAndCentredOverTheTable) {
    openTable();
    view->ShowStrikeCueBallHelper(true);
    CStrikeCueBallHelper& h = hint();
    ASSERT_TRUE(h.picture());
    ASSERT_TRUE(h.marker());
    EXPECT_DOUBLE_EQ(h.alpha(), 0);
    EXPECT_FALSE(h.shown());
    EXPECT_NEAR(h.picture()->width(), 100 * 0.65 * ctx().geometry.gameScale, 1e-9);
    EXPECT_NEAR(h.marker()->x(), h.width() / 2, 1e-9);
    EXPECT_NEAR(h.marker()->y(), h.height() / 2, 1e-9);

    // Only the ratio to the close-up's size counts: 0.38 and -0.2 of 120 become 0.418 and -0.22 of
    // the hint's own size.
    h.UpdateBeetle(0.38 * 120, -0.2 * 120, 120, 120);
    EXPECT_NEAR(h.marker()->x(), h.width() * (0.5 + 0.418), 1e-9);
    EXPECT_NEAR(h.marker()->y(), h.height() * (0.5 - 0.22), 1e-9);
}

TEST_F(StrikeHintTest, PressStrikesAsTheCloseUpDoes) {
    openTable();
    connectProtocol();
    setShot(180, 2000);
    view->ShowStrikeCueBallHelper(true);
    hint().Show(true);
    step(10);
    pressAt(hintCentre());
    release();
    EXPECT_EQ(cue().select, 3) << "the strike has begun";
    const auto ids = sentIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), proto::mSG_GAME_STRIKE_SEND), 1);
}

TEST_F(StrikeHintTest, PressWithNoShotStrikesNothing) {
    openTable();
    connectProtocol();
    // Both fields are forced so that no ball is chosen and the cue is idle; select must still be 0
    // after the press.
    cue().select = 0;
    cue().ball_select = -1;
    view->ShowStrikeCueBallHelper(true);
    step();
    pressAt(hintCentre());
    release();
    EXPECT_EQ(cue().select, 0);
    const auto ids = sentIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), proto::mSG_GAME_STRIKE_SEND), 0);
}

class StrikeHintPictureTest : public StrikeHintTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StrikeHintPictureTest, ShownWithTheTipLowAndRight) {
    const auto [w, h] = GetParam();
    openTable(w, h);
    setShot(180, 2000);
    view->ShowStrikeCueBallHelper(true);
    hint().Show(true);
    // Offsets given as shares of the close-up's width put the marker at the same relative place in
    // both window sizes.
    const double side = view->drawMiniCam->_width;
    hint().UpdateBeetle(0.25 * side, 0.3 * side, side, side);
    step(12);
    EXPECT_DOUBLE_EQ(hint().alpha(), CStrikeCueBallHelper::alphaOn);
    savePicture("aim_strike_hint_" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, StrikeHintPictureTest,
                         ::testing::Values(std::make_pair(950, 700), std::make_pair(1920, 1080)));

} // namespace
