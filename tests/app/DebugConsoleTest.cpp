// The debug console and the debugger: the level mask, the log text, the Home key on release,
// and the print operations that drop their texts; plus the console that start-up builds.
#include "HeadlessClient.h"
#include "TraceCapture.h"

#include "app/DebugConsole.h"
#include "app/Debugger.h"
#include "app/Program.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Builds consoles directly from constructor arguments and checks their recorded text, line count
// and child objects without a running client. The key tests instead put a console on
// Program::_debugLayer and feed key events to a HeadlessClient, whose frames deliver them. Two
// tests go through the shared pointer Debugger::console: one reads the console that start-up left
// there, the other lends it a local console and has to take it back before that console is
// destroyed.
constexpr unsigned HOME = 36;

struct MaskCase {
    int mask;
    int flags;
    bool recorded;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported with
// its mask and flags instead of a dump of the struct's bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << "mask " << c.mask << ", flags " << c.flags; }

class DebugConsoleMask : public ::testing::TestWithParam<MaskCase> {};

// Each case sends one text through a fresh console. A recorded text gives one line and the text
// itself; a dropped one must leave both the count and the text untouched.
TEST_P(DebugConsoleMask, RecordsATextWhoseFlagsShareABitWithTheMask) {
    const MaskCase c = GetParam();
    DebugConsole console(true, true, c.mask);
    console.send("line", c.flags);
    EXPECT_EQ(console.lines(), c.recorded ? 1 : 0);
    EXPECT_EQ(console.text(), c.recorded ? "line" : "");
}

// The test is for any shared bit, not for equality or rank: FLAGS_FATAL as mask takes a text sent
// with FLAGS_ALL, while WARNING|ERROR drops a FATAL one. Flags of 0 share no bit with any mask, so
// even FLAGS_ALL drops that text.
INSTANTIATE_TEST_SUITE_P(
    Levels, DebugConsoleMask,
    ::testing::Values(MaskCase{Debugger::FLAGS_TRACE, Debugger::FLAGS_WARNING, false},
                      MaskCase{Debugger::FLAGS_TRACE, Debugger::FLAGS_TRACE, true},
                      MaskCase{Debugger::FLAGS_TRACE, Debugger::FLAGS_ALL, true},
                      MaskCase{Debugger::FLAGS_FATAL, Debugger::FLAGS_ALL, true},
                      MaskCase{Debugger::FLAGS_WARNING | Debugger::FLAGS_ERROR, Debugger::FLAGS_FATAL, false},
                      MaskCase{Debugger::FLAGS_ALL, Debugger::FLAGS_ERROR, true},
                      MaskCase{Debugger::FLAGS_ALL, 0, false}));

// The break goes between texts, not after each one. Three texts, the last of them empty, therefore
// give two breaks, and the empty text still counts as a line: "first\nsecond\n" is 3 lines.
TEST(DebugConsoleLog, JoinsTextsWithLineBreaksAndStartsAfreshAfterClear) {
    DebugConsole console(true, true, Debugger::FLAGS_ALL);
    console.send("first", Debugger::FLAGS_TRACE);
    console.feed("second");
    console.send("", Debugger::FLAGS_ERROR);
    EXPECT_EQ(console.text(), "first\nsecond\n");
    EXPECT_EQ(console.lines(), 3);
    EXPECT_EQ(console._textField->text(), console.text());

    console.clear();
    EXPECT_EQ(console.text(), "");
    EXPECT_EQ(console._textField->text(), "");
    EXPECT_EQ(console.lines(), 0);
    // Clearing empties the log but leaves the mask alone, so the next text is still recorded, and
    // without a leading break.
    EXPECT_EQ(console.flags(), Debugger::FLAGS_ALL);
    console.feed("third");
    EXPECT_EQ(console.text(), "third");
}

TEST(DebugConsoleLog, FollowsTheLastLineAndScrollsBackOnClear) {
    DebugConsole console(true, true, Debugger::FLAGS_TRACE, 0xFFFFFF, 300, 60);
    // Forty lines cannot fit in a console 60 high, so the field has to scroll. Without that
    // overflow maxScrollV would stay at 1 and the check on following the last line would prove
    // nothing.
    for (int i = 0; i < 40; ++i) console.feed("line " + std::to_string(i));
    EXPECT_GT(console._textField->maxScrollV(), 1);
    EXPECT_EQ(console._textField->scrollV(), console._textField->maxScrollV());
    console.clear();
    EXPECT_EQ(console._textField->scrollV(), 1);
}

// A console constructed as disabled has a mask of 0, whatever mask was passed in. setEnabled(true)
// does not bring the passed mask back, so a send still finds no shared bit and records nothing.
TEST(DebugConsoleLog, ADisabledConsoleRecordsNothingEvenOnceEnabled) {
    DebugConsole console(false, true, Debugger::FLAGS_ALL);
    console.send("x", Debugger::FLAGS_ALL);
    EXPECT_EQ(console.lines(), 0);
    EXPECT_EQ(console.flags(), 0);
    console.setEnabled(true);
    console.send("x", Debugger::FLAGS_ALL);
    EXPECT_EQ(console.lines(), 0);
}

// The second constructor argument is false here and true in the other tests, yet the console
// starts hidden either way. Fractional sizes lose their fraction: 320.7 by 200.2 gives a bitmap of
// 320 by 200. The child order matters, since index 0 is drawn beneath index 1.
TEST(DebugConsoleBuild, BackgroundUnderTheTextAndHiddenAtFirst) {
    DebugConsole console(true, false, Debugger::FLAGS_TRACE, 0x00FF00, 320.7, 200.2);
    EXPECT_FALSE(console.visible());
    EXPECT_FALSE(console.mouseEnabled());
    EXPECT_FALSE(console.mouseChildren());
    ASSERT_EQ(console.numChildren(), 2);
    EXPECT_EQ(console.getChildAt(0), console.background);
    EXPECT_EQ(console.getChildAt(1), console._textField);
    auto data = console.background->bitmapData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->width(), 320);
    EXPECT_EQ(data->height(), 200);
    // Grey 0x222222 at alpha 0x66, within the rounding of premultiplied storage.
    const std::uint32_t px = data->getPixel32(5, 5);
    EXPECT_EQ(px >> 24, 0x66u);
    // The shifts pick red, green and blue in turn. As an example of the tolerance: 0x22 is 34 and
    // 0x66 is 102, so the premultiplied value is 34 * 102 / 255 = 13.6; stored as 14, it reads
    // back as 14 * 255 / 102 = 35, one off.
    for (int shift : {16, 8, 0}) EXPECT_NEAR(double((px >> shift) & 0xFF), 0x22, 1.0);
    EXPECT_TRUE(console._textField->multiline());
    EXPECT_TRUE(console._textField->wordWrap());
    const kit::TextFormat f = console._textField->defaultTextFormat();
    EXPECT_EQ(f.font, "Arial");
    EXPECT_EQ(f.bold, true);
    EXPECT_EQ(f.size, 12);
    EXPECT_EQ(f.color, 0x00FF00u);
}

TEST(DebugConsoleBuild, UnusableSizesStillGiveAConsole) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero, negative, not-a-number and far too large sides must each still end in a real bitmap at
    // least one pixel wide. NaN needs a case of its own because every ordered comparison with it
    // is false, so a plain range check can let it through.
    for (double side : {0.0, -20.0, nan, 1e12}) {
        DebugConsole console(true, true, Debugger::FLAGS_TRACE, 0xFFFFFF, side, side);
        console.feed("still works");
        EXPECT_EQ(console.lines(), 1);
        ASSERT_TRUE(console.background->bitmapData());
        EXPECT_GE(console.background->bitmapData()->width(), 1);
    }
}

// The direct toggle ignores the enabled flag, unlike the Home key, which a disabled console does
// not answer.
TEST(DebugConsoleToggle, WorksWhetherEnabledOrNot) {
    DebugConsole console(false, true, Debugger::FLAGS_TRACE);
    console.SetDebugVisibleToggle();
    EXPECT_TRUE(console.visible());
    console.SetDebugVisibleToggle();
    EXPECT_FALSE(console.visible());
}

// The Home key on a whole client's stage.
class DebugConsoleKeys : public ::testing::Test {
protected:
    // A frame runs after each event, so the press is handled before the release is sent.
    void press(unsigned key) {
        client.backend().keyDown(key);
        client.frames(1);
        client.backend().keyUp(key);
        client.frames(1);
    }
    HeadlessClient client;
};

TEST_F(DebugConsoleKeys, HomeShowsAndHidesAnEnabledConsoleOnRelease) {
    auto console = std::make_shared<DebugConsole>(true, true, Debugger::FLAGS_TRACE);
    Program::_debugLayer->addChild(console);
    client.backend().keyDown(HOME);
    client.frames(1);
    // Holding the key down changes nothing; the toggle belongs to the release.
    EXPECT_FALSE(console->visible());
    client.backend().keyUp(HOME);
    client.frames(1);
    EXPECT_TRUE(console->visible());
    press(HOME);
    EXPECT_FALSE(console->visible());
    press(35);  // End
    press(13);
    EXPECT_FALSE(console->visible());
}

// Enabling does restore the key, although it does not restore the mask. The press made while
// disabled is not remembered either: a single press afterwards shows the console.
TEST_F(DebugConsoleKeys, HomeWorksOnceADisabledConsoleIsEnabled) {
    auto console = std::make_shared<DebugConsole>(false, true, Debugger::FLAGS_TRACE);
    Program::_debugLayer->addChild(console);
    press(HOME);
    EXPECT_FALSE(console->visible());
    console->setEnabled(true);
    press(HOME);
    EXPECT_TRUE(console->visible());
}

// The fixture's client is already running, so this starts a second one with the parameter set and
// then reads Debugger::console. Its mask of 0 means that it also records nothing.
TEST_F(DebugConsoleKeys, StartUpBuildsADisabledConsoleWhateverTheParameters) {
    HeadlessClient withDebugger({"debugger=true"});
    ASSERT_TRUE(Debugger::console);
    EXPECT_FALSE(Debugger::console->enabled());
    EXPECT_EQ(Debugger::console->flags(), 0);
    EXPECT_FALSE(Debugger::console->visible());
    withDebugger.backend().keyDown(HOME);
    withDebugger.backend().keyUp(HOME);
    withDebugger.frames(2);
    EXPECT_FALSE(Debugger::console->visible());
}

TEST(Debugger, PrintLeavesNoTraceAnywhere) {
    DebugConsole console(true, true, Debugger::FLAGS_ALL);
    // The console lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would delete an object it does not own.
    Debugger::console = std::shared_ptr<DebugConsole>(&console, [](DebugConsole*) {});
    TraceCapture traces;
    Debugger::print("dropped");
    Debugger::print("");
    Debugger::print_r(42, 3, "dropped too");
    Debugger::print_r(std::string("value"), -1, "");
    // The static pointer would outlive the local console and dangle in later tests if it were not
    // reset here.
    Debugger::console.reset();
    EXPECT_TRUE(traces.lines.empty());
    EXPECT_EQ(console.lines(), 0);
}

} // namespace
