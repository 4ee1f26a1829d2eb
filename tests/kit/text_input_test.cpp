// Input fields: typing, editing keys, selection, maxChars, the blinking caret and keeping
// the caret in view.
#include "support/text_fixture.h"

#include "kit/Scheduler.h"

namespace kit::test {
namespace {

// Drives input fields directly with typed text, key-down events and presses, then checks the text,
// selection, caret and scroll position they leave. input() builds a field whose CHANGE events add
// to one counter, and key() builds an event from a key code and modifiers; typed characters go
// separately through editText. Fields of a test share the counter, so a table has to zero it
// before each row. The blink test sets the scheduler's clock and sends the frames itself, so it
// does not wait for real time.
class TextInput : public TextTest {
protected:
    std::shared_ptr<TextField> input(const std::string& text) {
        auto f = field(text);
        f->setType("input");
        // The listener goes on after the field is filled, so the starting text is not counted as a
        // change.
        f->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
        return f;
    }
    static KeyboardEvent key(unsigned code, bool shift = false, bool ctrl = false) {
        KeyboardEvent k(KeyboardEvent::KEY_DOWN, true);
        k.keyCode = code;
        k.shiftKey = shift;
        k.ctrlKey = ctrl;
        return k;
    }
    int changes = 0;
};

enum Key : unsigned { Back = 8, Enter = 13, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Del = 46, A = 65 };

TEST_F(TextInput, KeysAndTypingEditAtTheCaret) {
    struct Case {
        const char* text;
        int anchor, caret;    // the selection before
        const char* typed;    // typed text, or null for the key
        unsigned key;
        bool shift;
        const char* result;
        int selBegin, selEnd;  // after; equal for a plain caret
    };
    // Positions count characters, not bytes: the two-byte é typed over 1 to 2 leaves the caret at
    // 2. Its literal is split because \xA9c would be read as one hex escape. A selection may run
    // backwards, and Shift moves the caret while the anchor stays, so Left from 2 selects 1 to 2.
    const Case cases[] = {
        {"abc", 3, 3, "d", 0, false, "abcd", 4, 4},
        {"abc", 0, 0, "x", 0, false, "xabc", 1, 1},
        {"abc", 1, 2, "XY", 0, false, "aXYc", 3, 3},
        {"abc", 2, 1, "\xC3\xA9", 0, false, "a\xC3\xA9" "c", 2, 2},
        {"abc", 1, 1, "\x01\x7F", 0, false, "abc", 1, 1},  // control characters are not typed
        {"abc", 3, 3, nullptr, Back, false, "ab", 2, 2},
        {"abc", 0, 0, nullptr, Back, false, "abc", 0, 0},
        {"abc", 0, 3, nullptr, Back, false, "", 0, 0},
        {"abc", 0, 0, nullptr, Del, false, "bc", 0, 0},
        {"abc", 3, 3, nullptr, Del, false, "abc", 3, 3},
        {"abc", 3, 1, nullptr, Del, false, "a", 1, 1},
        {"abc", 1, 1, nullptr, Left, false, "abc", 0, 0},
        {"abc", 0, 0, nullptr, Left, false, "abc", 0, 0},
        {"abc", 1, 3, nullptr, Left, false, "abc", 1, 1},  // a selection collapses to its start
        {"abc", 1, 3, nullptr, Right, false, "abc", 3, 3},
        {"abc", 3, 3, nullptr, Right, false, "abc", 3, 3},
        {"abc", 1, 1, nullptr, Right, true, "abc", 1, 2},
        {"abc", 2, 2, nullptr, Left, true, "abc", 1, 2},
        {"abc", 2, 2, nullptr, Home, false, "abc", 0, 0},
        {"abc", 1, 1, nullptr, End, true, "abc", 1, 3},
        {"ab\ncd", 4, 4, nullptr, Home, false, "ab\ncd", 3, 3},  // Home and End keep to the line
        {"ab\ncd", 1, 1, nullptr, End, false, "ab\ncd", 2, 2},
        {"ab\ncd", 4, 4, nullptr, Up, false, "ab\ncd", 1, 1},
        {"ab\ncd", 1, 1, nullptr, Down, false, "ab\ncd", 4, 4},
        {"ab\ncd", 3, 3, nullptr, Back, false, "abcd", 2, 2},  // Backspace joins lines
        {"ab", 2, 2, nullptr, Enter, false, "ab", 2, 2},          // one line: Enter edits nothing
        {"abc", 1, 1, nullptr, A, false, "abc", 1, 1},           // a letter key alone types nothing
    };
    for (const Case& c : cases) {
        changes = 0;
        auto f = input(c.text);
        f->setSelection(c.anchor, c.caret);
        if (c.typed) f->editText(c.typed);
        else f->editKeyDown(key(c.key, c.shift));
        std::string what = std::string(c.text) + " / " + (c.typed ? c.typed : std::to_string(c.key));
        EXPECT_EQ(f->text(), c.result) << what;
        EXPECT_EQ(f->selectionBeginIndex(), c.selBegin) << what;
        EXPECT_EQ(f->selectionEndIndex(), c.selEnd) << what;
        // An edit that alters the text sends one CHANGE, even when it replaces a selection, and
        // one that alters nothing sends none.
        EXPECT_EQ(changes, f->text() != c.text ? 1 : 0) << what;
    }
}

TEST_F(TextInput, EnterBreaksOnlyMultilineFieldsAndCtrlASelectsAll) {
    auto f = input("ab");
    f->setMultiline(true);
    f->setSelection(1, 1);
    f->editKeyDown(key(Enter));
    EXPECT_EQ(f->text(), "a\nb");
    EXPECT_EQ(f->caretIndex(), 2);
    EXPECT_EQ(f->numLines(), 2);
    f->editKeyDown(key(A, false, true));
    EXPECT_EQ(f->selectionBeginIndex(), 0);
    EXPECT_EQ(f->selectionEndIndex(), 3);
}

TEST_F(TextInput, OnlyInputFieldsTakeTypingAndTheFocus) {
    auto f = field("abc");
    EXPECT_FALSE(f->takesFocusOnPress());
    f->setSelection(3, 3);
    f->editText("d");
    f->editKeyDown(key(Back));
    EXPECT_EQ(f->text(), "abc");
    f->setType("input");
    EXPECT_TRUE(f->takesFocusOnPress());
    f->setType("bogus");  // ignored with a trace line
    EXPECT_EQ(f->type(), "input");
    EXPECT_TRUE(trace.contains("unknown type"));
}

TEST_F(TextInput, MaxCharsRefusesTypingButNotCode) {
    auto f = input("abc");
    f->setMaxChars(5);
    f->setSelection(3, 3);
    // Three characters are there and five allowed, so two of the four fit and the rest is dropped.
    // The next call finds no room and sends no CHANGE.
    f->editText("defg");
    EXPECT_EQ(f->text(), "abcde");
    f->editText("x");
    EXPECT_EQ(f->text(), "abcde");
    EXPECT_EQ(changes, 1);
    // Typing over a selection has the room the selection frees.
    f->setSelection(0, 2);
    // Five characters less the two selected leave three, so two of XYZ fit.
    f->editText("XYZ");
    EXPECT_EQ(f->text(), "XYcde");
    // Code is not limited; typing is refused while over the limit.
    f->setText("a much longer text");
    EXPECT_EQ(f->length(), 18);
    // At 18 characters the field is already past its limit of 5: typing adds nothing, but the
    // surplus is not cut either.
    f->setSelection(18, 18);
    f->editText("!");
    EXPECT_EQ(f->length(), 18);
    f->appendText("!");
    EXPECT_EQ(f->length(), 19);
    // 0 means no limit.
    f->setMaxChars(0);
    f->editText("?");
    EXPECT_EQ(f->length(), 20);
}

TEST_F(TextInput, SetSelectionClampsAndPutsTheCaretAtItsEnd) {
    auto f = input("hello");
    struct Case {
        int b, e, caret, begin, end;
    };
    // Both ends are clamped to 0..5 and the second becomes the caret, so 4,1 puts it at 1 while
    // begin and end still read 1 and 4.
    const Case cases[] = {{0, 0, 0, 0, 0}, {1, 4, 4, 1, 4}, {4, 1, 1, 1, 4}, {-3, 99, 5, 0, 5}, {7, 7, 5, 5, 5}};
    for (const Case& c : cases) {
        f->setSelection(c.b, c.e);
        EXPECT_EQ(f->caretIndex(), c.caret) << c.b << "," << c.e;
        EXPECT_EQ(f->selectionBeginIndex(), c.begin) << c.b << "," << c.e;
        EXPECT_EQ(f->selectionEndIndex(), c.end) << c.b << "," << c.e;
    }
    // Text set by code keeps the selection within it.
    f->setSelection(5, 5);
    f->setText("hi");
    EXPECT_EQ(f->caretIndex(), 2);
    // replaceSelectedText edits as typing would, whatever the type and limit.
    f->setMaxChars(2);
    // The field is already full at 2, yet swapping one character for two is let through and gives
    // 3.
    f->setSelection(0, 1);
    f->replaceSelectedText("HH");
    EXPECT_EQ(f->text(), "HHi");
    EXPECT_EQ(f->caretIndex(), 2);
}

TEST_F(TextInput, TheCaretBlinksEvery500msWhileFocused) {
    auto f = input("");
    auto stage = stageWith(f);
    Scheduler& s = Scheduler::instance();
    auto frameAt = [&](std::int64_t ms) {
        s.setNow(ms);
        s.broadcastEnterFrame();
    };

    frameAt(0);
    EXPECT_FALSE(f->caretShown());  // no focus
    stage->setFocus(f);
    // The blink is timed from this first focused frame, not from setFocus at 0: the caret goes out
    // at 600, 500 ms after 100, and returns at 1100.
    frameAt(100);
    EXPECT_TRUE(f->caretShown());
    std::uint64_t v = f->version();

    struct Step {
        std::int64_t at;
        bool shown;
        bool redrawn;
    };
    // The version moves just when the caret flips, so frames between flips, such as 599 or 1000,
    // cost no redraw.
    const Step steps[] = {
        {400, true, false}, {599, true, false}, {600, false, true}, {1000, false, false}, {1100, true, true},
        {1600, false, true},
    };
    for (const Step& st : steps) {
        frameAt(st.at);
        EXPECT_EQ(f->caretShown(), st.shown) << st.at;
        EXPECT_EQ(f->version() != v, st.redrawn) << st.at;
        v = f->version();
    }
    // Typing shows the caret at once and restarts the blink.
    f->editText("x");
    EXPECT_TRUE(f->caretShown());
    // The text was typed at 1600, so the restarted blink runs to 2100 and the caret is still on at
    // 2050.
    frameAt(2050);
    EXPECT_TRUE(f->caretShown());
    // A selection hides it; so does losing the focus, which redraws at the next frame.
    f->setSelection(0, 1);
    EXPECT_FALSE(f->caretShown());
    f->setSelection(1, 1);
    stage->setFocus(nullptr);
    // Read after the focus is gone, so the change checked below has to come from the frame at
    // 2100.
    v = f->version();
    frameAt(2100);
    EXPECT_FALSE(f->caretShown());
    EXPECT_NE(f->version(), v);
}

TEST_F(TextInput, AOneLineFieldScrollsSidewaysToKeepTheCaretVisible) {
    auto f = input("");
    f->setWidth(60);
    int scrolls = 0;
    f->addEventListener(Event::SCROLL, [&](Event&) { ++scrolls; });
    f->editText("a line far too long for this small box");
    EXPECT_GT(f->maxScrollH(), 0);
    EXPECT_DOUBLE_EQ(f->scrollH(), f->maxScrollH());
    EXPECT_GT(scrolls, 0);
    f->editKeyDown(key(Home));
    EXPECT_EQ(f->scrollH(), 0);
    f->editKeyDown(key(End));
    EXPECT_DOUBLE_EQ(f->scrollH(), f->maxScrollH());
}

TEST_F(TextInput, AMultilineFieldScrollsDownToTheCaret) {
    auto f = input("");
    f->setMultiline(true);
    // The 4 is the gutter of 2 above and below, which leaves room for exactly two lines. Even an
    // empty field has one line to measure.
    f->setHeight(4 + 2 * f->getLineMetrics(0).height);
    for (const char* line : {"one", "two", "three", "four"}) {
        // The first pass finds the field empty and skips Enter, so four lines get three breaks.
        if (f->length()) f->editKeyDown(key(Enter));
        f->editText(line);
    }
    EXPECT_EQ(f->numLines(), 4);
    EXPECT_EQ(f->scrollV(), 3);
    EXPECT_EQ(f->bottomScrollV(), 4);
    f->editKeyDown(key(Home, false, true));  // Ctrl+Home: the start of the text
    EXPECT_EQ(f->caretIndex(), 0);
    EXPECT_EQ(f->scrollV(), 1);
}

TEST_F(TextInput, APressPutsTheCaretAtTheNearestPosition) {
    auto f = input("abcdef");
    f->setWidth(300);
    const double h = f->getLineMetrics(0).height;
    f->pointerPressed({1000, h / 2});
    EXPECT_EQ(f->caretIndex(), 6);
    f->pointerPressed({0, h / 2});
    EXPECT_EQ(f->caretIndex(), 0);
    // A selection is set first so that the press is seen to drop it as well as move the caret.
    f->setSelection(0, 3);
    f->pointerPressed({1000, 90});  // below the text: the end of the last line
    EXPECT_EQ(f->selectionBeginIndex(), 6);
    EXPECT_EQ(f->selectionEndIndex(), 6);
}

} // namespace
} // namespace kit::test
