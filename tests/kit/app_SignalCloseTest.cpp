// A signal given to Application::closeOnSignals ends run() as closing the window does: the
// frame it arrived in completes, the stage hears its exit, run() returns 0.
#include "support/app_HeadlessApp.h"

#include <csignal>
#include <string>
#include <vector>

using namespace kit;

namespace {

class SignalClose : public apptest::HeadlessAppTest {
protected:
    void TearDown() override {
        std::signal(SIGUSR1, SIG_DFL);
        apptest::HeadlessAppTest::TearDown();
    }
};

TEST_F(SignalClose, TheFrameTheSignalArrivedInCompletesThenExit) {
    Application::closeOnSignals({SIGUSR1});
    std::vector<std::string> log;
    auto s = Sprite::create();
    int frames = 0;
    s->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (++frames == 2) std::raise(SIGUSR1);
        log.push_back("frame");
    });
    stage().addEventListener(Event::EXIT, [&](Event&) { log.push_back("exit"); });
    EXPECT_EQ(app->run(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "frame", "exit"}));
    EXPECT_EQ(hb->framesPresented(), 2);

    // The request was taken: the next application runs until its own close.
    s.reset();
    makeApp(200, 150);
    auto t = Sprite::create();
    int later = 0;
    t->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (++later == 3) hb->closeWindow();
    });
    EXPECT_EQ(app->run(), 0);
    EXPECT_EQ(later, 4);
}

} // namespace
