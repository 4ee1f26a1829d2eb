// Press claims: an object under the pointer may take a left press, and its release, from an
// object drawn over it, when its claim accepts that object.
#include "support/app_HeadlessApp.h"

#include <functional>

using namespace kit;
using apptest::box;
using apptest::EventLog;
using apptest::HeadlessAppTest;

namespace {

// Scene: stage > root > table (0,0 200x150, passes its children on) > ball (20,20 40x40);
// root > rail (40,30 100x20, drawn over the ball's lower right) and dialog (20,80 40x40).
// The ball claims presses over the rail, never over the dialog.
class InputPressClaim : public HeadlessAppTest {
public:
    std::shared_ptr<Sprite> table, ball, rail, dialog;
    EventLog log;

protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        build();
    }
    // The scene afresh.
    void build() {
        root().removeChildren();
        log.clear();
        table = Sprite::create();
        table->setName("table");
        ball = box("ball", 20, 20, 40, 40);
        table->addChild(ball);
        rail = box("rail", 40, 30, 100, 20);
        dialog = box("dialog", 20, 80, 40, 40);
        root().addChild(table);
        root().addChild(rail);
        root().addChild(dialog);
        ball->setPressClaim([this](const InteractiveObject& over) { return &over == rail.get(); });
        for (auto* o : {ball.get(), rail.get(), dialog.get()}) log.listen(*o, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
    }
    void pressAndRelease(Point down, Point up) {
        hb->move(down.x, down.y);
        hb->press();
        hb->move(up.x, up.y);
        hb->release();
        frame();
    }
};

TEST_F(InputPressClaim, AClaimTakesAPressFromWhatItAcceptsOnly) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(InputPressClaim&)> set;
        Point down, up;
        Lines events;
    } cases[] = {
        {"on the ball under the rail", [](InputPressClaim&) {}, {50, 40}, {50, 40},
         Lines{"mouseDown@ball", "mouseUp@ball", "click@ball"}},
        {"on the ball where nothing lies over it", [](InputPressClaim&) {}, {30, 25}, {30, 25},
         Lines{"mouseDown@ball", "mouseUp@ball", "click@ball"}},
        {"on the rail beside the ball", [](InputPressClaim&) {}, {100, 40}, {100, 40},
         Lines{"mouseDown@rail", "mouseUp@rail", "click@rail"}},
        {"on the ball under the rail, released on the rail off the ball", [](InputPressClaim&) {}, {50, 40}, {100, 40},
         Lines{"mouseDown@ball", "mouseUp@rail"}},
        {"on the ball under the dialog, which the claim does not accept",
         [](InputPressClaim& t) { t.dialog->setY(40); }, {30, 50}, {30, 50},
         Lines{"mouseDown@dialog", "mouseUp@dialog", "click@dialog"}},
        {"on the hidden ball under the rail", [](InputPressClaim& t) { t.ball->setVisible(false); }, {50, 40}, {50, 40},
         Lines{"mouseDown@rail", "mouseUp@rail", "click@rail"}},
        {"on the ball whose parent keeps its children's presses",
         [](InputPressClaim& t) { t.table->setMouseChildren(false); }, {50, 40}, {50, 40},
         Lines{"mouseDown@rail", "mouseUp@rail", "click@rail"}},
        {"on the ball with its claim withdrawn", [](InputPressClaim& t) { t.ball->setPressClaim(nullptr); }, {50, 40},
         {50, 40}, Lines{"mouseDown@rail", "mouseUp@rail", "click@rail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        c.set(*this);
        pressAndRelease(c.down, c.up);
        EXPECT_EQ(log.lines, c.events);
    }
}

// The claim is asked at each press, with the object the press would otherwise reach.
TEST_F(InputPressClaim, TheClaimIsAskedAtThePressWithWhatLiesOver) {
    std::vector<std::string> asked;
    bool accept = false;
    ball->setPressClaim([&](const InteractiveObject& over) {
        asked.push_back(over.name());
        return accept;
    });
    pressAndRelease({50, 40}, {50, 40});
    accept = true;
    pressAndRelease({50, 40}, {50, 40});
    EXPECT_EQ(asked, (std::vector<std::string>{"rail", "rail"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseDown@rail", "mouseUp@rail", "click@rail", "mouseDown@ball",
                                                   "mouseUp@ball", "click@ball"}));
}

} // namespace
