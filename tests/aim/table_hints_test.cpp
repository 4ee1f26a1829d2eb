// The aiming's help texts near the cushions and at both window sizes: "Click again to Set
// Shot", "Right Click to Cancel" and "Adjust Shot" follow the ball and the aim point, yet each
// stays whole inside the table view, whatever side of the table the ball lies on.
#include "aim_fixture.h"

#include "kit/HeadlessBackend.h"
#include "kit/TextField.h"
#include "game/CTableCtrl.h"

#include <gtest/gtest.h>

#include <string>

using namespace aimtest;

namespace {

class AimingHelpPlace : public AimFixture {
protected:
    // The table view's box on the stage.
    kit::Rectangle viewBox() const {
        const kit::Point at = game().localToGlobal({0, 0});
        return {at.x, at.y, Main::_tableWidth, Main::_tableHeight};
    }

    // The server's rest state with the cue ball at (x, y) table units, the local player to play.
    void putCueBall(double x, double y) {
        console().ball(0)->m_P.x = x;
        console().ball(0)->m_P.y = y;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 0, 1, Main::tableCtrl->GetSimEndIdx(TABLE)));
        step(2);
    }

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
        backend().resizeWindow(c.width, c.height);
        step();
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
    }
}

} // namespace
