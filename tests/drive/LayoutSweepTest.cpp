// The layout sweep on walks made up frame by frame: a window whose screens the test lays out
// at the size the sweep last asked for, as the headless backend takes a resize at the next
// frame.
#include "LayoutSweep.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

using layoutcheck::LayoutSweep;
using layoutcheck::Walk;
using layoutcheck::Widget;
using Event = LayoutSweep::Event;

Widget widget(const std::string& key, const std::string& text, kit::Rectangle box, bool moving = false) {
    Widget w;
    w.key = key;
    w.path = key + (text.empty() ? "" : " \"" + text + "\"");
    w.box = box;
    w.ink = box;
    w.text = !text.empty();
    w.pointer = text.empty();
    w.moving = moving;
    w.transient = moving;
    w.fieldWidth = box.width;
    w.fieldHeight = box.height;
    w.order = 0;
    return w;
}

// A screen at a window size: what it shows, placed from that size.
using Screen = std::function<Walk(int width, int height)>;

// The lobby's send button in the bottom right corner and its label above it.
Walk lobby(int width, int height, double carried = 0, const std::string& label = "Send") {
    Walk w;
    w.stageWidth = width;
    w.stageHeight = height;
    w.widgets.push_back(widget("send", "", {width - 100.0 + carried, height - 40.0, 80, 30}));
    w.widgets.push_back(widget("label", label, {width - 100.0, height - 80.0, 80, 20}));
    return w;
}

class Window {
public:
    int width = 950, height = 700;
    std::int64_t frame = 0;
    std::vector<std::pair<int, int>> asked;  // every size the sweep asked for
    LayoutSweep sweep{[this](int w, int h) {
        asked.emplace_back(w, h);
        pending_ = {w, h};
    }};
    std::vector<Event> events;

    // One frame: the window takes the size asked for, then the sweep walks `screen` there.
    void run(const Screen& screen, bool mayStart = true) {
        if (pending_) std::tie(width, height) = *pending_;
        pending_.reset();
        sweep.frame(++frame, screen(width, height), mayStart);
        for (Event& e : sweep.takeEvents()) events.push_back(std::move(e));
    }
    void run(const Screen& screen, int frames) {
        for (int i = 0; i < frames; ++i) run(screen);
    }
    int count(Event::Kind kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }

private:
    std::optional<std::pair<int, int>> pending_;
};

constexpr int kEnough = 200;  // frames for a screen to settle and its trip to end

TEST(LayoutSweep, ASettledScreenIsWalkedOnceAndComparedAfterARoundTripToTheOtherSize) {
    for (const auto& [from, to] : {std::pair{std::pair{950, 700}, std::pair{1280, 720}},
                                   std::pair{std::pair{2560, 1440}, std::pair{950, 700}}}) {
        Window win;
        win.width = from.first;
        win.height = from.second;
        const Screen screen = [](int w, int h) { return lobby(w, h); };
        // The first frames hold the script: the screen is new until it has been walked.
        win.run(screen);
        EXPECT_TRUE(win.sweep.holding());
        win.run(screen, kEnough);
        EXPECT_FALSE(win.sweep.holding());
        ASSERT_EQ(win.asked.size(), 2u);
        EXPECT_EQ(win.asked[0], to) << "away to the other size";
        EXPECT_EQ(win.asked[1], from) << "and back";
        EXPECT_EQ(win.sweep.screensWalked(), 1);
        EXPECT_EQ(win.sweep.tripsCompared(), 1);
        EXPECT_EQ(win.sweep.faults(), 0);
        ASSERT_EQ(win.count(Event::Kind::Compared), 1);
        EXPECT_TRUE(win.events.back().findings.empty());
        // The same screen again is no new screen.
        win.run(screen, kEnough);
        EXPECT_EQ(win.sweep.screensWalked(), 1);
    }
}

// A widget that a resize leaves elsewhere than a window of its size shows it.
TEST(LayoutSweep, AWidgetTheTripLeavesMoreThanTwoPixelsOffIsAFinding) {
    struct Case {
        double off;
        int faults;
    };
    for (const Case c : {Case{1.5, 0}, Case{5, 1}}) {
        SCOPED_TRACE(c.off);
        Window win;
        bool resized = false;
        const Screen screen = [&](int w, int h) {
            resized = resized || w != 950;
            return lobby(w, h, resized ? c.off : 0);
        };
        win.run(screen, kEnough);
        EXPECT_EQ(win.sweep.tripsCompared(), 1);
        EXPECT_EQ(win.sweep.faults(), c.faults);
        ASSERT_FALSE(win.events.empty());
        const Event& trip = win.events.back();
        ASSERT_EQ(trip.kind, Event::Kind::Compared);
        ASSERT_EQ(trip.findings.size(), std::size_t(c.faults));
        if (c.faults) {
            EXPECT_EQ(trip.findings[0].kind, layoutcheck::Finding::Kind::Moved);
        }
    }
}

// What the game changes in the trip's frames (a text, a widget come or gone, a dialog) is no
// fault of the resize: the trip is set aside, and the screen it changed to is swept in turn.
TEST(LayoutSweep, AScreenThatChangesDuringTheTripIsSetAsideAndSweptAgain) {
    struct Case {
        const char* what;
        std::function<Walk(int, int, bool)> screen;
    };
    const Case cases[] = {
        {"a text changed", [](int w, int h, bool later) { return lobby(w, h, 0, later ? "Sent" : "Send"); }},
        {"a widget came",
         [](int w, int h, bool later) {
             Walk x = lobby(w, h);
             if (later) x.widgets.push_back(widget("notice", "Bob has joined", {10, 10, 200, 20}));
             return x;
         }},
        {"a dialog opened",
         [](int w, int h, bool later) {
             Walk x = lobby(w, h);
             if (later) x.dialogs.push_back({"noticeDlg", 5, 6, {100, 100, 300, 200}});
             return x;
         }},
    };
    // Before the others: the balls, which make no screen of their own. Widgets that moved with
    // them set the trip aside; a trip where nothing moved is compared all the same.
    struct BallsCase {
        const char* what;
        double moved;  // the ball is the widget that moved
        int setAside, compared;
    };
    for (const BallsCase c : {BallsCase{"the opponent placed the ball in hand", 30, 1, 0},
                              BallsCase{"the balls moved and nothing else did", 0, 0, 1}}) {
        SCOPED_TRACE(c.what);
        Window win;
        bool later = false;
        const Screen screen = [&](int w, int h) {
            later = later || w != 950;
            Walk x = lobby(w, h, later ? c.moved : 0);
            x.world = later ? 2 : 1;
            return x;
        };
        win.run(screen, 2 * kEnough);
        EXPECT_EQ(win.count(Event::Kind::SetAside), c.setAside);
        EXPECT_EQ(win.sweep.tripsCompared(), c.compared);
        EXPECT_EQ(win.sweep.faults(), 0) << "no fault of the resize";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window win;
        bool later = false;
        const Screen screen = [&](int w, int h) {
            // The change comes while the window is away.
            later = later || w != 950;
            return c.screen(w, h, later);
        };
        win.run(screen, 2 * kEnough);
        EXPECT_EQ(win.count(Event::Kind::SetAside), 1);
        EXPECT_EQ(win.sweep.faults(), 0);
        EXPECT_EQ(win.sweep.screensWalked(), 2) << "the changed screen is walked in its turn";
        EXPECT_EQ(win.sweep.tripsCompared(), 1);
    }
}

// What moves by itself (a clock) is neither a new screen nor a fault of the trip, wherever it
// lies; a line that shows for a while is a screen of its own as it comes and as it goes, and
// what keeps clear of it may lie elsewhere on each.
TEST(LayoutSweep, WhatMovesByItselfMakesNoNewScreenAndNoFinding) {
    Window win;
    int tick = 0;
    const Screen screen = [&](int w, int h) {
        Walk x = lobby(w, h);
        ++tick;
        x.widgets.push_back(widget("clock", std::to_string(tick / 60), {tick % 50 + 0.0, 5, 30, 20}, true));
        return x;
    };
    win.run(screen, 3 * kEnough);
    EXPECT_EQ(win.sweep.screensWalked(), 1);
    EXPECT_EQ(win.sweep.tripsCompared(), 1);
    EXPECT_EQ(win.sweep.tripsSetAside(), 0);
    EXPECT_EQ(win.sweep.faults(), 0);
}

TEST(LayoutSweep, APassingLineThatComesOrGoesMakesANewScreen) {
    // The label steps up a line while the passing line shows; each screen comes back alike.
    const auto withLine = [](int w, int h, bool line) {
        Walk x = lobby(w, h);
        if (line) {
            x.widgets[1].box.y -= 20;
            x.widgets.push_back(widget("passing", "Bob has just clicked Start", {w - 300.0, h - 80.0, 180, 20}, true));
        }
        return x;
    };
    Window win;
    bool line = false;
    const Screen screen = [&](int w, int h) { return withLine(w, h, line); };
    win.run(screen, kEnough);
    line = true;
    win.run(screen, kEnough);
    line = false;
    win.run(screen, kEnough);
    EXPECT_EQ(win.sweep.screensWalked(), 3) << "without, with and again without the line";
    EXPECT_EQ(win.sweep.tripsCompared(), 3);
    EXPECT_EQ(win.sweep.faults(), 0);

    // The line coming while the window is away moves the label: the screen changed in the
    // trip, which is no fault of the resize.
    Window trip;
    bool came = false;
    const Screen during = [&](int w, int h) {
        came = came || w != 950;
        return withLine(w, h, came);
    };
    trip.run(during, 2 * kEnough);
    EXPECT_EQ(trip.sweep.tripsSetAside(), 1);
    EXPECT_EQ(trip.sweep.faults(), 0);
    EXPECT_EQ(trip.sweep.screensWalked(), 2) << "the screen with the line is walked in its turn";
}

// A gesture of the script's under way keeps the sweep from taking up a new screen; the screen
// is taken up once it is done.
TEST(LayoutSweep, NoNewScreenIsTakenUpWhileAGestureIsUnderWay) {
    Window win;
    const Screen screen = [](int w, int h) { return lobby(w, h); };
    for (int i = 0; i < kEnough; ++i) {
        win.run(screen, false);
        ASSERT_FALSE(win.sweep.holding());
    }
    EXPECT_EQ(win.sweep.screensWalked(), 0);
    EXPECT_TRUE(win.asked.empty());
    win.run(screen, kEnough);
    EXPECT_EQ(win.sweep.screensWalked(), 1);
}

// A screen whose widgets never stay put is walked as it stands after the longer wait, what
// kept moving left out of the trip's comparison.
TEST(LayoutSweep, AScreenThatNeverSettlesIsWalkedAfterTheLongerWait) {
    Window win;
    int tick = 0;
    const Screen screen = [&](int w, int h) {
        Walk x = lobby(w, h);
        x.widgets.push_back(widget("glow", "", {10, 10.0 + (++tick % 3), 40, 40}));
        return x;
    };
    win.run(screen, static_cast<int>(LayoutSweep::kMostFrames) + 2);
    EXPECT_EQ(win.sweep.screensWalked(), 1);
    win.run(screen, kEnough);
    EXPECT_EQ(win.sweep.tripsCompared(), 1);
    EXPECT_EQ(win.sweep.faults(), 0);
}

// The walk's own findings count: text cut by its box, here.
TEST(LayoutSweep, TheWalksOwnFindingsAreCounted) {
    Window win;
    const Screen screen = [](int w, int h) {
        Walk x = lobby(w, h);
        Widget cut = widget("title", "Select Lobby", {10, 10, 40, 20});
        cut.textWidth = 90;
        cut.textHeight = 14;
        x.widgets.push_back(cut);
        return x;
    };
    win.run(screen, kEnough);
    ASSERT_GE(win.events.size(), 1u);
    EXPECT_EQ(win.events[0].kind, Event::Kind::Walked);
    ASSERT_EQ(win.events[0].findings.size(), 1u);
    EXPECT_EQ(win.events[0].findings[0].kind, layoutcheck::Finding::Kind::TextCut);
    EXPECT_EQ(win.sweep.faults(), 1);
}

} // namespace
