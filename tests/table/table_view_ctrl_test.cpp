// The table screen's play controller and its table view: the configuration the simulation
// reads is the program's own, live; the view is the one the simulation draws through.
#include "support/flow_fixture.h"

#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "table/TableContext.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "sim/Console.h"
#include "ui/CButton.h"
#include "view/TablePlay.h"

using namespace flowtest;

namespace {

class TableViewCtrlTest : public FlowFixture {};

} // namespace

TEST_F(TableViewCtrlTest, ThePlayControllerReadsWhatTheProgramChangesAtOnce) {
    Console& c = console();
    EXPECT_EQ(c.ballView(), &tableView());
    EXPECT_EQ(tableView().console(), &c);

    // The 3D switch: whichever part of the program turns it (the 3D view's context, a lost
    // context, a reset), the simulation sees it without being told again.
    TableContext& program = ctx();
    for (bool on : {true, false, true}) {
        program.sim.view3D = on;
        EXPECT_EQ(c.config().view3D, on);
    }
    program.sim.graphicsTextures = true;
    EXPECT_TRUE(c.config().graphicsTextures);

    // A new window size: the aim points and the prediction's drawing convert at the new scale.
    program.geometry.InitScreenSize(760 * 1.37, 650 * 1.37, 760 * 1.37, 414 * 1.37, false, 1.37, 1.37, 1.37);
    EXPECT_DOUBLE_EQ(c.S2Vx(700 * 1.37), 2400);
    EXPECT_DOUBLE_EQ(c.V2Sy(1200), 350 * 1.37);
    EXPECT_EQ(c.config().space.ScreenToVPTableHeight, program.geometry.ScreenToVPTableHeight);
}

TEST_F(TableViewCtrlTest, AGonePlayControllerLeavesItsViewWithNothingToReach) {
    game().console.reset();
    EXPECT_EQ(tableView().console(), nullptr);
    // Whatever still asks the view for the balls' pictures finds none.
    tableView().ReSize();
    tableView().MouseUp();
    tableView().ProcessBallsTriggered();
}

TEST_F(TableViewCtrlTest, AGoneViewLeavesItsPlayControllerDrawingNothing) {
    // A play controller that outlives its view (a test's, or one a caller still holds) must
    // not reach the freed view when it racks, steps or goes away with its balls.
    const std::shared_ptr<Console> kept = game().console;
    game().console.reset();
    game().tableView.reset();
    EXPECT_EQ(kept->ballView(), nullptr);
    kept->ProcessEnterFrame();
}

// What the table view and the aiming read of the table screen (its play controller, view,
// place and Stand button) is the newest screen's, and nothing once that screen or one of its
// objects is gone: a widget must never reach a freed play controller.
TEST_F(TableViewCtrlTest, TheViewReadsTheNewestTableScreenAndNothingOnceItIsGone) {
    const TablePlay& play = ctx().play;
    EXPECT_EQ(play.console(), &console());
    EXPECT_EQ(play.view(), static_cast<BallView*>(&tableView()));
    EXPECT_EQ(play.stand(), game().standButton.get());
    game().setX(12);
    EXPECT_EQ(play.gameX(), 12);

    auto older = std::make_shared<CGameCtrl>(ctx());
    auto newer = std::make_shared<CGameCtrl>(ctx());
    EXPECT_EQ(play.screen, newer.get());
    EXPECT_EQ(play.console(), newer->console.get());
    older.reset();
    EXPECT_EQ(play.screen, newer.get()) << "an older screen's end leaves the newer one's state";
    EXPECT_EQ(play.console(), newer->console.get());

    newer->console.reset();
    EXPECT_EQ(play.console(), nullptr);
    newer.reset();
    EXPECT_EQ(play.screen, nullptr);
    EXPECT_EQ(play.view(), nullptr);
    EXPECT_EQ(play.stand(), nullptr);
    EXPECT_EQ(play.gameX(), 0);
}
