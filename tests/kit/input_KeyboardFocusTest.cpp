// Keyboard and focus: where keys go, the editing hooks, focus by press, focus lost off stage,
// and the key-code mapping.
#include "support/app_HeadlessApp.h"

#include "kit/KeyCodes.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>

using namespace kit;
using apptest::box;
using apptest::HeadlessAppTest;

namespace {

// An input-field stand-in: takes the focus on a press and records the editing hooks.
class Field : public Sprite {
public:
    // The drawn rectangle gives the field something to hit. With the positions set in SetUp, a
    // covers (10,10) to (60,30) and b covers (10,50) to (60,70), which is why presses at (20,15)
    // and (20,55) reach them.
    explicit Field(std::vector<std::string>& log) : log_(log) {
        graphics().beginFill(0xFFFFFF);
        graphics().drawRect(0, 0, 50, 20);
    }
    // This answer is what sets a field apart from the panel: a left press on a field gives it the
    // focus, while one on the panel clears the focus.
    bool takesFocusOnPress() const override { return true; }
    // The name is read when the hook runs, not at construction, so setName may follow make_shared.
    void editKeyDown(const KeyboardEvent& e) override { log_.push_back(name() + " edit " + std::to_string(e.keyCode)); }
    void editText(const std::string& t) override { log_.push_back(name() + " text " + t); }

private:
    // A reference to the fixture's log, so that hook entries and listener entries fall into one
    // sequence and their order can be compared.
    std::vector<std::string>& log_;
};

class InputKeys : public HeadlessAppTest {
protected:
    std::vector<std::string> log;
    std::shared_ptr<Field> a, b;
    std::shared_ptr<Sprite> panel;
    void SetUp() override {
        HeadlessAppTest::SetUp();
        // The panel ends at y 100, so (150,80) hits the panel itself and (150,140) hits the bare
        // stage.
        panel = box("panel", 0, 0, 200, 100);  // a and b sit inside it
        a = std::make_shared<Field>(log);
        a->setName("a");
        a->setX(10);
        a->setY(10);
        b = std::make_shared<Field>(log);
        b->setName("b");
        b->setX(10);
        b->setY(50);
        panel->addChild(a);
        panel->addChild(b);
        root().addChild(panel);
        for (auto* o : std::initializer_list<InteractiveObject*>{a.get(), b.get(), panel.get(), &stage()}) {
            std::string name = o == &stage() ? "stage" : o->name();
            for (const char* t : {FocusEvent::FOCUS_IN, FocusEvent::FOCUS_OUT, KeyboardEvent::KEY_DOWN,
                                  KeyboardEvent::KEY_UP, MouseEvent::MOUSE_DOWN}) {
                std::string type = t;
                // Type and name are captured by value because the loop variables are gone by the
                // time an event fires.
                o->addEventListener(type, [this, type, name](Event& e) {
                    // The stage is tested first because it is logged under a fixed name. The cast
                    // is unchecked, so whatever else is a target here has to be a DisplayObject.
                    std::string target = e.target == &stage() ? std::string("stage") : static_cast<DisplayObject*>(e.target)->name();
                    log.push_back(type + "@" + name + (e.target == e.currentTarget ? "" : " from " + target));
                });
            }
        }
    }
};

// The first half has no focus, so the stage itself is the target and no hook runs. In the second
// half each keyDown climbs from b through the panel to the stage, and only then does the edit hook
// run.
TEST_F(InputKeys, KeysGoToTheStageWithoutFocusAndBubbleFromTheFocus) {
    std::vector<KeyboardEvent> keys;
    // Copies are kept because the fields are checked after dispatch. The order is: 0 the unfocused
    // A, 1 Shift, 2 the first A under Shift, 3 its repeat.
    stage().addEventListener<KeyboardEvent>(KeyboardEvent::KEY_DOWN, [&](KeyboardEvent& e) { keys.push_back(e); });
    hb->keyDown(Keyboard::A, 'a');
    hb->keyUp(Keyboard::A, 'a');
    hb->typeText("a");  // no focus: nobody edits
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"keyDown@stage", "keyUp@stage"}));

    log.clear();
    stage().setFocus(b);
    hb->keyDown(Keyboard::SHIFT);
    hb->keyDown(Keyboard::A, 'A');
    hb->keyDown(Keyboard::A, 'A', true);  // held: the key repeats
    // The text arrives in one editText call, both characters together, and separately from the key
    // events.
    hb->typeText("AÄ");
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "focusIn@b", "focusIn@panel from b", "focusIn@stage from b",
                       "keyDown@b", "keyDown@panel from b", "keyDown@stage from b", "b edit 16",
                       "keyDown@b", "keyDown@panel from b", "keyDown@stage from b", "b edit 65",
                       "keyDown@b", "keyDown@panel from b", "keyDown@stage from b", "b edit 65",
                       "b text AÄ"}));
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[2].keyCode, 65u);
    EXPECT_EQ(keys[2].charCode, unsigned('A'));
    EXPECT_TRUE(keys[2].shiftKey);
    EXPECT_FALSE(keys[1].shiftKey);  // the Shift key's own event comes before it is held
}

// The listener drops the focus in the middle of the keyDown dispatch. Since the edit hook comes
// after the event, the focus has to be looked at again at that point, or a field that just gave it
// up would still edit.
TEST_F(InputKeys, EditingOnlyWhileTheFieldStillHoldsTheFocus) {
    stage().setFocus(a);
    a->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event&) { stage().setFocus(nullptr); });
    frame();
    log.clear();
    hb->keyDown(Keyboard::ENTER, 13);
    frame();
    // Only the hook's entry is counted, because the log also holds the keyDown and focusOut lines
    // of this press.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a edit 13"), 0);
}

TEST_F(InputKeys, PressFocusesFieldsAndClearsElsewhereBeforeMouseDown) {
    struct Case {
        double x, y;
        MouseButton button;
        std::vector<std::string> expected;
    };
    // The rows depend on their order, as the focus carries over from one to the next. The second
    // row expects no focusIn because a already holds the focus, and the last expects no focusOut
    // because the row before cleared it.
    const Case cases[] = {
        {20, 15, MouseButton::Left,
         {"focusIn@a", "focusIn@panel from a", "focusIn@stage from a", "mouseDown@a", "mouseDown@panel from a",
          "mouseDown@stage from a"}},
        {20, 15, MouseButton::Left, {"mouseDown@a", "mouseDown@panel from a", "mouseDown@stage from a"}},
        // From one field to another: out first, then in.
        {20, 55, MouseButton::Left,
         {"focusOut@a", "focusOut@panel from a", "focusOut@stage from a", "focusIn@b", "focusIn@panel from b",
          "focusIn@stage from b", "mouseDown@b", "mouseDown@panel from b", "mouseDown@stage from b"}},
        // The right button never moves the focus.
        {150, 80, MouseButton::Right, {}},
        // Anything that does not take the focus clears it.
        {150, 80, MouseButton::Left,
         {"focusOut@b", "focusOut@panel from b", "focusOut@stage from b", "mouseDown@panel",
          "mouseDown@stage from panel"}},
        {150, 140, MouseButton::Left, {"mouseDown@stage"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        log.clear();
        hb->move(c.x, c.y);
        hb->click(c.button);
        frame();
        EXPECT_EQ(log, c.expected);
    }
}

// The press on the panel clears the focus before mouseDown is sent, so what the handler sets
// remains. If the clearing came after the event, b would lose the focus again at once.
TEST_F(InputKeys, MouseDownHandlerMaySetTheFocusItself) {
    panel->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { stage().setFocus(b); });
    hb->clickAt(150, 80);
    frame();
    EXPECT_EQ(stage().focus(), b.get());
}

TEST_F(InputKeys, TabDoesNotMoveTheFocus) {
    stage().setFocus(a);
    hb->keyDown(Keyboard::TAB, 9);
    frame();
    EXPECT_EQ(stage().focus(), a.get());
}

TEST_F(InputKeys, FocusLostWhenTheHolderOrItsParentLeavesTheStage) {
    stage().setFocus(b);
    log.clear();
    root().removeChild(panel);
    // No frame runs between the removal and these checks: the focus is cleared and focusOut
    // delivered within removeChild itself.
    EXPECT_EQ(stage().focus(), nullptr);
    EXPECT_EQ(log.front(), "focusOut@b");
    log.clear();
    hb->keyDown(Keyboard::A, 'a');
    hb->typeText("a");
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"keyDown@stage"}));
}

TEST(InputKeyCodes, MapsWindowSystemKeysToKitCodes) {
    struct Case {
        SDL_Keycode key;
        unsigned code;
        unsigned plainChar;
        unsigned shiftedChar;
    };
    // A letter keeps one key code whether or not Shift is down; only the character changes. Both
    // Enter keys share 13, while keypad 7 has its own code 103 but the character of the digit.
    // Delete has code 46 and character 127. A zero code marks a key with no mapping, and a zero
    // character a key that types nothing.
    const Case cases[] = {
        {SDLK_a, 65, 'a', 'A'},           {SDLK_z, 90, 'z', 'Z'},
        {SDLK_0, 48, '0', ')'},           {SDLK_9, 57, '9', '('},
        {SDLK_RETURN, 13, 13, 13},        {SDLK_KP_ENTER, 13, 13, 13},
        {SDLK_BACKSPACE, 8, 8, 8},        {SDLK_TAB, 9, 9, 9},
        {SDLK_ESCAPE, 27, 27, 27},        {SDLK_SPACE, 32, ' ', ' '},
        {SDLK_PAGEUP, 33, 0, 0},          {SDLK_PAGEDOWN, 34, 0, 0},
        {SDLK_END, 35, 0, 0},             {SDLK_HOME, 36, 0, 0},
        {SDLK_LEFT, 37, 0, 0},            {SDLK_UP, 38, 0, 0},
        {SDLK_RIGHT, 39, 0, 0},           {SDLK_DOWN, 40, 0, 0},
        {SDLK_DELETE, 46, 127, 127},      {SDLK_F1, 112, 0, 0},
        {SDLK_F12, 123, 0, 0},            {SDLK_LSHIFT, 16, 0, 0},
        {SDLK_RCTRL, 17, 0, 0},           {SDLK_LALT, 18, 0, 0},
        {SDLK_KP_7, 103, '7', '7'},       {SDLK_SLASH, 191, '/', '?'},
        {SDLK_SEMICOLON, 186, ';', ':'},  {SDLK_F13, 0, 0, 0},
        {SDLK_LGUI, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(keyCodeFromSdl(c.key), c.code);
        EXPECT_EQ(charCodeFromSdl(c.key, false), c.plainChar);
        EXPECT_EQ(charCodeFromSdl(c.key, true), c.shiftedChar);
    }
}

} // namespace
