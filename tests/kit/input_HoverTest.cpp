// Hover: mouseOver/mouseOut and rollOver/rollOut sequences, their order against mouseMove, the
// per-frame re-check and objects that leave the stage under the pointer.
#include "support/app_HeadlessApp.h"

using namespace kit;
using apptest::box;
using apptest::HeadlessAppTest;

namespace {

// Scene: outer (0,0 100×100) > inner (20,20 40×40); sibling (120,0 60×60).
class InputHover : public HeadlessAppTest {
protected:
    std::shared_ptr<Sprite> outer, inner, sibling;
    std::vector<std::string> log;
    void SetUp() override {
        HeadlessAppTest::SetUp();
        outer = box("outer", 0, 0, 100, 100);
        inner = box("inner", 20, 20, 40, 40);
        sibling = box("sibling", 120, 0, 60, 60);
        outer->addChild(inner);
        root().addChild(outer);
        root().addChild(sibling);
        for (auto* o : std::initializer_list<InteractiveObject*>{outer.get(), inner.get(), sibling.get(), &stage()})
            record(*o);
    }
    // Events at their target only; bubbled copies would hide the sequence.
    void record(InteractiveObject& o) {
        std::string name = &o == &stage() ? "stage" : o.name();
        for (const char* t : {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER,
                              MouseEvent::ROLL_OUT, MouseEvent::MOUSE_MOVE}) {
            std::string type = t;
            o.addEventListener(type, [this, type, name](Event& e) {
                if (e.target == e.currentTarget) log.push_back(type + "@" + name);
            });
        }
    }
};

TEST_F(InputHover, SequencesForNestedAndSiblingObjects) {
    struct Move {
        double x, y;
        std::vector<std::string> expected;
    };
    const Move moves[] = {
        {10, 10, {"rollOver@outer", "mouseOver@outer", "mouseMove@outer"}},
        {12, 10, {"mouseMove@outer"}},
        {30, 30, {"mouseOut@outer", "rollOver@inner", "mouseOver@inner", "mouseMove@inner"}},
        {10, 10, {"mouseOut@inner", "rollOut@inner", "mouseOver@outer", "mouseMove@outer"}},
        {130, 10, {"mouseOut@outer", "rollOut@outer", "rollOver@sibling", "mouseOver@sibling", "mouseMove@sibling"}},
        // Straight into the nested one: rollOver outermost first.
        {30, 30, {"mouseOut@sibling", "rollOut@sibling", "rollOver@outer", "rollOver@inner", "mouseOver@inner",
                  "mouseMove@inner"}},
        // Out to the bare stage: rollOut innermost first; the stage gets no over of its own.
        {190, 140, {"mouseOut@inner", "rollOut@inner", "rollOut@outer", "mouseMove@stage"}},
        {10, 10, {"rollOver@outer", "mouseOver@outer", "mouseMove@outer"}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(::testing::Message() << "to " << m.x << "," << m.y);
        log.clear();
        hb->move(m.x, m.y);
        frame();
        EXPECT_EQ(log, m.expected);
    }
}

TEST_F(InputHover, RelatedObjectsPointAtTheOtherSide) {
    std::vector<std::pair<std::string, InteractiveObject*>> seen;
    for (const char* t : {MouseEvent::MOUSE_OUT, MouseEvent::MOUSE_OVER, MouseEvent::ROLL_OUT, MouseEvent::ROLL_OVER}) {
        std::string type = t;
        for (auto* o : {outer.get(), sibling.get()})
            o->addEventListener<MouseEvent>(type, [&seen, type](MouseEvent& e) {
                if (e.target == e.currentTarget) seen.push_back({type, e.relatedObject});
            });
    }
    hb->move(10, 10);
    frame();
    seen.clear();
    hb->move(130, 10);
    frame();
    using P = std::pair<std::string, InteractiveObject*>;
    EXPECT_EQ(seen, (std::vector<P>{{"mouseOut", sibling.get()}, {"rollOut", sibling.get()},
                                    {"rollOver", outer.get()}, {"mouseOver", outer.get()}}));
    seen.clear();
    hb->move(190, 140);  // to nothing
    frame();
    EXPECT_EQ(seen, (std::vector<P>{{"mouseOut", nullptr}, {"rollOut", nullptr}}));
}

TEST_F(InputHover, ListenerAddedInRollOverHearsTheSameMotion) {
    int moves = 0;
    sibling->addEventListener(MouseEvent::ROLL_OVER, [&](Event&) {
        sibling->addEventListener(MouseEvent::MOUSE_MOVE, [&](Event&) { ++moves; });
    });
    hb->move(130, 10);
    frame();
    EXPECT_EQ(moves, 1);
}

TEST_F(InputHover, RecheckedEachFrameUnderAStillPointer) {
    hb->move(150, 100);  // over nothing
    frame();
    log.clear();

    // Appears under the pointer: over events without any move.
    auto popup = box("popup", 140, 90, 30, 30);
    record(*popup);
    root().addChild(popup);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"rollOver@popup", "mouseOver@popup"}));
    log.clear();

    // Leaves the stage while something still holds it: the out events still reach it.
    root().removeChild(popup);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOut@popup", "rollOut@popup"}));
    log.clear();

    // Moves out from under the pointer by itself.
    root().addChild(popup);
    frame();
    log.clear();
    popup->setX(0);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOut@popup", "rollOut@popup"}));
    log.clear();
    frame(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputHover, ReparentedUnderThePointerRollsOverTheNewAncestors) {
    hb->move(130, 10);
    frame();
    log.clear();
    // The hovered object moves into outer, still under the pointer: outer newly contains it.
    outer->addChild(sibling);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"rollOver@outer"}));
}

} // namespace
