// The application: start-up order, window size and display state, the start-up failure path,
// frame read-back, cursor reporting, the headless clocks and the SDL backend under the dummy
// video driver.
#include "support/app_HeadlessApp.h"

#include "kit/Browser.h"
#include "kit/NetworkPhase.h"
#include "kit/Scheduler.h"
#include "kit/SdlBackend.h"
#include "kit/Sound.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include <unistd.h>

using namespace kit;
using apptest::HeadlessAppTest;

namespace {

class AppStart : public HeadlessAppTest {};

// Listeners are added before start(), so the log holds the start-up events in their true order.
// Each pass makes its application first and only then asks for stage(), which must belong to the
// new one.
TEST_F(AppStart, CallbackThenResizeThenFullScreenOnlyWhenFullScreen) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full screen" : "window");
        CommandLine cl;
        cl.window.fullscreen = full;
        makeApp(320, 240, cl);
        std::vector<std::string> log;
        stage().addEventListener(Event::RESIZE, [&](Event&) { log.push_back("resize"); });
        stage().addEventListener(Event::FULLSCREEN, [&](Event&) { log.push_back("fullScreen"); });
        app->start([&](Stage& s) {
            log.push_back("start");
            // The root is already there: stage child 0, a MovieClip.
            ASSERT_EQ(s.numChildren(), 1);
            EXPECT_EQ(s.getChildAt(0), app->root());
            EXPECT_NE(std::dynamic_pointer_cast<MovieClip>(s.getChildAt(0)), nullptr);
        });
        std::vector<std::string> expected{"start", "resize"};
        if (full) expected.push_back("fullScreen");
        EXPECT_EQ(log, expected);
        // A full-screen start takes the screen's size, 1920 by 1080, and not the 320 by 240 asked
        // for the window.
        EXPECT_EQ(stage().stageWidth(), full ? 1920 : 320);
        EXPECT_EQ(stage().stageHeight(), full ? 1080 : 240);
    }
}

// An exception from the start callback must end up in the trace and not leave start(). The one
// frame after it proves that the application still presents.
TEST_F(AppStart, ThrowingStartIsTracedAndTheLoopStillRuns) {
    apptest::TraceCapture traces;
    app->start([](Stage&) { throw std::runtime_error("bad start"); });
    EXPECT_TRUE(traces.contains("bad start"));
    frame();
    EXPECT_EQ(hb->framesPresented(), 1);
}

// A backend whose window never opens.
class BrokenBackend : public HeadlessBackend {
public:
    // Refusing to open makes init() fail, and lastError() supplies the text that
    // Application::error() passes on.
    bool open(const WindowOptions&) override { return false; }
    std::string lastError() const override { return "SDL could not start: no display"; }
};

// There is no fixture here, so the test resets the shared scheduler itself, before for its own
// sake and afterwards for the next test. Even without a stage, step() must do nothing harmful and
// run() must return a non-zero code.
TEST(AppFailure, BackendThatCannotStartGivesAnErrorAndNonZeroRun) {
    Scheduler::instance().reset();
    apptest::TraceCapture traces;
    Application app(std::make_unique<BrokenBackend>());
    EXPECT_FALSE(app.init());
    EXPECT_EQ(app.error(), "SDL could not start: no display");
    EXPECT_EQ(app.stage(), nullptr);
    app.step();  // harmless
    EXPECT_NE(app.run(), 0);
    Scheduler::instance().reset();
}

// -- window size and display state ----------------------------------------------------------------

class AppDisplayState : public HeadlessAppTest {
protected:
    std::vector<std::string> log;
    // The base SetUp has to come first because stage() needs its application. The handlers log the
    // size and state they read from the stage, so the strings also show that both were already
    // updated when the event arrived.
    void SetUp() override {
        HeadlessAppTest::SetUp();
        stage().addEventListener(Event::RESIZE, [this](Event&) {
            log.push_back("resize " + std::to_string(stage().stageWidth()) + "x" + std::to_string(stage().stageHeight()));
        });
        stage().addEventListener(Event::FULLSCREEN, [this](Event&) {
            log.push_back("fullScreen " + std::to_string(stage().displayState()));
        });
    }
};

// The setter only files a request; the next frame applies it. In the logged text 0 is full screen
// and 2 is normal, so the fullScreen event also comes on leaving, after the stage is back at the
// window's 200 by 150.
TEST_F(AppDisplayState, GameRequestArrivesInTheNextInputPhaseWithResizeFirst) {
    stage().setDisplayState(Stage::FULL_SCREEN);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(stage().displayState(), Stage::NORMAL);  // not inside the setter
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"resize 1920x1080", "fullScreen 0"}));
    log.clear();

    stage().setDisplayState(Stage::NORMAL);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"resize 200x150", "fullScreen 2"}));
    log.clear();

    stage().setDisplayState(7);  // not a state: ignored
    frame();
    EXPECT_TRUE(log.empty());
}

// Here the change starts in the backend, as when a window system acts by itself, and must give the
// same events in the same order as a request from the stage.
TEST_F(AppDisplayState, WindowSystemChangesAndResizes) {
    hb->setFullScreenSize(1280, 720);
    hb->changeDisplayState(Stage::FULL_SCREEN_INTERACTIVE);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"resize 1280x720", "fullScreen 1"}));
    log.clear();

    // The return to the window and two resizes all fall before one frame. Only the end result is
    // reported: neither the earlier 200 by 150 nor 400 by 300 shows up in an event.
    hb->changeDisplayState(Stage::NORMAL);
    hb->resizeWindow(400, 300);
    hb->resizeWindow(410, 310);  // several sizes in one frame: one resize, the last size
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"resize 410x310", "fullScreen 2"}));
    log.clear();

    hb->resizeWindow(410, 310);  // the same size again is no change
    frame();
    EXPECT_TRUE(log.empty());
    // The frame follows the stage's size.
    ASSERT_NE(hb->frame(), nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(hb->frame()), 410);
    EXPECT_EQ(cairo_image_surface_get_height(hb->frame()), 310);
}

// -- frames and cursor ----------------------------------------------------------------------------

class AppFrames : public HeadlessAppTest {};

TEST_F(AppFrames, ReadBackShowsTheStageAndSavesAPng) {
    stage().setColor(0x112233);
    auto b = apptest::box("b", 10, 10, 20, 20);
    // Drops what the box helper drew, so the red square is the only drawing and the pixel values
    // below are exact.
    b->graphics().clear();
    b->graphics().beginFill(0xFF0000);
    b->graphics().drawRect(0, 0, 20, 20);
    root().addChild(b);
    EXPECT_EQ(hb->framePixel(0, 0), 0u);  // nothing presented yet
    frame();
    // Pixels read back as alpha, red, green, blue, so the opaque stage colour 0x112233 gains FF in
    // front.
    EXPECT_EQ(hb->framePixel(0, 0), 0xFF112233u);
    EXPECT_EQ(hb->framePixel(15, 15), 0xFFFF0000u);
    // Outside the frame the answer is 0 and no memory is read there; with a width of 200 the last
    // valid x is 199.
    EXPECT_EQ(hb->framePixel(-1, 0), 0u);
    EXPECT_EQ(hb->framePixel(200, 0), 0u);

    // The process id keeps test processes running side by side from writing to the same file.
    auto path = std::filesystem::temp_directory_path() / ("app_frame_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(hb->savePng(path.string()));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.string().c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 200);
    // Row 15 is found through the stride, since cairo may pad its rows; width times four could
    // point at the wrong pixel.
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png) +
                                                             15 * cairo_image_surface_get_stride(png));
    EXPECT_EQ(row[15], 0xFFFF0000u);
    cairo_surface_destroy(png);
    std::filesystem::remove(path);

    apptest::TraceCapture traces;
    // A directory that does not exist makes the write fail, which must give false and a trace
    // line, not an exception.
    EXPECT_FALSE(hb->savePng("/nonexistent-dir/x.png"));
    EXPECT_FALSE(traces.lines().empty());
}

// Asks for the I-beam over its left half.
class TextLike : public Sprite {
public:
    // The point is in the sprite's own coordinates. With the sprite at x 150, stage x 155 is local
    // 5 and gives the I-beam; stage x 165 is local 15 and gives no answer, which leaves the choice
    // to the parent.
    std::optional<Cursor> cursorAt(Point local) const override {
        if (local.x < 10) return Cursor::IBeam;
        return std::nullopt;
    }
};

TEST_F(AppFrames, CursorReportedToTheBackend) {
    auto button = apptest::box("button", 0, 0, 100, 50);
    button->setButtonMode(true);
    auto plain = apptest::box("plain", 0, 0, 30, 20);  // inside the button
    button->addChild(plain);
    auto noHand = apptest::box("noHand", 0, 60, 100, 40);
    noHand->setButtonMode(true);
    noHand->setUseHandCursor(false);
    auto text = std::make_shared<TextLike>();
    text->graphics().beginFill(0);
    // The filled area is wider than the I-beam half, so the pointer can still hit this sprite
    // where it has no cursor of its own to offer.
    text->graphics().drawRect(0, 0, 20, 20);
    text->setX(150);
    button->addChild(text);  // a child of the hand-cursor button, out at x 150..170
    root().addChild(button);
    root().addChild(noHand);

    struct Case {
        double x, y;
        InteractiveObject::Cursor expected;
    };
    const Case cases[] = {
        {50, 25, InteractiveObject::Cursor::Hand},    // the button itself
        {5, 5, InteractiveObject::Cursor::Hand},      // a plain child inherits the hand
        {50, 80, InteractiveObject::Cursor::Arrow},   // buttonMode without the hand cursor
        {155, 5, InteractiveObject::Cursor::IBeam},   // the child's own answer wins
        {165, 5, InteractiveObject::Cursor::Hand},    // no answer there: the button decides
        {190, 140, InteractiveObject::Cursor::Arrow}, // the stage
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        hb->move(c.x, c.y);
        // The cursor is read only after a frame, because that is when it is worked out and passed
        // to the backend.
        frame();
        EXPECT_EQ(hb->cursor(), c.expected);
    }

    // Re-checked each frame: the cursor changes under a still pointer.
    hb->move(50, 25);
    frame();
    // The pointer stays at 50,25, so only the repeated check in the next frame can turn the hand
    // into the arrow.
    button->setButtonMode(false);
    frame();
    EXPECT_EQ(hb->cursor(), InteractiveObject::Cursor::Arrow);
}

// -- headless clocks and random -------------------------------------------------------------------

class AppHeadlessClocks : public HeadlessAppTest {};

TEST_F(AppHeadlessClocks, WallClockAndLocalDateFollowTheManualClock) {
    const std::int64_t base = 1704067200000;  // the headless default
    EXPECT_EQ(Scheduler::instance().wallClockMs(), base);
    // At 60 frames a second, 61 frames last 1016.67 ms, and the fraction is cut off. The local
    // time below therefore stands at one second past midnight.
    frame(61);  // now at frame 61: 1016 ms
    EXPECT_EQ(Scheduler::instance().wallClockMs(), base + 1016);
    EXPECT_EQ(app->localTime(), (LocalTime{2024, 1, 1, 0, 0, 1, 1}));

    // The new value counts from this moment: 60 more frames are one second, so 5000 becomes 6000
    // and the 1016 ms already run are not added.
    hb->setWallClock(5000);
    frame(60);
    EXPECT_EQ(Scheduler::instance().wallClockMs(), 6000);

    LocalTime t{2023, 12, 31, 23, 59, 30, 0};
    hb->setLocalTime(t);
    // 100 frames are more than a second and a half, enough to move the seconds on if the set date
    // were still running.
    frame(100);
    EXPECT_EQ(app->localTime(), t);  // a fixed date stays fixed
}

TEST_F(AppHeadlessClocks, ScriptedRandomValuesRepeatAndRejectOutOfRange) {
    // The list is used in a circle. 1.5 lies outside the range and comes out as 0.0, but still
    // takes its turn, so the fourth value is 0.25 again.
    hb->setRandomValues({0.25, 0.5, 1.5});
    std::vector<double> got;
    for (int i = 0; i < 5; ++i) got.push_back(Scheduler::instance().random());
    EXPECT_EQ(got, (std::vector<double>{0.25, 0.5, 0.0, 0.25, 0.5}));
}

// -- recorders ------------------------------------------------------------------------------------

class AppRecorders : public HeadlessAppTest {};

TEST_F(AppRecorders, SoundPlaysAndBrowserOpensAreRecordedWithTheirFrame) {
    auto sound = Sound::fromBytes("sfx/click.ogg", {});
    int n = 0;
    auto s = Sprite::create();
    s->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        // Acts in the third frame alone, so one play and one open are recorded and their frame
        // number is known.
        if (++n != 3) return;
        sound->play(0, 2, SoundTransform(1.3, -0.5));
        navigateToURL("https://example.org/page", "_new");
    });
    frame(4);
    ASSERT_EQ(hb->soundPlays().size(), 1u);
    const SoundPlay& p = hb->soundPlays()[0];
    EXPECT_EQ(p.id, "sfx/click.ogg");
    EXPECT_EQ(p.loops, 2);
    // The volume is recorded as it was given: 1.3 is not cut down to 1.
    EXPECT_DOUBLE_EQ(p.volume, 1.3);
    EXPECT_DOUBLE_EQ(p.pan, -0.5);
    EXPECT_EQ(p.frame, 2);  // the third frame
    // Frames count from 0, so the third is frame 2, and its clock is 2 × 1000 / 60 = 33.3 ms, cut
    // to 33.
    EXPECT_EQ(p.clock, 33);
    ASSERT_EQ(hb->browserOpens().size(), 1u);
    EXPECT_EQ(hb->browserOpens()[0].url, "https://example.org/page");
    EXPECT_EQ(hb->browserOpens()[0].window, "_new");
    EXPECT_EQ(hb->browserOpens()[0].frame, 2);
}

// A run that reads no records (a drive playing rack after rack) keeps only the latest few,
// however many sounds it plays; they are the latest, in order.
TEST_F(AppRecorders, ABoundedRecorderKeepsTheLatestPlaysAndOpens) {
    auto sound = Sound::fromBytes("sfx/click.ogg", {});
    hb->keepRecentRecords(4);
    std::size_t most = 0;
    for (int i = 0; i < 500; ++i) {
        // The loop count serves as a serial number: after 500 plays the last record must carry 499
        // and the fourth from the end 496.
        sound->play(0, i, SoundTransform());
        navigateToURL("https://example.org/" + std::to_string(i));
        // Measured after every play, so the records must stay bounded during the run and not
        // merely be trimmed at its end.
        most = std::max(most, hb->soundPlays().size());
    }
    EXPECT_LE(most, 4u + 2u + 16u + 1u) << "the records stay near their bound";
    ASSERT_GE(hb->soundPlays().size(), 4u);
    EXPECT_EQ(hb->soundPlays().back().loops, 499);
    EXPECT_EQ(hb->soundPlays()[hb->soundPlays().size() - 4].loops, 496);
    ASSERT_GE(hb->browserOpens().size(), 4u);
    EXPECT_EQ(hb->browserOpens().back().url, "https://example.org/499");

    // A bound of 0 empties both recorders at once, without waiting for another play or open.
    hb->keepRecentRecords(0);
    EXPECT_TRUE(hb->soundPlays().empty());
    EXPECT_TRUE(hb->browserOpens().empty());
}

TEST_F(AppRecorders, ALaterBackendHandsTheRecordersBackWhenItGoes) {
    {
        // While it lives, the newer backend receives the records; when the block ends they go to
        // the first one again. That hb holds only the second address shows it did not record the
        // first as well.
        HeadlessBackend second;
        navigateToURL("https://example.org/a");
        EXPECT_EQ(second.browserOpens().size(), 1u);
    }
    navigateToURL("https://example.org/b");
    ASSERT_EQ(hb->browserOpens().size(), 1u);
    EXPECT_EQ(hb->browserOpens()[0].url, "https://example.org/b");
}

// -- the real backend under the dummy driver ------------------------------------------------------

TEST(AppSdlBackend, OpensRunsAndClosesUnderTheDummyDriverOrFailsCleanly) {
    Scheduler::instance().reset();
    NetworkPhase::instance().reset();
    {
        CommandLine cl;
        cl.window.title = "kit test";
        cl.window.width = 64;
        cl.window.height = 48;
        auto backend = std::make_unique<SdlBackend>();
        // Ownership moves into the application on the next line, so this plain pointer is valid
        // only as long as app lives, which is to the end of the block.
        SdlBackend* sdl = backend.get();
        Application app(std::move(backend), cl);
        // A machine without a usable video driver is no failure, but the refusal must be orderly:
        // an error text is set and the backend is not left open.
        if (!app.init()) {
            EXPECT_FALSE(app.error().empty());
            EXPECT_FALSE(sdl->isOpen());
            // GTEST_SKIP returns from the test, so the reset at the end would not be reached from
            // here.
            Scheduler::instance().reset();
            GTEST_SKIP() << "SDL cannot open a window here: " << app.error();
        }
        EXPECT_TRUE(sdl->isOpen());
        EXPECT_EQ(app.stage()->stageWidth(), 64);
        EXPECT_EQ(app.stage()->stageHeight(), 48);
        // An empty start callback is allowed; the frames below must run and be counted without
        // one.
        app.start(nullptr);
        app.runFrames(3);
        EXPECT_EQ(app.frameCount(), 3);
        EXPECT_GE(getTimer(), 0);
        int w = 0, h = 0;
        sdl->setDisplayState(Stage::NORMAL, w, h);  // whatever the driver allows, no crash
    }
    // Comes after the block, when the application and its backend have already been destroyed, so
    // the next test begins with a fresh scheduler.
    Scheduler::instance().reset();
}

} // namespace
