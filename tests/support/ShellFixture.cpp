/*
 * Runs at most one headless client for a test and lets the test drive it. startClient gives the
 * backend to the application and keeps a plain pointer to it, through which the input helpers
 * script the pointer; step then runs the frames that deliver that input. Between calls app_ and
 * backend_ are both set or both null, and stopClient clears them before it resets the program-wide
 * state.
 */
#include "ShellFixture.h"
#include "GuestLogin.h"
#include "ProgramReset.h"
#include "ScreenshotDir.h"

#include "app/ApplicationMain.h"
#include "app/CMouseWheelTrap.h"
#include "app/Program.h"
#include "base/Settings.h"
#include "kit/Assets.h"
#include "kit/CommandLine.h"
#include "kit/NetworkPhase.h"
#include "kit/Scheduler.h"

#include <stdexcept>

void ShellFixture::SetUp() { resetProgramState(); }

// Also fine for a test that started no client: dropping a null app_ does nothing.
void ShellFixture::TearDown() { stopClient(); }

void ShellFixture::resetProgramState() { resetWholeProgram(); }

void ShellFixture::startClient(int width, int height, const std::vector<std::string>& args) {
    // A running client goes first; the first start keeps what the test set after SetUp.
    if (app_) stopClient();
    kit::WindowOptions window = ApplicationMain::windowOptions();
    window.width = width;
    window.height = height;
    auto backend = std::make_unique<kit::HeadlessBackend>();
    // Taken before the move below, which leaves the local pointer null.
    backend_ = backend.get();
    std::string error;
    app_ = ApplicationMain::create(std::move(backend), kit::CommandLine::parse(args, window), &error);
    if (!app_) {
        // A stale pointer would pass the null check in backend(). FAIL leaves only this function,
        // so the test body may go on.
        backend_ = nullptr;
        FAIL() << "the headless client did not start: " << error;
    }
}

void ShellFixture::stopClient() {
    // The program-wide state refers into the display list the application owns: the
    // application goes first, then everything that could still point into it.
    app_.reset();
    backend_ = nullptr;
    resetProgramState();
}

void ShellFixture::step(int frames) {
    if (!app_) {
        ADD_FAILURE() << "step() before startClient()";
        return;
    }
    app_->runFrames(frames);
}

bool ShellFixture::loginAsGuest() {
    if (!app_) {
        ADD_FAILURE() << "loginAsGuest() before startClient()";
        return false;
    }
    if (Main::_started) return true;
    if (!Program::titlePage) {
        ADD_FAILURE() << "no title page to log in from";
        return false;
    }
    return pressGuestLogin(*app_, *backend_);
}

kit::Application& ShellFixture::app() {
    if (!app_) throw std::logic_error("ShellFixture: no client; call startClient() first");
    return *app_;
}

kit::HeadlessBackend& ShellFixture::backend() {
    if (!backend_) throw std::logic_error("ShellFixture: no client; call startClient() first");
    return *backend_;
}

kit::Stage& ShellFixture::stage() { return *app().stage(); }

void ShellFixture::closeByCross(kit::DisplayObject& cross) {
    ASSERT_TRUE(cross.stage()) << "the cross is not on the stage: " << cross.name();
    // Read before the click moves the pointer. A cross at x 900, 20 wide, is clicked at 910.
    const double x = stage().stageMouseX(), y = stage().stageMouseY();
    const kit::Rectangle r = cross.getBounds(&stage());
    backend().clickAt(r.x + r.width / 2, r.y + r.height / 2);
    // Delivers the click before the pointer moves back.
    step();
    backend().move(x, y);
    step();
}

void ShellFixture::savePicture(const std::string& name) {
    const auto path = screenshotDir() / (name + ".png");
    EXPECT_TRUE(backend().savePng(path.string())) << path;
}
