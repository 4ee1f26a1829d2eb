#pragma once
// Shared fixture of the tests of the balls' pictures and pointer input: the simulation tests'
// helpers, with the program-wide values back at their start values and the 3D view on. The
// tests' play controllers read the program's configuration, as the table screen's does, so a
// test switches the view as the program would (Program::b3D).
#include "sim/sim_fixture.h"

#include "app/Main.h"
#include "app/Program.h"
#include "view/BallSprite.h"
#include "view/BallView.h"

namespace viewsimtest {

using namespace simtest;

class BallViewTest : public SimTest {
protected:
    BallViewTest() {
        Main::ResetStatics();
        Program::b3D = true;
    }
    ~BallViewTest() override { Main::ResetStatics(); }
};

} // namespace viewsimtest
