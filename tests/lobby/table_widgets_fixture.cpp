/*
 * Plays the user with pointer moves and presses on the backend, and the server with a received
 * message; each pointer helper ends with a step so the client handles the input before the test
 * looks.
 */
#include "table_widgets_fixture.h"

#include "support/ScreenshotDir.h"

#include "table/TableViewCtrl.h"
#include "proto/MessageIds.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"
#include "table/CGameButtons.h"

namespace {
// The target must be on a stage, whose coordinates the bounds use; x 100 and width 40 give 120.
kit::Point centreOf(kit::DisplayObject& target) {
    const kit::Rectangle r = target.getBounds(target.stage());
    return {r.x + r.width / 2, r.y + r.height / 2};
}
} // namespace

void TableWidgetsFixture::atSize(int width, int height) {
    if (width == 950 && height == 700) return;
    backend().resizeWindow(width, height);
    step();
}

void TableWidgetsFixture::clickOn(kit::DisplayObject& target) {
    // A failed assert leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(target.stage()) << "not on the stage: " << target.name();
    const kit::Point p = centreOf(target);
    backend().move(p.x, p.y);
    backend().press();
    backend().release();
    step();
}

void TableWidgetsFixture::hoverOn(kit::DisplayObject& target) {
    ASSERT_TRUE(target.stage()) << "not on the stage: " << target.name();
    const kit::Point p = centreOf(target);
    backend().move(p.x, p.y);
    step();
}

void TableWidgetsFixture::hoverAway() {
    backend().move(2, 2);
    step();
}

void TableWidgetsFixture::picture(const std::string& name) {
    // Runs a frame first, so the picture includes changes made since the last one.
    step();
    EXPECT_TRUE(backend().savePng((screenshotDir() / (name + ".png")).string()));
}

CGameButtons* TableWidgetsFixture::buttons() const { return tableView().gameButtons.get(); }

void TableWidgetsFixture::practiceTable() {
    flowtest::Details d;
    d.seat1 = myUid();
    d.host = myUid();
    d.practice = 1;
    receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
}
