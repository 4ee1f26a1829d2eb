// The aiming's hints whole at every window size: the help texts ("Click again to Set Shot",
// "Right Click to Cancel", "Adjust Shot") follow the ball and the aim point yet stay inside the
// table view whatever side of the table the ball lies on; the racks texts stay inside it too,
// and the close-up's pointing arrow bobs inside the close-up, clear of them.
#include "aim_fixture.h"

#include "kit/HeadlessBackend.h"
#include "kit/TextField.h"
#include "table/CTableCtrl.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace aimtest;

namespace {

class HintsFixture : public AimFixture {
protected:
    // The table view's box on the stage.
    kit::Rectangle viewBox() const {
        const kit::Point at = game().localToGlobal({0, 0});
        return {at.x, at.y, ctx().geometry._tableWidth, ctx().geometry._tableHeight};
    }
    kit::Rectangle onStage(const kit::DisplayObject& o) { return o.getBounds(&stage()); }
    void resizeTo(int w, int h) {
        backend().resizeWindow(w, h);
        step();
        ASSERT_EQ(ctx().geometry._screenWidth, w);
    }
};

class AimingHelpPlace : public HintsFixture {
protected:

    void expectInside(FontEngine& engine, const std::string& text) {
        const kit::TextField* f = engine.field(0);
        ASSERT_NE(f, nullptr) << text << " is shown";
        ASSERT_EQ(f->text(), text);
        const kit::Rectangle b = f->getBounds(&stage());
        const kit::Rectangle t = viewBox();
        EXPECT_GE(b.x, t.x - 0.5) << text << " is cut at the left";
        EXPECT_LE(b.x + b.width, t.x + t.width + 0.5) << text << " is cut at the right";
        EXPECT_GE(b.y, t.y - 0.5) << text << " is cut at the top";
        EXPECT_LE(b.y + b.height, t.y + t.height + 0.5) << text << " is cut at the bottom";
    }
};

TEST_F(AimingHelpPlace, TheHelpTextsStayInsideTheTableView) {
    struct Case {
        const char* name;
        int width, height;
        double ballX, ballY;  // table units
        double dx, dy;        // the pointer from the ball, in pixels
    };
    const Case cases[] = {
        {"at the left cushion", 950, 700, 110, 600, 60, 0},
        {"at the left cushion, large window", 1920, 1080, 110, 600, 60, 0},
        {"in the top left corner", 950, 700, 110, 110, 60, 40},
        {"at the right cushion, aimed past it", 950, 700, 2290, 600, 150, 0},
        {"at the right cushion, aimed past it, large window", 1920, 1080, 2290, 600, 150, 0},
        {"at the bottom cushion, aimed past it", 950, 700, 1200, 1090, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resizeTo(c.width, c.height);
        rightPress();  // the last case's shot cancelled
        tableView().mouseCtrl->ResetClick();
        MouseCtrl::gHelpCount = 2;
        putCueBall(c.ballX, c.ballY);

        const kit::Point b = ballAt(0);
        press(b.x, b.y);
        ASSERT_EQ(cue().select, 1);
        expectInside(*tableView().CueInfoText, "Click again to Set Shot");

        move(b.x + c.dx + 1, b.y + c.dy);
        move(b.x + c.dx, b.y + c.dy);
        press(b.x + c.dx, b.y + c.dy);
        ASSERT_EQ(cue().select, 2);
        expectInside(*tableView().CueInfoText, "Right Click to Cancel");
        expectInside(*tableView().FineTunerInfoText, "Adjust Shot");
        if (c.ballX < 1200) savePicture(std::string("table_help_at_the_left_cushion_") + std::to_string(c.width) + "x" +
                                        std::to_string(c.height) + (c.ballY < 200 ? "_corner" : ""));
    }
}

// A race to 2: the racks texts "win 0 (2)" show at both seats, and a shot set on the table
// brings the close-up's pointing arrow.
class RaceHints : public HintsFixture {
protected:
    RaceHints() { raceTo = 2; }

    std::vector<const kit::TextField*> racksTexts() const {
        const DrawTable& dt = *tableView().drawTable;
        return {dt.racksP1Text->field(0), dt.racksP2Text->field(0)};
    }
};

static bool inside(const kit::Rectangle& a, const kit::Rectangle& box) {
    return a.x >= box.x - 0.5 && a.y >= box.y - 0.5 && a.x + a.width <= box.x + box.width + 0.5 &&
           a.y + a.height <= box.y + box.height + 0.5;
}

static std::string text(const kit::Rectangle& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The racks texts lie whole inside the table view at every size, and the pointing arrow bobs
// whole inside the close-up's picture, clear of them.
TEST_F(RaceHints, TheRacksTextsAndThePointingArrowStayWhole) {
    setShot();
    ASSERT_EQ(cue().select, 2);
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        resizeTo(s.w, s.h);
        const kit::Rectangle view = viewBox();
        for (const kit::TextField* f : racksTexts()) {
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(f->visible() && f->parent()->visible());
            EXPECT_EQ(f->text(), "win 0 (2)");
            EXPECT_TRUE(inside(onStage(*f), view)) << "the racks text " << text(onStage(*f)) << ", the view " << text(view);
        }
        DrawMiniCam& cam = *tableView().drawMiniCam;
        const kit::Rectangle picture = onStage(cam.picture());
        // A whole bob of the arrow: cos runs through a half turn in some 30 frames.
        for (int i = 0; i < 40; ++i) {
            step();
            ASSERT_TRUE(cam.pointingArrow().visible());
            const kit::Rectangle arrow = onStage(cam.pointingArrow());
            ASSERT_TRUE(inside(arrow, picture)) << "frame " << i << ": the arrow " << text(arrow) << ", the picture "
                                                << text(picture);
            for (const kit::TextField* f : racksTexts()) {
                const kit::Rectangle r = onStage(*f);
                ASSERT_FALSE(arrow.x < r.x + r.width && r.x < arrow.x + arrow.width && arrow.y < r.y + r.height &&
                             r.y < arrow.y + arrow.height)
                    << "the arrow " << text(arrow) << " under the racks text " << text(r);
            }
        }
        savePicture("table_race_mid_aim_" + std::to_string(s.w) + "x" + std::to_string(s.h));
    }
}

// A round trip to a large window and back returns the racks texts to their places.
TEST_F(RaceHints, ARoundTripReturnsTheRacksTexts) {
    resizeTo(1280, 720);
    resizeTo(950, 700);
    std::vector<kit::Rectangle> before;
    for (const kit::TextField* f : racksTexts()) before.push_back(onStage(*f));
    resizeTo(1920, 1080);
    resizeTo(950, 700);
    const std::vector<const kit::TextField*> now = racksTexts();
    for (std::size_t i = 0; i < now.size(); ++i) {
        const kit::Rectangle a = before[i], b = onStage(*now[i]);
        EXPECT_NEAR(b.x, a.x, 0.5) << text(a) << " then " << text(b);
        EXPECT_NEAR(b.y, a.y, 0.5) << text(a) << " then " << text(b);
        EXPECT_NEAR(b.height, a.height, 0.5) << text(a) << " then " << text(b);
    }
}

} // namespace

namespace {

// A resize while the shot is set keeps the cue at the cue ball: its pivot lies within the
// swing's reach of the ball's centre at every size (it stayed at its old pixel place, far from
// a ball the larger table had moved).
TEST_F(HintsFixture, TheCueFollowsItsBallThroughAResize) {
    setShot();
    ASSERT_EQ(cue().select, 2);
    for (const kit::Point s : {kit::Point{1920, 1080}, kit::Point{950, 700}, kit::Point{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.x)) + "x" + std::to_string(static_cast<int>(s.y)));
        resizeTo(static_cast<int>(s.x), static_cast<int>(s.y));
        step(3);
        const kit::Point ball = ballAt(0);
        const kit::Sprite& skin = cue().picture();
        const kit::Point pivot = skin.parent()->localToGlobal({skin.x(), skin.y()});
        const double g = ctx().geometry.gameScale;
        // The swing's farthest pull (power 100 %) and the tip's sideways reach, with room.
        const double reach = ((25 + 7) + (25 + 5) + 10) * g * g + 12 * g + 20 * g;
        EXPECT_LT(std::hypot(pivot.x - ball.x, pivot.y - ball.y), reach)
            << "the cue's tip (" << pivot.x << ", " << pivot.y << ") lies away from its ball (" << ball.x << ", "
            << ball.y << ")";
    }
}

} // namespace
