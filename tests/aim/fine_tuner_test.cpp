// The aim fine tuner: the turn from the knob's place, the knob dragged by the pointer turning
// the set aim without changing the power, a press before the shot is set as a table click,
// the fade in and out and its removal, and its pictures.
#include "aim_widget_fixture.h"

#include "aim/CPowerBar.h"
#include "aim/DrawAimFineTuner.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FineTunerRules, TurnGrowsFromNothingAtTheMiddleToTheEnds) {
    struct Case {
        double offset, track, knob, degrees;
    };
    for (const Case& c : {Case{0, 140, 40, 0}, Case{-49, 140, 40, -0.926}, Case{49, 140, 40, 0.926},
                          Case{10, 140, 40, 0.0224}, Case{-10, 140, 40, -0.0224},
                          Case{-59, 168, 48, -1.345}, Case{59, 168, 48, 1.345},  // gameScale 1.2
                          Case{5, 80, 40, 0}}) {                                  // no travel: no turn
        SCOPED_TRACE("offset " + std::to_string(c.offset) + " on " + std::to_string(c.track));
        EXPECT_NEAR(DrawAimFineTuner::TurnDegrees(c.offset, c.track, c.knob), c.degrees, 5e-4);
    }
}

TEST(FineTunerRules, TurnKeepsTheDistanceAndGoesAgainstTheClockForPositiveDegrees) {
    double x = 0, y = 0;
    DrawAimFineTuner::Turn(100, 100, 300, 100, 0, x, y);
    EXPECT_DOUBLE_EQ(x, 300);
    EXPECT_DOUBLE_EQ(y, 100);
    DrawAimFineTuner::Turn(100, 100, 300, 100, 90, x, y);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, -100, 1e-9) << "screen y grows downward: a positive turn goes up";
    DrawAimFineTuner::Turn(10, 20, 57, -3, 0.926, x, y);
    EXPECT_NEAR(std::hypot(x - 10, y - 20), std::hypot(47.0, 23.0), 1e-9);
}

class FineTunerTest : public AimWidgetFixture {
protected:
    DrawAimFineTuner& tuner() { return *view->drawAimFineTuner; }
    kit::Point knobCentre() {
        kit::Sprite& k = tuner().knob();
        return k.localToGlobal({k.width() / k.scaleX() / 2, k.height() / k.scaleY() / 2});
    }
    kit::Point trackPoint(double fx, double fy) {
        kit::Sprite& t = tuner().track();
        return t.localToGlobal({t.width() * fx, t.height() * fy});
    }
    // The shot set and the tuner shown, as the second click of the pointer control leaves it.
    void setShotWithTuner(double degrees = 0, double units = 2000) {
        setShot(degrees, units);
        view->ShowFineTuner(true);
        ASSERT_TRUE(view->drawAimFineTuner);
        step(12);  // faded in
    }
};

TEST_F(FineTunerTest, DraggingTheKnobTurnsTheSetAimAndKeepsThePower) {
    openTable();
    setShotWithTuner(0, 2000);
    const double power = view->powerBar->powerPercent;
    const double trackH = tuner().track().height(), knobH = tuner().knob().height();
    const kit::Point grab = knobCentre();
    pressAt(grab);
    EXPECT_TRUE(tuner().bFineTunerOn);

    // To the bottom stop (and beyond: the knob stays in its track).
    moveTo({grab.x + 30, grab.y + trackH});
    EXPECT_NEAR(tuner().knob().y(), trackH - 1 - knobH, 1e-9);
    EXPECT_NEAR(tuner().knob().x(), (tuner().track().width() - tuner().knob().width()) / 2, 1e-9)
        << "the knob moves only up and down";
    const double bottom = DrawAimFineTuner::TurnDegrees(trackH / 2 - 1 - knobH / 2, trackH, knobH);
    EXPECT_GT(bottom, 0.5);
    EXPECT_NEAR(aimDegrees(), -bottom, 1e-9);
    EXPECT_NEAR(aimDistance(), 2000, 1e-6);
    EXPECT_DOUBLE_EQ(view->powerBar->powerPercent, power) << "the tuner leaves the power";
    EXPECT_NEAR(cue().epos.x, screen()._lMouseX, 1e-9) << "the cue follows the turned aim";

    // To the top stop: the same turn the other way.
    moveTo({grab.x, grab.y - trackH});
    EXPECT_NEAR(tuner().knob().y(), 1, 1e-9);
    EXPECT_NEAR(aimDegrees(), bottom, 1e-9);

    // Back home: the aim is the one set, whatever the road.
    moveTo(grab);
    EXPECT_NEAR(aimDegrees(), 0, 1e-9);
    EXPECT_NEAR(screen()._lMouseX, cue().epos_orig.x, 1e-9);
    EXPECT_NEAR(screen()._lMouseY, cue().epos_orig.y, 1e-9);
}

TEST_F(FineTunerTest, KnobTurnsNothingUnderTheDragControl) {
    openTable();
    setShotWithTuner(30, 1500);
    const CVector before = cue().epos;
    pressAt(knobCentre());
    ASSERT_TRUE(tuner().bFineTunerOn);
    useControls(DisplayOptions::CONTROL_TYPE_MOBILE);
    const double home = tuner().knob().y();
    moveTo({knobCentre().x, knobCentre().y + 40});
    ASSERT_NE(tuner().knob().y(), home) << "the knob follows the pointer";
    EXPECT_EQ(cue().epos.x, before.x) << "but the cue does not turn";
    EXPECT_EQ(cue().epos.y, before.y);
}

TEST_F(FineTunerTest, PressBeforeTheShotIsSetIsATableClick) {
    openTable();
    setShotWithTuner();
    for (int select : {1, 0}) {
        SCOPED_TRACE("phase " + std::to_string(select));
        cue().select = select;
        for (const kit::Point p : {knobCentre(), trackPoint(0.5, 0.05)}) {
            int clicks = 0;
            {
                TraceCapture traces;
                pressAt(p);
                clicks = traces.count("table click at");
            }
            // The stage's routing may take the same press as the aiming's second click too, once
            // the tuner's click has moved the phase on.
            EXPECT_GE(clicks, 1);
            EXPECT_FALSE(tuner().bFineTunerOn) << "no drag outside a set shot";
            release();
            cue().select = select;
        }
    }
}

TEST_F(FineTunerTest, FadesInThenOutASecondAfterThePointerLeavesAndRemovesItself) {
    openTable();
    setShot(0, 2000);
    view->ShowFineTuner(true);
    DrawAimFineTuner* t = view->drawAimFineTuner.get();
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->alpha(), 0);
    step(5);
    EXPECT_NEAR(t->alpha(), 0.5, 1e-9) << "0.1 a frame, before the pointer ever came";
    step(10);
    EXPECT_DOUBLE_EQ(t->alpha(), 1);

    moveTo(trackPoint(0.5, 0.9));
    EXPECT_TRUE(t->bMouseOver);
    moveTo({trackPoint(0.5, 0.5).x + 200, trackPoint(0.5, 0.5).y});
    EXPECT_FALSE(t->bMouseOver);
    step(59);
    EXPECT_DOUBLE_EQ(t->alpha(), 1) << "a second's grace";
    step(10);
    EXPECT_LT(t->alpha(), 1);
    EXPECT_GT(t->alpha(), 0);
    // The pointer back over it brings it back.
    moveTo(trackPoint(0.5, 0.5));
    step(5);
    EXPECT_DOUBLE_EQ(t->alpha(), 1);
    moveTo({trackPoint(0.5, 0.5).x + 200, trackPoint(0.5, 0.5).y});
    step(60 + 25);
    EXPECT_FALSE(view->drawAimFineTuner) << "faded out and gone";
}

TEST_F(FineTunerTest, HeldKnobKeepsItUntilReleased) {
    openTable();
    setShotWithTuner();
    const kit::Point grab = knobCentre();
    pressAt(grab);
    moveTo({grab.x + 300, grab.y + 10});  // far off the tuner, the button still held
    EXPECT_FALSE(tuner().bMouseOver);
    step(120);
    ASSERT_TRUE(view->drawAimFineTuner);
    EXPECT_DOUBLE_EQ(tuner().alpha(), 1);
    release();  // the shared controller's release ends the knob's drag
    EXPECT_FALSE(tuner().bFineTunerOn);
    step(100);
    EXPECT_FALSE(view->drawAimFineTuner);
}

TEST_F(FineTunerTest, ResetRecentresTheKnob) {
    openTable();
    setShotWithTuner();
    const double home = tuner().knob().y();
    pressAt(knobCentre());
    moveTo({knobCentre().x, knobCentre().y + 25});
    ASSERT_NE(tuner().knob().y(), home);
    release();
    view->ResetFineTuner();
    EXPECT_DOUBLE_EQ(tuner().knob().y(), home);
    EXPECT_NEAR(home + tuner().knob().height() / 2, tuner().track().height() / 2, 1e-9);
}

// The aiming widgets ask the table view that holds them through the hooks of their AimWidgets.
TEST_F(FineTunerTest, TheAimingsQuestionsReachTheTableViewThatHoldsIt) {
    openTable();
    setShot(0, 2000);
    AimWidgets& aiming = *view;
    aiming.fineTunerWanted(true);
    ASSERT_TRUE(view->drawAimFineTuner);
    const DrawAimFineTuner* shown = view->drawAimFineTuner.get();
    aiming.fineTunerWanted(true);
    EXPECT_EQ(view->drawAimFineTuner.get(), shown) << "made once";
    aiming.fineTunerWanted(false);
    EXPECT_FALSE(view->drawAimFineTuner);

    view->ShowGhostBall(40, 40);
    ASSERT_TRUE(view->ghostBall_spr->visible());
    aiming.ghostBallOff();
    EXPECT_FALSE(view->ghostBall_spr->visible());

    for (bool made : {true, false}) {
        view->bCreatedButtonsDlg = made;
        EXPECT_EQ(aiming.gameButtonsUp(), made);
    }
}

class FineTunerPictureTest : public FineTunerTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FineTunerPictureTest, KnobPulledDown) {
    const auto [w, h] = GetParam();
    openTable(w, h);
    setShot(190, 1800);
    view->ShowFineTuner(true);
    // Where the second click leaves it: centred on the press point, here beside the cue ball.
    const kit::Point c = cueBallOnStage();
    const double scale = ctx().geometry.gameScale;
    tuner().setX(c.x - ctx().game->x() - 80 * scale);
    tuner().setY(c.y - ctx().game->y() - tuner().height() / 2);
    step(12);
    const kit::Point grab = knobCentre();
    pressAt(grab);
    moveTo({grab.x, grab.y + 30 * scale}, 3);
    EXPECT_GT(std::abs(std::remainder(aimDegrees() + 170, 360)), 0.01) << "the aim turned";
    savePicture("aim_fine_tuner_" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FineTunerPictureTest,
                         ::testing::Values(std::make_pair(950, 700), std::make_pair(1920, 1080)));

} // namespace
