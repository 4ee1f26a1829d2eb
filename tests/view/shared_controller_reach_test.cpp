// What the table view and its aiming reach of the shared controller, its screen display (the
// table view's size, the aim point) and the cloth's tint, through the play state: always the
// controller the table screen's own answers reach, whichever table screens and controllers
// come and go beside it.
#include "dt_fixture.h"

#include "ProgramAreas.h"
#include "table/CScreenDisplay.h"
#include "view/TablePlay.h"

#include <gtest/gtest.h>

namespace {

class SharedControllerReach : public DrawTableFixture {
protected:
    const TablePlay& play() const { return ctx().play; }

    // The play state names that controller's screen display and tint.
    void expectReaches(const CCommonCtrl& c) const {
        EXPECT_EQ(play().screenAim(), static_cast<const ScreenAim*>(c.screenDisplay.get()));
        EXPECT_EQ(play().clothFilter, &c._clothFilter);
        EXPECT_EQ(play().clothColour, &c._clothColorTransform);
    }
};

TEST_F(SharedControllerReach, TableScreensComingAndGoingLeaveTheSharedControllersObjects) {
    const CCommonCtrl& own = *Program::commonCtrl;
    expectReaches(own);
    auto older = std::make_shared<CGameCtrl>(ctx());
    auto newer = std::make_shared<CGameCtrl>(ctx());
    EXPECT_EQ(play().screen, newer.get());
    expectReaches(own);
    older.reset();
    newer.reset();
    EXPECT_EQ(play().screen, nullptr);
    expectReaches(own);
}

TEST_F(SharedControllerReach, AControllerMadeBesideIsReachedUntilItEndsThenTheProgramsOwnAgain) {
    const CCommonCtrl& own = *Program::commonCtrl;
    auto side = std::make_shared<CCommonCtrl>(programAreas());
    expectReaches(*side);
    std::weak_ptr<CCommonCtrl> gone = side;
    side.reset();
    ASSERT_TRUE(gone.expired());
    expectReaches(own);
}

} // namespace
