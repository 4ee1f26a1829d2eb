#pragma once
// ShellFixture: a whole client on the headless backend, for tests of anything the start-up,
// the frame loop or the screens touch.
//
// The client is built exactly as the program builds it (ApplicationMain::create) on a
// HeadlessBackend, whose manual clock makes every run the same; the test steps its frames and
// scripts its input through backend(). Every test starts from, and leaves behind, a fresh
// program: the program's state (Program), the kit's scheduler (clock, timers, random, enterFrame), network
// phase and asset library, and the settings' test overrides are all reset.
//
//     class LobbyTest : public ShellFixture {};
//     TEST_F(LobbyTest, ...) {
//         startClient(950, 700);
//         ASSERT_TRUE(loginAsGuest());
//         backend().clickAt(100, 200);
//         step();
//     }
//
// Settings overrides belong after ShellFixture::SetUp (that is, in the test body or after
// the base call in a derived SetUp) and before startClient.
#include "kit/Application.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and starts the client on a width×height stage. `args` are command-line
    // arguments as the client takes them (name=value start-up parameters, --window-…
    // attributes, which may override the size). A client that cannot start fails the test.
    void startClient(int width = 950, int height = 700, const std::vector<std::string>& args = {});
    // Runs `frames` whole frames (input, network, timers, enterFrame, render, present).
    void step(int frames = 1);
    // The guest login as a player takes it, and as `baize-drive --guest` does: a click on the
    // title page's guest button, run in one frame; if the button took no click (no picture,
    // covered), its press is dispatched on it directly. True once Main has started.
    bool loginAsGuest();
    // Drops the client and resets the program (TearDown does it too).
    void stopClient();

    // Pointer input as a player gives it, each followed by the frames that deliver it.
    void moveTo(kit::Point p, int frames = 1) {
        backend().move(p.x, p.y);
        step(frames);
    }
    void pressAt(kit::Point p) {
        backend().move(p.x, p.y);
        backend().press();
        step();
    }
    void release() {
        backend().release();
        step();
    }
    // A pop-up closed as a player closes it: a click at the centre of its cross through the
    // backend, then the pointer back where it was, so nothing the pop-up covered is left under
    // it. The caller checks that the pop-up went: a covered cross takes no click.
    void closeByCross(kit::DisplayObject& cross);
    // The frame as shown, into the screenshot folder as NAME.png.
    void savePicture(const std::string& name);

    bool running() const { return app_ != nullptr; }
    kit::Application& app();
    kit::HeadlessBackend& backend();
    kit::Stage& stage();

public:
    // Back to a fresh program without a client: the program's state (Program), the kit's scheduler, network
    // phase and assets, and the settings' test overrides.
    static void resetProgramState();

private:
    std::unique_ptr<kit::Application> app_;
    kit::HeadlessBackend* backend_ = nullptr;
};
