// The controls tutorial and the hint arrows on a whole client seated at a started game on its
// turn, the test being the server, under the manual clock: the idle waits, what pauses and
// what restarts them, the finger's gesture frame by frame, and the arrows' pointer range.
#include "app/Program.h"
#include "support/table_view_contexts.h"
#include "aim_fixture.h"

#include "comms/Users.h"
#include "money/CShop.h"
#include "aim/CControlsHelper.h"
#include "aim/CHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace aimtest;

class Tutorial : public AimFixture {
protected:
    void SetUp() override {
        AimFixture::SetUp();
        // The game buttons go when the game begins; until the table's game buttons are
        // built the flag stays, so the test takes them down here.
        tableView().bCreatedButtonsDlg = false;
        Program::commonCtrl->DestroyHelpDlg();
        moveTo({940, 690});  // the pointer rests off the table
        helper().ResetHelpDelay();
    }
    CControlsHelper& helper() { return *tableView().controlsHelper; }
    // Frames until the tutorial shows, at most `limit`.
    int framesUntilShown(int limit) {
        for (int n = 1; n <= limit; ++n) {
            step();
            if (helper().visible()) return n;
        }
        return -1;
    }
};

TEST_F(Tutorial, TheWaitGrowsWithStrikesAndIsLongestForAPlayerWithWins) {
    struct Case {
        int strikes, wins, wait;
    };
    for (const Case& c : {Case{0, 0, 120}, Case{1, 0, 300}, Case{2, 0, 900}, Case{7, 1, 900}, Case{0, 2, 1200},
                          Case{1, 5, 1200}}) {
        SCOPED_TRACE("strikes " + std::to_string(c.strikes) + ", wins " + std::to_string(c.wins));
        helper().g_myShotCount = c.strikes;
        me().wins = c.wins;
        helper().ResetHelpDelay();
        EXPECT_FALSE(helper().visible());
        EXPECT_EQ(helper().helpDelay, c.wait);
        // The frame after the last frame of waiting shows it.
        EXPECT_EQ(framesUntilShown(c.wait + 5), c.wait + 1);
    }
}

TEST_F(Tutorial, TheWaitPausesForTheShopAndTheGameButtonsAndResumesWhereItWas) {
    step(50);
    EXPECT_EQ(helper().helpDelay, 70);
    struct Case {
        const char* pause;
        void (*on)(TableViewCtrl&, bool);
    };
    const Case cases[] = {
        {"the shop", [](TableViewCtrl& v, bool on) { v.context().game->shopDlg->Show(on); }},
        {"the game buttons", [](TableViewCtrl& v, bool on) { v.bCreatedButtonsDlg = on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pause);
        c.on(tableView(), true);
        step(200);
        EXPECT_EQ(helper().helpDelay, 70);
        EXPECT_FALSE(helper().visible());
        c.on(tableView(), false);
    }
    EXPECT_EQ(framesUntilShown(100), 71);
}

TEST_F(Tutorial, AnyAimingActivityHidesItAndRestartsTheWait) {
    EXPECT_EQ(framesUntilShown(200), 121);
    cue().select = 1;  // aiming, as a press on the cue ball leaves it
    moveTo(ballAt(0));  // the pointer over the table aims
    EXPECT_FALSE(helper().visible());
    EXPECT_GE(helper().helpDelay, 118);
    moveTo({940, 690});
    // Holding a press on the close-up keeps the wait at its full length.
    pressAt(camCentre());
    step(300);
    EXPECT_FALSE(helper().visible());
    EXPECT_EQ(helper().helpDelay, 120);
    moveTo({940, 690});
    release();
    EXPECT_EQ(framesUntilShown(200), 121 - 1) << "the release frame already counted";
}

TEST_F(Tutorial, UnderThePointerControlItShowsButTheFingerStaysTransparent) {
    ASSERT_EQ(ctx().display.g_bContrlType, DisplayOptions::CONTROL_TYPE_PC);
    step(400);
    EXPECT_TRUE(helper().visible());
    EXPECT_DOUBLE_EQ(helper().fingerSpr->alpha(), 0);
    EXPECT_EQ(helper().fingerMotionStage, 0);
    EXPECT_FALSE(helper().mouseEnabled());
    EXPECT_FALSE(helper().mouseChildren());
}

// Under the touch control, with the player aiming: fade in 21 frames, press 31, hold 31,
// drag 41 (vertical) or 46 (horizontal), fade out 21, pause 11, then the other gesture.
TEST_F(Tutorial, TheFingerGesturesFrameByFrame) {
    useControls(DisplayOptions::CONTROL_TYPE_MOBILE);
    cue().select = 1;  // the aiming state the aiming widgets give a player who is aiming
    helper().ResetHelpDelay();
    step(120);
    ASSERT_FALSE(helper().visible());
    struct Stage {
        int type, stage, frames;
    };
    const Stage stages[] = {{0, 0, 21}, {0, 1, 31}, {0, 2, 31}, {0, 3, 41}, {0, 4, 21}, {0, 5, 11},
                            {1, 0, 21}, {1, 1, 31}, {1, 2, 31}, {1, 3, 46}, {1, 4, 21}, {1, 5, 11}};
    double lastAlpha = 0;
    for (const Stage& s : stages) {
        SCOPED_TRACE("gesture " + std::to_string(s.type) + " stage " + std::to_string(s.stage));
        for (int f = 0; f < s.frames; ++f) {
            ASSERT_EQ(helper().fingerMotionType, s.type) << "frame " << f;
            ASSERT_EQ(helper().fingerMotionStage, s.stage) << "frame " << f;
            step();
            ASSERT_TRUE(helper().visible());
        }
        const double a = helper().fingerSpr->alpha();
        if (s.stage == 0) {
            EXPECT_DOUBLE_EQ(a, 1);
            const Geometry& g = ctx().geometry;
            EXPECT_DOUBLE_EQ(helper().spos_x, s.type == 0 ? 530 * g.gameScaleX : 300 * g.gameScaleX);
            EXPECT_DOUBLE_EQ(helper().spos_y, s.type == 0 ? 320 * g.gameScaleY : 0);
            EXPECT_TRUE(helper().pressringsBmp->visible()) << "the rings come with the press";
        }
        if (s.stage == 1) {
            EXPECT_LT(helper().fingerSpr->scaleX(), ctx().geometry.gameScale) << "pressed down";
            EXPECT_DOUBLE_EQ(helper().pressringsBmp->alpha(), 1);
        }
        if (s.stage == 3 && s.type == 0) {
            EXPECT_LT(helper().f_vy, 0) << "dragged upward";
        }
        if (s.stage == 3 && s.type == 1) {
            EXPECT_GT(helper().f_vx, 0) << "dragged rightward";
        }
        if (s.stage == 4) {
            EXPECT_DOUBLE_EQ(a, 0);
        }
        if (s.stage == 5) {
            EXPECT_DOUBLE_EQ(helper().f_vx, 0);
            EXPECT_DOUBLE_EQ(helper().f_vy, 0);
            EXPECT_FALSE(helper().pressringsBmp->visible());
            EXPECT_DOUBLE_EQ(helper().fingerSpr->scaleX(), ctx().geometry.gameScale);
        }
        lastAlpha = a;
    }
    EXPECT_DOUBLE_EQ(lastAlpha, 0);
    EXPECT_EQ(helper().fingerMotionType, 0) << "vertical again";

    // Out of the aiming state the gesture holds, and the finger drifts at its velocity.
    for (int f = 0; f < 30; ++f) step();  // into the press
    const int stage = helper().fingerMotionStage;
    cue().select = 2;
    step(50);
    EXPECT_EQ(helper().fingerMotionStage, stage);
}

TEST_F(Tutorial, PictureOfTheFingerMidDrag) {
    useControls(DisplayOptions::CONTROL_TYPE_MOBILE);
    cue().select = 1;
    helper().ResetHelpDelay();
    step(120 + 21 + 31 + 31 + 20);
    ASSERT_EQ(helper().fingerMotionStage, 3);
    savePicture("controls_tutorial_950x700");
}

TEST(TutorialLabel, TheLabelSizeFollowsTheGameScaleTruncated) {
    struct Case {
        double scale;
        int size;
    };
    AimContext& aim = testViewContexts().aim;
    const double scale = aim.geometry.gameScale;
    for (const Case& c : {Case{1.5, 21}, Case{0.99, 13}, Case{1, 14}, Case{2.02, 28}}) {
        aim.geometry.gameScale = c.scale;
        CControlsHelper h(aim);
        h.Resize();
        EXPECT_EQ(h.textFormat.size.value_or(0), c.size) << c.scale;
        EXPECT_EQ(h.textField->defaultTextFormat().size.value_or(0), c.size);
    }
    aim.geometry.gameScale = scale;
}

// During the opponent's turn the wait still runs out, but the tutorial is not shown.
class TutorialOpponentsTurn : public FlowFixture {};

TEST_F(TutorialOpponentsTurn, TheWaitRunsButNothingShows) {
    joinAsSeat(0, 1);
    startGame(5, false);
    tableView().bCreatedButtonsDlg = false;
    CControlsHelper& h = *tableView().controlsHelper;
    h.ResetHelpDelay();
    step(300);
    EXPECT_EQ(h.helpDelay, 0);
    EXPECT_FALSE(h.visible());
}

// -- hint arrows --------------------------------------------------------------------------------

class HintArrows : public AimFixture {
protected:
    void SetUp() override {
        AimFixture::SetUp();
        Program::commonCtrl->DestroyHelpDlg();
        arrows = std::make_shared<CHelpers>(tableView().aimContext, tableView().display());
        tableView().display()->addChild(arrows);
        useControls(DisplayOptions::CONTROL_TYPE_MOBILE);
        cue().select = 2;  // a shot is set
        // The owner steps it once a frame.
        token = arrows->addEventListener(kit::Event::ENTER_FRAME, [this](kit::Event&) { arrows->Process(); });
    }
    std::shared_ptr<CHelpers> arrows;
    kit::ListenerToken token;
};

TEST_F(HintArrows, ThePointersXSwitchesThemOnAndOutsideTheyFade) {
    struct Case {
        double x;
        bool on;
    };
    for (const Case& c : {Case{34, false}, Case{34.5, true}, Case{400, true}, Case{710, true}, Case{711, false}}) {
        SCOPED_TRACE(c.x);
        moveTo({c.x, 60}, 3);
        EXPECT_EQ(arrows->bArrowPowerBarOn, c.on);
        EXPECT_EQ(arrows->bArrowFineTunerOn, c.on);
        if (c.on) {
            EXPECT_TRUE(arrows->ArrowPowerBar->visible());
            EXPECT_DOUBLE_EQ(arrows->ArrowPowerBar->alpha(), 1);
            EXPECT_DOUBLE_EQ(arrows->ArrowFineTuner->alpha(), 1);
        }
    }
    moveTo({400, 60});
    moveTo({5, 60});
    for (int k = 1; k <= 10; ++k) {
        EXPECT_NEAR(arrows->ArrowPowerBar->alpha(), 1 - 0.1 * (k - 1), 1e-9);
        step();
    }
    EXPECT_LE(arrows->ArrowFineTuner->alpha(), 1e-9);
    step(3);
    EXPECT_LE(arrows->ArrowFineTuner->alpha(), 0);
}

TEST_F(HintArrows, TheyBounceBesideThePowerBarAndTheFineTuner) {
    moveTo({400, 60});
    double minTunerX = 1e9, maxTunerX = -1e9, minBarX = 1e9, maxBarX = -1e9;
    for (int f = 0; f < 80; ++f) {
        step();
        minTunerX = std::min(minTunerX, arrows->ArrowFineTuner->x());
        maxTunerX = std::max(maxTunerX, arrows->ArrowFineTuner->x());
        minBarX = std::min(minBarX, arrows->ArrowPowerBar->x());
        maxBarX = std::max(maxBarX, arrows->ArrowPowerBar->x());
        EXPECT_NEAR(arrows->ArrowFineTuner->x() - 23, 180 - arrows->ArrowFineTuner->y(), 1e-9);
        EXPECT_NEAR(710 - arrows->ArrowPowerBar->x(), 180 - arrows->ArrowPowerBar->y(), 1e-9);
    }
    EXPECT_NEAR(minTunerX, 23, 0.05);
    EXPECT_NEAR(maxTunerX, 29, 0.05);
    EXPECT_NEAR(minBarX, 704, 0.05);
    EXPECT_NEAR(maxBarX, 710, 0.05);
    savePicture("hint_arrows_950x700");
}

TEST_F(HintArrows, HiddenUnlessTouchControlAndASetShotAwayFromTheCloseUp) {
    struct Case {
        const char* what;
        int control, select;
        bool overCloseUp, shown;
    };
    for (const Case& c : {Case{"set shot", DisplayOptions::CONTROL_TYPE_MOBILE, 2, false, true},
                          Case{"pointer control", DisplayOptions::CONTROL_TYPE_PC, 2, false, false},
                          Case{"aiming", DisplayOptions::CONTROL_TYPE_MOBILE, 1, false, false},
                          Case{"over the close-up", DisplayOptions::CONTROL_TYPE_MOBILE, 2, true, false}}) {
        SCOPED_TRACE(c.what);
        useControls(c.control);
        cue().select = c.select;
        if (c.overCloseUp) {
            ASSERT_GT(camCentre().x, 34.5);
            ASSERT_LT(camCentre().x, 710);
        }
        moveTo(c.overCloseUp ? camCentre() : kit::Point{400, 60}, 2);
        EXPECT_EQ(cam().bMouseOver, c.overCloseUp);
        EXPECT_EQ(arrows->ArrowPowerBar->visible(), c.shown);
        EXPECT_EQ(arrows->ArrowFineTuner->visible(), c.shown);
        EXPECT_TRUE(arrows->bArrowPowerBarOn) << "in range all the same";
    }
    arrows->Resize();
    EXPECT_DOUBLE_EQ(arrows->_arrowPowerBarX, 710);
    EXPECT_DOUBLE_EQ(arrows->ArrowPowerBar->scaleX(), 1);
}

} // namespace
