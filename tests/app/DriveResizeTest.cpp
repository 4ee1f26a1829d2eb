// A window resize after the guest login lays the screen out for the new size: the stage size
// and the scale factors in Main follow it (in the lobby, where the table layout does not run,
// the factors are the stage-to-base ratios). Before the login the resize reaches the title
// page only.
#include "ShellFixture.h"

#include "table/CScreenDisplay.h"
#include "app/Main.h"
#include "app/Program.h"
#include "app/CCommonCtrl.h"

namespace {

class DriveResizeTest : public ShellFixture {};

TEST_F(DriveResizeTest, GuestLoginThenResizeFollowsEveryNewSize) {
    startClient(950, 700);
    ASSERT_TRUE(loginAsGuest());
    // The start of the game lays the screen out once for the start-up size.
    EXPECT_EQ(Program::stageWidth, 950);
    EXPECT_EQ(Program::stageHeight, 700);
    EXPECT_EQ(Program::gameScaleX, 950.0 / 1024);

    struct Size {
        int w, h;
    };
    // Growing, shrinking, a tall narrow window and back to the start.
    for (const Size s : {Size{1280, 800}, Size{1920, 1080}, Size{640, 480}, Size{600, 1000}, Size{950, 700}}) {
        backend().resizeWindow(s.w, s.h);
        step();
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        EXPECT_EQ(stage().stageWidth(), s.w);
        EXPECT_EQ(stage().stageHeight(), s.h);
        EXPECT_EQ(Program::stageWidth, s.w);
        EXPECT_EQ(Program::stageHeight, s.h);
        EXPECT_EQ(Program::_screenWidth, s.w);
        EXPECT_EQ(Program::_screenHeight, s.h);
        EXPECT_EQ(Program::gameScaleX, s.w / 1024.0);
        EXPECT_EQ(Program::gameScaleY, s.h / 768.0);
        EXPECT_EQ(Program::gameScale, Program::gameScaleX);
        ASSERT_TRUE(Program::commonCtrl && Program::commonCtrl->screenDisplay);
        EXPECT_EQ(Program::commonCtrl->screenDisplay->_screenWidth, s.w);
        EXPECT_EQ(Program::commonCtrl->screenDisplay->_screenHeight, s.h);
    }
}

// The stage's resize event is served only once the game has started; the title page lays
// itself out, but the program's scale factors keep their start-up values.
TEST_F(DriveResizeTest, ResizeBeforeTheLoginLeavesTheScaleFactors) {
    startClient(950, 700);
    step();
    backend().resizeWindow(1280, 800);
    step();
    EXPECT_FALSE(Main::_started);
    EXPECT_EQ(stage().stageWidth(), 1280);
    EXPECT_EQ(Program::stageWidth, 950);
    EXPECT_EQ(Program::gameScaleX, 950.0 / 1024);
    EXPECT_EQ(Program::gameScaleY, 700.0 / 768);

    // The login that follows lays the screen out for the size the window has now.
    ASSERT_TRUE(loginAsGuest());
    EXPECT_EQ(Program::stageWidth, 1280);
    EXPECT_EQ(Program::gameScaleX, 1280.0 / 1024);
    EXPECT_EQ(Program::gameScaleY, 800.0 / 768);
}

// The fixture leaves nothing behind: a second client in the same process starts from the
// start-up values, at its own size.
TEST_F(DriveResizeTest, EachClientStartsFromAFreshProgram) {
    startClient(950, 700);
    ASSERT_TRUE(loginAsGuest());
    stopClient();
    EXPECT_FALSE(Main::_started);
    EXPECT_EQ(Program::commonCtrl, nullptr);
    EXPECT_EQ(Main::instance(), nullptr);

    startClient(800, 600);
    EXPECT_FALSE(Main::_started);
    EXPECT_NE(Program::titlePage, nullptr);
    EXPECT_EQ(Program::stageWidth, 800);
    ASSERT_TRUE(loginAsGuest());
    EXPECT_EQ(Program::gameScaleX, 800.0 / 1024);
}

} // namespace
