// The mouse-wheel trap without a browser bridge: only its two flags move, the page script is
// "installed" (tried) at most once, and a repeated value asks for nothing.
#include "HeadlessClient.h"

#include "app/CMouseWheelTrap.h"
#include "kit/ExternalInterface.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

namespace {

// The flags are static and would carry over from one test to the next; a trap already marked as
// set would hide whether a call sets it.
class MouseWheelTrap : public ::testing::Test {
protected:
    void SetUp() override { CMouseWheelTrap::ResetStatics(); }
    void TearDown() override { CMouseWheelTrap::ResetStatics(); }
};

TEST_F(MouseWheelTrap, PointerOverTheStageStopsPageScrollingAndLeavingRestoresIt) {
    // The expectations below hold for a build without a browser bridge, so a build that has one
    // stops at compile time instead of failing at run time.
    static_assert(!kit::ExternalInterface::available);
    HeadlessClient client;
    CMouseWheelTrap::setup(client.stage());
    // A frame without any pointer movement shows that setup by itself neither sets the trap nor
    // turns page scrolling off.
    client.frames(1);
    EXPECT_FALSE(CMouseWheelTrap::_mouseWheelTrapped);
    EXPECT_TRUE(CMouseWheelTrap::_browserScrollEnabled);

    client.backend().move(100, 100);
    client.frames(1);
    EXPECT_TRUE(CMouseWheelTrap::_mouseWheelTrapped);
    EXPECT_FALSE(CMouseWheelTrap::_browserScrollEnabled);

    // Further moves inside the stage ask for the value already recorded, so both flags must stay
    // as they are.
    client.backend().move(300, 200);
    client.backend().move(310, 220);
    client.frames(1);
    EXPECT_TRUE(CMouseWheelTrap::_mouseWheelTrapped);
    EXPECT_FALSE(CMouseWheelTrap::_browserScrollEnabled);

    client.backend().leaveWindow();
    client.frames(1);
    EXPECT_TRUE(CMouseWheelTrap::_browserScrollEnabled);
    // Leaving gives scrolling back but does not clear this flag, which records that the
    // installation was tried, not where the pointer is.
    EXPECT_TRUE(CMouseWheelTrap::_mouseWheelTrapped);

    client.backend().move(50, 60);
    client.frames(1);
    EXPECT_FALSE(CMouseWheelTrap::_browserScrollEnabled);
}

TEST_F(MouseWheelTrap, ASecondSetupOnTheSameStageAddsNoListeners) {
    HeadlessClient client;
    // Counted before setup, since the stage may already have listeners of its own. Two setups must
    // then add one, not two.
    const auto moves = client.stage().listenerCount(kit::MouseEvent::MOUSE_MOVE);
    CMouseWheelTrap::setup(client.stage());
    CMouseWheelTrap::setup(client.stage());
    EXPECT_EQ(client.stage().listenerCount(kit::MouseEvent::MOUSE_MOVE), moves + 1);
    EXPECT_EQ(client.stage().listenerCount(kit::Event::MOUSE_LEAVE), 1u);
}

TEST_F(MouseWheelTrap, TheTrapIsSetUpOnceByWhicheverCallComesFirst) {
    CMouseWheelTrap::createMouseWheelTrap();
    EXPECT_TRUE(CMouseWheelTrap::_mouseWheelTrapped);
    EXPECT_TRUE(CMouseWheelTrap::_browserScrollEnabled);
    // Clears the trap flag so that the second route, through allowBrowserScroll, also starts
    // without a trap.
    CMouseWheelTrap::ResetStatics();

    // The value already recorded changes nothing but the trap.
    CMouseWheelTrap::allowBrowserScroll(true);
    EXPECT_TRUE(CMouseWheelTrap::_mouseWheelTrapped);
    EXPECT_TRUE(CMouseWheelTrap::_browserScrollEnabled);
    CMouseWheelTrap::allowBrowserScroll(false);
    CMouseWheelTrap::allowBrowserScroll(false);
    EXPECT_FALSE(CMouseWheelTrap::_browserScrollEnabled);
}

TEST_F(MouseWheelTrap, NoStageNoListeners) {
    // Without setup nothing listens: moves over a client leave the flags alone.
    HeadlessClient client;
    client.backend().move(10, 10);
    client.backend().leaveWindow();
    client.frames(2);
    EXPECT_FALSE(CMouseWheelTrap::_mouseWheelTrapped);
    EXPECT_TRUE(CMouseWheelTrap::_browserScrollEnabled);
    EXPECT_EQ(CMouseWheelTrap::JS_METHOD, "allowBrowserScroll");
    // The method name and the script are separate constants; renaming one without the other would
    // leave the page without the function being called.
    EXPECT_NE(CMouseWheelTrap::JAVASCRIPT.find(CMouseWheelTrap::JS_METHOD), std::string::npos);
}

} // namespace
