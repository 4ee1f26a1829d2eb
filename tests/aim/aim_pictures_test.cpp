// Pictures of the table mid-aim, for a person to look at: the cue, both sight lines with their
// error cones, the ghost ball, the power bar at 60 %, the close-up with a tip offset and a
// raise, and the fine tuner; then the called-pocket markers of a call-shot table. Written at
// 950x700 and 1920x1080 into build/screenshots, all by pointer input.
#include "aim_fixture.h"

#include "aim/CCallShots.h"
#include "support/ScreenshotDir.h"
#include "view/DrawTable.h"

#include <string>

using namespace aimtest;

namespace {

class AimPictures : public AimFixture {
protected:
    void resizeTo(int w, int h) {
        backend().resizeWindow(w, h);
        step(2);
        tableView().mouseCtrl->ResetClick();
        step();
    }
    // Sets the power with a press low on the bar and a drag to its height, as a player does.
    void dragPower(double percent) {
        kit::Sprite& hit = bar().hitArea();
        const double x = hit.localToGlobal({hit.width() / hit.scaleX() / 2, 0}).x;
        auto yFor = [this](double p) { return bar().StageYForPower(p); };
        backend().move(x, yFor(10));
        backend().press();
        step();
        backend().move(x, yFor(percent));
        step();
        backend().release();
        step();
    }
    // The raise slider dragged to a raise, then the pointer on the close-up at a tip offset.
    void raiseAndTip(double raise, double tipX, double tipY) {
        kit::Sprite& slider = cam().slider();
        const double h = cam().picture().height(), sh = slider.height();
        const kit::Point grip = slider.localToGlobal({slider.width() / 2, sh / 2});
        const double dy = (h - sh - raise * (h - sh)) - slider.y();
        backend().move(grip.x, grip.y);
        backend().press();
        step();
        backend().move(grip.x, grip.y + dy);
        step();
        backend().release();
        step();
        const kit::Point c = camCentre();
        move(c.x + tipX / 0.78 * cam()._width / 2 + 1, c.y - tipY / 0.78 * cam()._height / 2);
        move(c.x + tipX / 0.78 * cam()._width / 2, c.y - tipY / 0.78 * cam()._height / 2);
    }
    void save(const std::string& name) {
        step();
        EXPECT_TRUE(backend().savePng((screenshotDir() / name).string()));
    }
};

TEST_F(AimPictures, MidAimAtBothSizes) {
    for (const auto& [w, h] : {std::pair{950, 700}, {1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        resizeTo(w, h);
        // Aimed at the rack's head ball (the pointer on the shot's side), so the object ball's line and the ghost ball show.
        const kit::Point cueBall = ballAt(0), head = ballAt(1);
        const double dx = head.x - cueBall.x, dy = head.y - cueBall.y, len = std::hypot(dx, dy);
        aim(dx / len * 40, dy / len * 40);
        save("aim_aiming_" + size + ".png");
        const kit::Point b = ballAt(0);
        press(b.x + dx / len * 40, b.y + dy / len * 40);
        ASSERT_EQ(cue().select, 2);
        dragPower(60);
        EXPECT_NEAR(cue().cuePower, 60, 1e-6);
        raiseAndTip(0.4, 0.2, -0.25);
        EXPECT_NEAR(cam().m_cuetip.z, 0.4, 1e-9);
        save("aim_shot_set_" + size + ".png");
    }
}

TEST_F(AimPictures, CalledPocketMarkers) {
    CCallShots& calls = *tableView().drawTable->callShotsCtrl;
    calls.Update(true);
    for (const auto& [w, h] : {std::pair{950, 700}, {1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        resizeTo(w, h);
        setShot(60, 0);
        calls.CallPocket(-1);  // no pocket found: every marker asks
        save("aim_call_pockets_asked_" + size + ".png");
        // The top left pocket: the break's ball-in-hand strip lies over the right-hand ones.
        const kit::Point at = calls.MarkerOnStage(0);
        press(at.x, at.y);
        EXPECT_EQ(calls._pocketIdx, 0);
        save("aim_call_pocket_0_" + size + ".png");
    }
}

} // namespace
