// The table screen's play controller and its table view: the configuration the simulation
// reads is the program's own, live; the view is the one the simulation draws through.
#include "support/flow_fixture.h"

#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "table/TableContext.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "sim/Console.h"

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
