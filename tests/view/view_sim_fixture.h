#pragma once
// Shared fixture of the tests of the balls' pictures and pointer input: the simulation tests'
// helpers, with the program-wide values back at their start values and the 3D view on. The
// tests' play controllers read the configuration the views are handed, as the table screen's
// does, so a test switches the view as the program would (ctx().sim.view3D).
#include "sim/sim_fixture.h"

#include "support/table_view_contexts.h"

#include "app/Main.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "view/BallSprite.h"
#include "view/BallView.h"
#include "view/ViewContext.h"

namespace viewsimtest {

using namespace simtest;

class BallViewTest : public SimTest {
protected:
    BallViewTest() {
        Main::ResetStatics();
        ctx().sim.view3D = true;
    }
    ~BallViewTest() override { Main::ResetStatics(); }

    // What the views under test are handed: the program's geometry, display options and
    // simulation switches.
    static ViewContext& ctx() { return testViewContexts().view; }
};

// The frame draws one ball, as a step and the table screen after it do: the ball's own share,
// then the view's.
inline void drawBall(BallView& view, Ball& b) {
    if (const auto kind = b.Draw()) view.DrawBall(b, *kind);
}

} // namespace viewsimtest
