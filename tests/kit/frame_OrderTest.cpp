// The frame loop: the order of one frame's phases, the manual clock, timers, network pollers,
// deferred release and closing.
#include "support/app_HeadlessApp.h"

#include "kit/DrawContext.h"
#include "kit/Scheduler.h"
#include "kit/Timer.h"

#include <stdexcept>

using namespace kit;
using apptest::HeadlessAppTest;

namespace {

// Logs each time the renderer asks it to draw.
class RenderMarker : public DisplayObject {
public:
    explicit RenderMarker(std::vector<std::string>& log) : log_(log) {}
    void drawContent(DrawContext&) override { log_.push_back("render"); }
    // Reports a 1 by 1 box by adding two opposite corners, so the marker has an extent although
    // drawContent paints nothing.
    BoundsBox contentBounds() const override {
        BoundsBox b;
        b.add(0, 0);
        b.add(1, 1);
        return b;
    }

private:
    std::vector<std::string>& log_;
};

// Logs from its destructor, which makes the moment of release visible among the other phases. The
// vector must outlive the object, as only a reference is held.
struct Released {
    explicit Released(std::vector<std::string>& l) : log(l) {}
    ~Released() { log.push_back("released"); }
    std::vector<std::string>& log;
};

class FrameOrder : public HeadlessAppTest {};

TEST_F(FrameOrder, OneFrameRunsInputNetworkTimersEnterFrameReleaseRenderInOrder) {
    std::vector<std::string> log;
    auto b = apptest::box("b", 0, 0, 50, 50);
    root().addChild(b);
    stage().addChild(std::make_shared<RenderMarker>(log));
    // Uses up the frame at time 0 before any listener or timer exists; clearing the log then drops
    // the render entry it caused.
    frame();  // T = 0
    log.clear();

    b->addEventListener(MouseEvent::MOUSE_OVER, [&](Event&) { log.push_back("over"); });
    stage().addEventListener(MouseEvent::MOUSE_MOVE, [&](Event&) { log.push_back("move"); });
    stage().addEventListener(Event::RESIZE, [&](Event&) { log.push_back("resize"); });
    Application::addNetworkPoller([&] { log.push_back("network"); });
    auto t = Timer::create(10, 1);
    t->addEventListener(TimerEvent::TIMER, [&](Event&) { log.push_back("timer"); });
    t->start();  // due at 10, fires in the frame at 16
    auto ticker = Sprite::create();
    // The listener hands over the only reference to the Released object, so its destructor runs
    // when the release phase lets go of it, after the enterFrame entry and before the render.
    ticker->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        log.push_back("enterFrame");
        releaseLater(std::make_shared<Released>(log));
    });
    // The resize is asked for before the move, yet over and move are expected first. The order
    // comes from the input phase, not from the order of these two calls.
    hb->resizeWindow(300, 200);
    hb->move(10, 10);

    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"over", "move", "resize", "network", "timer", "enterFrame",
                                             "released", "render"}));
}

TEST_F(FrameOrder, ScriptedInputWaitsForTheNextInputPhaseInScriptOrder) {
    std::vector<std::string> log;
    stage().addEventListener<KeyboardEvent>(KeyboardEvent::KEY_DOWN, [&](KeyboardEvent& e) { log.push_back("key" + std::to_string(e.keyCode)); });
    stage().addEventListener<MouseEvent>(MouseEvent::MOUSE_MOVE, [&](MouseEvent& e) { log.push_back("move" + std::to_string(int(e.stageX))); });
    hb->keyDown(65);
    hb->move(5, 5);
    hb->keyDown(66);
    // The script calls only queue their events; nothing may reach a listener until a frame runs
    // its input phase.
    EXPECT_TRUE(log.empty());
    frame();
    // The move stays between the two keys, so events are delivered as one sequence and not grouped
    // by kind.
    EXPECT_EQ(log, (std::vector<std::string>{"key65", "move5", "key66"}));
}

TEST_F(FrameOrder, ManualClockStartsFrameNAtFloorOfNTimes1000Over60) {
    std::vector<std::int64_t> seen;
    auto s = Sprite::create();
    s->addEventListener(Event::ENTER_FRAME, [&](Event&) { seen.push_back(getTimer()); });
    frame(61);
    // Guards the indexing below, which reads up to seen[60].
    ASSERT_EQ(seen.size(), 61u);
    // Each start is worked out from the frame number, so the lost fractions do not add up: frame 1
    // is 16.67 cut to 16, and frame 60 is exactly 1000. Adding 16 per frame would reach only 960.
    const std::pair<int, std::int64_t> cases[] = {{0, 0}, {1, 16}, {2, 33}, {3, 50}, {59, 983}, {60, 1000}};
    for (auto [n, ms] : cases) EXPECT_EQ(seen[n], ms) << "frame " << n;

    hb->advanceClock(250);  // a stall: later frames all start later
    frame(2);
    // Frame 61 would start at 1016 (61000 / 60 cut down); the stall is added on top and gives
    // 1266. Frame 62 keeps the same shift, so lost time is not made up.
    EXPECT_EQ(seen[61], 1016 + 250);
    EXPECT_EQ(seen[62], 1033 + 250);
}

// -- timers ---------------------------------------------------------------------------------------

class FrameTimers : public HeadlessAppTest {};

TEST_F(FrameTimers, TimerStartedDuringTheTimerPhaseWaitsForTheNextFrame) {
    std::vector<std::int64_t> firedAt;
    auto second = Timer::create(0, 1);
    second->addEventListener(TimerEvent::TIMER, [&](Event&) { firedAt.push_back(getTimer()); });
    auto first = Timer::create(10, 1);
    // The delay of 0 makes second due at once, still inside the timer phase. If it could fire
    // there, a zero-delay timer that restarted itself might keep the phase from ending.
    first->addEventListener(TimerEvent::TIMER, [&](Event&) { second->start(); });
    first->start();
    frame(2);  // 0, 16: first fires at 16 and starts second, already due
    EXPECT_TRUE(firedAt.empty());
    frame();
    EXPECT_EQ(firedAt, (std::vector<std::int64_t>{33}));
}

TEST_F(FrameTimers, DueTimersFireInDueOrderWithTiesInStartOrder) {
    std::vector<std::string> order;
    auto make = [&](const std::string& name, double delay) {
        auto t = Timer::create(delay, 1);
        t->addEventListener(TimerEvent::TIMER, [&order, name](Event&) { order.push_back(name); });
        t->start();
        return t;
    };
    auto x = make("x30", 30);
    auto y = make("y20", 20);
    auto z = make("z20", 20);
    auto w = make("w25", 25);
    // The frames start at 0, 16 and 33. Nothing is due by 16, so all four timers come due within
    // the last frame and their order has to come from sorting; x30 was started first but fires
    // last.
    frame(3);  // all due by 33
    EXPECT_EQ(order, (std::vector<std::string>{"y20", "z20", "w25", "x30"}));
}

TEST_F(FrameTimers, LateTimerCatchesUpOneTickPerFrame) {
    auto t = Timer::create(50);
    t->start();                 // due at 50, 100, 150 ...
    frame();                    // T = 0
    hb->advanceClock(200);      // the next frames start at 216, 233, 250, 266, 283, 300, 316
    std::vector<int> counts;
    // At 216 the ticks for 50, 100, 150 and 200 are all overdue, but each frame fires one. The
    // frame at 300 fires the tick due at 300 and has caught up; the next is due at 350, so the
    // frame at 316 adds nothing.
    for (int i = 0; i < 7; ++i) {
        frame();
        counts.push_back(t->currentCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 6}));
}

// -- network phase --------------------------------------------------------------------------------

class FrameNetwork : public HeadlessAppTest {};

TEST_F(FrameNetwork, PollersRunInRegistrationOrderAndChangesWaitOrApplySafely) {
    std::vector<std::string> log;
    // Declared ahead of the first poller, which captures it by reference. The real id is assigned
    // further down, before any frame runs that poller.
    NetworkPhase::PollerId c = 0;
    Application::addNetworkPoller([&] {
        log.push_back("a");
        Application::removeNetworkPoller(c);  // removed before its turn: it does not run
        Application::addNetworkPoller([&] { log.push_back("late"); });
    });
    Application::addNetworkPoller([&] { log.push_back("b"); });
    c = Application::addNetworkPoller([&] { log.push_back("c"); });
    Application::addNetworkPoller([&] { log.push_back("d"); });
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));
    log.clear();
    frame();
    // Poller a runs again here and registers another late one, which again waits a frame. That is
    // why only one late entry appears. Its second removal of c finds nothing left to remove.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d", "late"}));
}

TEST_F(FrameNetwork, ThrowingPollerIsTracedAndTheFrameGoesOn) {
    Application::addNetworkPoller([] { throw std::runtime_error("broken socket"); });
    int enterFrames = 0;
    auto s = Sprite::create();
    s->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++enterFrames; });
    // Must exist before the frames run, since the traces to be checked are written during them.
    apptest::TraceCapture traces;
    frame(2);
    EXPECT_TRUE(traces.contains("broken socket"));
    // The poller throws in both frames, and each must still reach its enterFrame phase and be
    // presented.
    EXPECT_EQ(enterFrames, 2);
    EXPECT_EQ(hb->framesPresented(), 2);
}

// -- closing --------------------------------------------------------------------------------------

class FrameClose : public HeadlessAppTest {};

TEST_F(FrameClose, CloseEndsRunAfterTheCurrentFrameThenExit) {
    std::vector<std::string> log;
    auto s = Sprite::create();
    int frames = 0;
    s->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        // Frame 3 is already past its input phase when this runs, so the request waits for frame
        // 4. Comparing with == makes the request once only.
        if (++frames == 3) hb->closeWindow();
        log.push_back("frame");
    });
    stage().addEventListener(Event::EXIT, [&](Event&) { log.push_back("exit"); });
    EXPECT_EQ(app->run(), 0);
    // The close arrives in frame 4's input phase; frame 4 still completes.
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "frame", "frame", "frame", "exit"}));
    EXPECT_EQ(hb->framesPresented(), 4);
}

} // namespace
