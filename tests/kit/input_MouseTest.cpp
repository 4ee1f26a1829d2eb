// Mouse delivery: bubbling and event fields, click and double-click synthesis, the right and
// middle buttons, the wheel, leaving the window, and self-destruction inside a handler.
#include "support/app_HeadlessApp.h"

#include <cmath>

using namespace kit;
using apptest::box;
using apptest::EventLog;
using apptest::HeadlessAppTest;

namespace {

// Scene: stage > root > outer (10,10 100×100) > inner (20,20 40×40); side (150,10 40×40).
class InputMouse : public HeadlessAppTest {
protected:
    // A child's position is relative to its parent, so inner covers (30,30) to (70,70) on the
    // stage. Thus (35,45) hits inner, (15,15) outer, (160,20) side and (195,140) the bare stage.
    std::shared_ptr<Sprite> outer, inner, side;
    EventLog log;
    void SetUp() override {
        HeadlessAppTest::SetUp();
        outer = box("outer", 10, 10, 100, 100);
        inner = box("inner", 20, 20, 40, 40);
        side = box("side", 150, 10, 40, 40);
        outer->addChild(inner);
        root().addChild(outer);
        root().addChild(side);
    }
    // The root is left out, so a bubbling event from inner logs inner, outer and stage, although
    // it passes the root as well.
    void listenAll(std::initializer_list<const char*> types) {
        log.listen(*inner, types);
        log.listen(*outer, types);
        log.listen(*side, types);
        log.listen(stage(), "stage", types);
    }
};

TEST_F(InputMouse, BubblesFromTargetThroughAncestorsToTheStageWithFields) {
    std::vector<MouseEvent> seen;
    // Each call stores a copy, because currentTarget differs at each stop on the path and has to
    // be kept as it was there.
    auto keep = [&](MouseEvent& e) { seen.push_back(e); };
    inner->addEventListener<MouseEvent>(MouseEvent::MOUSE_DOWN, keep);
    root().addEventListener<MouseEvent>(MouseEvent::MOUSE_DOWN, keep);
    stage().addEventListener<MouseEvent>(MouseEvent::MOUSE_DOWN, keep);
    hb->keyDown(16);  // shift held
    hb->move(35, 45);
    hb->press();
    frame();
    // Outer lies on the path too but has no listener in this test, hence three entries and not
    // four.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].currentTarget, inner.get());
    EXPECT_EQ(seen[1].currentTarget, &root());
    EXPECT_EQ(seen[2].currentTarget, &stage());
    for (const auto& e : seen) {
        EXPECT_EQ(e.target, inner.get());
        EXPECT_EQ(e.stageX, 35);
        EXPECT_EQ(e.stageY, 45);
        EXPECT_EQ(e.localX, 5);  // 35 - 10 - 20
        EXPECT_EQ(e.localY, 15);
        EXPECT_TRUE(e.buttonDown);
        EXPECT_TRUE(e.shiftKey);
        EXPECT_FALSE(e.ctrlKey);
    }
    EXPECT_EQ(stage().stageMouseX(), 35);
    // The same conversion as localX, asked of the object instead of the event: 35 less the offsets
    // 10 and 20.
    EXPECT_EQ(inner->mouseX(), 5);
}

TEST_F(InputMouse, StopPropagationEndsThePathAndMouseEnabledDoesNotStopBubbling) {
    outer->setMouseEnabled(false);  // never a target, still on the path
    listenAll({MouseEvent::CLICK});
    hb->clickAt(35, 45);
    frame();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"click@inner", "click@outer", "click@stage"}));

    log.clear();
    outer->addEventListener(MouseEvent::CLICK, [](Event& e) { e.stopPropagation(); });
    // No move is needed, as the pointer still rests at (35,45) from the clickAt above.
    hb->click();
    frame();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"click@inner", "click@outer"}));
}

// A click needs the left button pressed and released on the same target, and it follows the
// mouseUp. Releasing on the parent is not enough, and a right press in between does not disturb
// the left one. The middle button sends none of the recorded events.
TEST_F(InputMouse, ButtonSequencesGiveTheirEvents) {
    struct Step {
        char what;  // m: move, d/u: left down/up, D/U: right, p/q: middle
        // Read for 'm' steps alone; the buttons act wherever the last move left the pointer.
        double x = 0, y = 0;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"press and release on one target", {{'m', 35, 45}, {'d'}, {'u'}},
         {"mouseDown@inner", "mouseUp@inner", "click@inner"}},
        {"release on another target", {{'m', 35, 45}, {'d'}, {'m', 160, 20}, {'u'}},
         {"mouseDown@inner", "mouseUp@side"}},
        {"release on the parent", {{'m', 35, 45}, {'d'}, {'m', 15, 15}, {'u'}},
         {"mouseDown@inner", "mouseUp@outer"}},
        {"empty stage", {{'m', 195, 140}, {'d'}, {'u'}},
         {"mouseDown@stage", "mouseUp@stage", "click@stage"}},
        {"right button", {{'m', 35, 45}, {'D'}, {'U'}}, {"rightMouseDown@inner", "rightMouseUp@inner"}},
        {"middle button", {{'m', 35, 45}, {'p'}, {'q'}}, {}},
        {"right inside a left press", {{'m', 35, 45}, {'d'}, {'D'}, {'U'}, {'u'}},
         {"mouseDown@inner", "rightMouseDown@inner", "rightMouseUp@inner", "mouseUp@inner", "click@inner"}},
    };
    // Only the target's own events: bubbling is covered above.
    auto record = [this](InteractiveObject& o, const std::string& name) {
        for (const char* t : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::DOUBLE_CLICK,
                              MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP}) {
            std::string type = t;
            o.addEventListener(type, [this, type, name](Event& e) {
                if (e.target == e.currentTarget) log.lines.push_back(type + "@" + name);
            });
        }
    };
    record(*inner, "inner");
    record(*outer, "outer");
    record(*side, "side");
    record(stage(), "stage");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        for (const auto& s : c.steps) {
            switch (s.what) {
            case 'm': hb->move(s.x, s.y); break;
            case 'd': hb->press(); break;
            case 'u': hb->release(); break;
            case 'D': hb->press(MouseButton::Right); break;
            case 'U': hb->release(MouseButton::Right); break;
            case 'p': hb->press(MouseButton::Middle); break;
            case 'q': hb->release(MouseButton::Middle); break;
            }
        }
        frame(40);  // far apart, so no case makes a double click with the one before
        EXPECT_EQ(log.lines, c.expected);
    }
}

// The second click of a pair arrives as doubleClick in place of click, not in addition to it. With
// 60 frames a second, 29 frames stay inside the 500 ms limit and 31 go past it.
TEST_F(InputMouse, SecondClickWithin500msOnADoubleClickTargetBecomesDoubleClick) {
    struct Case {
        bool enabled;
        int framesApart;  // 1/60 s each
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, 1, {"click", "doubleClick"}},
        {true, 29, {"click", "doubleClick"}},   // 483 ms
        {true, 31, {"click", "click"}},         // 516 ms
        {false, 1, {"click", "click"}},
    };
    std::vector<std::string> got;
    for (const char* t : {MouseEvent::CLICK, MouseEvent::DOUBLE_CLICK})
        stage().addEventListener(t, [&got, t](Event&) { got.push_back(t); });  // they bubble
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.enabled << ", " << c.framesApart << " frames apart");
        // The flag is set on inner, the object being clicked; the listeners on the stage only hear
        // what bubbles up.
        inner->setDoubleClickEnabled(c.enabled);
        got.clear();
        hb->clickAt(35, 45);
        frame(c.framesApart);
        hb->click();
        // 40 frames are about 667 ms, so the first click of the next case cannot pair with the
        // last one of this case.
        frame(40);
        EXPECT_EQ(got, c.expected);
    }

    // The pair is used up: three quick clicks give click, doubleClick, click.
    inner->setDoubleClickEnabled(true);
    got.clear();
    // The third click comes one frame after the second, well within the limit, yet it starts a new
    // pair because the second has already completed one.
    for (int i = 0; i < 3; ++i) {
        hb->click();
        frame();
    }
    EXPECT_EQ(got, (std::vector<std::string>{"click", "doubleClick", "click"}));

    // A click elsewhere in between breaks the pair.
    frame(40);
    got.clear();
    // All three clicks come before the next frame, so time is not what separates the first from
    // the third. The click on side between them does.
    hb->click();
    hb->clickAt(160, 20);
    hb->clickAt(35, 45);
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"click", "click", "click"}));
}

// Remembers what the router told it through the pointer hooks.
class HookedSprite : public Sprite {
public:
    // The listeners in the test below write here too, which makes the order of events against
    // hooks visible.
    std::vector<std::string> calls;
    // The point is in the sprite's own coordinates: stage x 105 on a sprite at x 100 is recorded
    // as 5.
    void pointerPressed(Point p) override { calls.push_back("pressed " + std::to_string(int(p.x))); }
    // The flag tells whether the press that this release ends was on this same object.
    void pointerReleased(Point p, bool same) override {
        calls.push_back("released " + std::to_string(int(p.x)) + (same ? " same" : " other"));
    }
    void wheelScrolled(int delta) override { calls.push_back("wheel " + std::to_string(delta)); }
};

TEST_F(InputMouse, PointerHooksFollowTheirEvents) {
    auto hooked = std::make_shared<HookedSprite>();
    hooked->graphics().beginFill(0);
    hooked->graphics().drawRect(0, 0, 20, 20);
    hooked->setX(100);
    hooked->setY(120);
    root().addChild(hooked);
    hooked->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { hooked->calls.push_back("mouseDown"); });
    hooked->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { hooked->calls.push_back("mouseUp"); });

    hb->clickAt(105, 125);
    hb->press();
    // The pointer leaves for inner with the button down, so that release goes to inner, and the
    // sprite gets neither mouseUp nor its hook.
    hb->move(35, 45);
    hb->release();
    hb->move(115, 125);
    hb->release();  // a release without a press still reaches the hook
    // The right button reaches no pointer hook, so these two calls add nothing to the list.
    hb->press(MouseButton::Right);
    hb->release(MouseButton::Right);
    frame();
    // Each hook follows its event.
    EXPECT_EQ(hooked->calls, (std::vector<std::string>{"mouseDown", "pressed 5", "mouseUp", "released 5 same",
                                                       "mouseDown", "pressed 5", "mouseUp", "released 15 other"}));
}

// Fractions add up until a whole notch is reached; the whole part is sent and the rest carried on.
// For 1.5 and 1.5 the first sends 1 and keeps 0.5, and the second makes 2.0 and sends 2. Three
// times -0.6 gives -0.6, then -1.2, which sends -1 and keeps -0.2, then -0.8, which sends nothing.
// A sum short of a notch sends no event at all, not one with delta 0.
TEST_F(InputMouse, WheelDeliversWholeNotchesAndCarriesFractions) {
    struct Case {
        std::vector<double> deltas;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{1, -2}, {1, -2}},
        {{0.4, 0.4, 0.4}, {1}},
        {{1.5, 1.5}, {1, 2}},
        {{-0.6, -0.6, -0.6}, {-1}},
        {{0.7, -0.7, 0.5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.deltas));
        makeApp(200, 150);  // a fresh router: no remainder from the case before
        auto hooked = std::make_shared<HookedSprite>();
        hooked->graphics().beginFill(0);
        hooked->graphics().drawRect(0, 0, 50, 50);
        hooked->setX(140);
        hooked->setY(90);
        root().addChild(hooked);
        std::vector<int> atStage;
        stage().addEventListener<MouseEvent>(MouseEvent::MOUSE_WHEEL, [&](MouseEvent& e) {
            // The hooked sprite lies under the pointer and must be the target, even though the
            // listener sits on the stage.
            EXPECT_EQ(e.target, hooked.get());
            atStage.push_back(e.delta);
        });
        hb->move(150, 100);
        for (double d : c.deltas) hb->wheel(d);
        hb->wheel(std::nan(""));  // a broken device reading changes nothing
        frame();
        EXPECT_EQ(atStage, c.expected);
        std::vector<std::string> hooks;
        // The hook is expected once for each event, with the same whole delta.
        for (int d : c.expected) hooks.push_back("wheel " + std::to_string(d));
        EXPECT_EQ(hooked->calls, hooks);
    }
}

// -- leaving the window ---------------------------------------------------------------------------

TEST_F(InputMouse, PointerLeavingTheWindowWithoutAButton) {
    listenAll({MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OUT, MouseEvent::MOUSE_MOVE});
    log.listen(stage(), "stage", {Event::MOUSE_LEAVE});
    hb->move(35, 45);
    frame();
    log.clear();

    hb->leaveWindow();
    frame();
    // The mouseOut is one event that bubbles from inner up to the stage. The rollOuts are sent to
    // each object being left, innermost first, and the stage gets none. The mouseLeave comes after
    // them all.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseOut@inner", "mouseOut@outer", "mouseOut@stage",
                                                   "rollOut@inner", "rollOut@outer", "mouseLeave@stage"}));
    log.clear();
    // Outside with no button: neither moves nor the per-frame re-check say anything.
    hb->move(-20, 40);
    frame(2);
    EXPECT_TRUE(log.lines.empty());
    // Leaving by a move out of the window is the same as a leave event.
    hb->move(35, 45);
    frame();
    log.clear();
    hb->move(250, 40);
    frame();
    // Coming back inside has armed the leave again. Only the last line is compared, since the out
    // events before it are checked above.
    EXPECT_EQ(log.lines.back(), "mouseLeave@stage");
}

// While a button is held, moves outside the window still arrive, aimed at the stage and with
// coordinates beyond its edges. The leave is put off until the release and comes after its
// mouseUp.
TEST_F(InputMouse, HeldButtonTracksThePointerOutsideUntilTheRelease) {
    std::vector<std::string> got;
    stage().addEventListener<MouseEvent>(MouseEvent::MOUSE_MOVE, [&](MouseEvent& e) {
        got.push_back("move " + std::to_string(int(e.stageX)) + (e.target == &stage() ? " stage" : " object"));
    });
    stage().addEventListener<MouseEvent>(MouseEvent::MOUSE_UP, [&](MouseEvent& e) {
        got.push_back(std::string("up") + (e.target == &stage() ? " stage" : " object"));
    });
    // The first part expects no click, because the press was on inner and the release goes to the
    // stage.
    stage().addEventListener(MouseEvent::CLICK, [&](Event&) { got.push_back("click"); });
    stage().addEventListener(Event::MOUSE_LEAVE, [&](Event&) { got.push_back("leave"); });

    hb->move(35, 45);
    hb->press();
    hb->leaveWindow();   // held: not a leave yet
    hb->move(-30, 45);
    hb->move(220, 45);
    frame(3);            // the per-frame re-check keeps quiet while outside
    // The stage's own pointer position follows the outside moves too, and is not clamped to the
    // window.
    EXPECT_EQ(stage().stageMouseX(), 220);
    hb->release();
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"move 35 object", "move -30 stage", "move 220 stage", "up stage", "leave"}));

    // Back inside while held: the release lands on what is under the pointer, no leave.
    got.clear();
    hb->move(35, 45);
    hb->press();
    hb->move(-5, 45);
    hb->move(36, 45);
    // Press and release both land on inner, so this is still a click, even though the pointer was
    // outside the window in between.
    hb->release();
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"move 35 object", "move -5 stage", "move 36 object", "up object", "click"}));
}

// -- self-destruction -----------------------------------------------------------------------------

// Counts its own destruction; removes itself and drops the last reference when clicked.
class SelfClosing : public Sprite {
public:
    // The flag belongs to the test and must outlive the sprite, as the destructor writes to it.
    explicit SelfClosing(bool& destroyed) : destroyed_(destroyed) {}
    ~SelfClosing() override { destroyed_ = true; }
    void onClick(MouseEvent&) {
        graphics().clear();  // touches itself after the removal below would have freed it
        // From here on the display list no longer holds the object. The lines below still use its
        // members, so they depend on the object being kept alive past its own removal.
        parent()->removeChild(this);
        clicks++;
        graphics().beginFill(0);
    }
    int clicks = 0;

private:
    bool& destroyed_;
};

// The sprite removes itself during its click, and the event still goes on to the root and the
// stage, so the path does not depend on the object staying in the tree. The object is alive at the
// enterFrame that follows and is gone once frame() returns.
TEST_F(InputMouse, ObjectRemovingItselfInItsOwnClickHandlerLivesUntilTheFrameEnds) {
    bool destroyed = false;
    std::vector<std::string> seen;
    {
        auto dialog = std::make_shared<SelfClosing>(destroyed);
        dialog->graphics().beginFill(0);
        dialog->graphics().drawRect(0, 0, 30, 30);
        dialog->setX(120);
        dialog->setY(100);
        // The listener is bound through a plain pointer. A shared_ptr captured here would keep the
        // dialog alive and the destruction checked below would not happen.
        dialog->addEventListener(MouseEvent::CLICK, dialog.get(), &SelfClosing::onClick);
        root().addChild(dialog);
    }  // the stage now holds the only reference
    root().addEventListener<MouseEvent>(MouseEvent::CLICK, [&](MouseEvent& e) {
        // The cast is unchecked and holds because the dialog is the only thing clicked on the way
        // through the root in this test.
        auto* d = static_cast<SelfClosing*>(e.target);
        // The flag is looked at before d is used, so a dialog freed too early shows up as "dead"
        // and is not read.
        seen.push_back(destroyed ? "dead" : "alive " + std::to_string(d->clicks));
    });
    stage().addEventListener(MouseEvent::CLICK, [&](Event&) { seen.push_back("stage"); });
    int enterFrames = 0;
    // The ticker hears enterFrame without being added to the scene; this local pointer keeps it
    // alive for the test.
    auto ticker = Sprite::create();
    ticker->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        // The first enterFrame belongs to the frame() before the click. The second is the one
        // after the click, where the object has to be still alive.
        if (++enterFrames == 2) seen.push_back(destroyed ? "dead at enterFrame" : "alive at enterFrame");
    });
    frame();
    hb->clickAt(130, 110);
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"alive 1", "stage", "alive at enterFrame"}));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(root().numChildren(), 2);  // outer and side remain

    // The router forgot it: later input and hover checks touch nothing that is gone.
    hb->clickAt(131, 111);
    hb->move(10, 140);
    frame(2);
}

} // namespace
