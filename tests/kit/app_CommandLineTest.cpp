// Start-up parameters and window attributes from the command line.
#include "support/app_HeadlessApp.h"

#include "kit/CommandLine.h"

#include <map>

using namespace kit;

namespace {

// Feeds argument lists to CommandLine::parse and checks the two results it fills: the parameters
// map, and the window options, where a usable --window- attribute replaces a default. The last
// test goes through the argc/argv form instead of a list. Where window attributes are given, a
// trace capture also tells whether parse complained about them.
TEST(AppCommandLine, ParametersFromArguments) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> expected;
    };
    // Whole maps are compared, so an argument that must leave nothing behind, such as "plain",
    // fails its row if it adds a key, while "empty=" must add one with an empty value.
    const Case cases[] = {
        {{"server=127.0.0.1"}, {{"server", "127.0.0.1"}}},
        {{"a=\"x y\"", "b='q'"}, {{"a", "x y"}, {"b", "q"}}},
        // Only one enclosing pair goes; unmatched or inner quotes stay.
        {{"a=\"\"x\"\"", "b=\"open", "c=mid\"dle\""}, {{"a", "\"x\""}, {"b", "\"open"}, {"c", "mid\"dle\""}}},
        {{"a=1", "a=2"}, {{"a", "2"}}},
        // The "=" must come after the first character; the value may hold more of them.
        {{"=x", "k==v", "url=http://h/?a=b"}, {{"k", "=v"}, {"url", "http://h/?a=b"}}},
        {{"empty=", "plain", "-v", ""}, {{"empty", ""}}},
        // Window attributes are not parameters.
        {{"--window-width=800", "--other=1"}, {{"--other", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(CommandLine::parse(c.args).parameters, c.expected);
    }
}

TEST(AppCommandLine, WindowAttributesOverrideDefaults) {
    WindowOptions defaults;
    defaults.title = "Game";
    // Created before the parse, so that the check for no lines below covers it.
    apptest::TraceCapture traces;
    CommandLine cl = CommandLine::parse({"--window-width=800", "--window-height=600", "--window-fullscreen=1",
                                         "--window-vsync=false", "--window-resizable=0",
                                         "--window-title=\"Two words\""},
                                        defaults);
    EXPECT_EQ(cl.window.width, 800);
    EXPECT_EQ(cl.window.height, 600);
    EXPECT_TRUE(cl.window.fullscreen);
    EXPECT_FALSE(cl.window.vsync);
    EXPECT_FALSE(cl.window.resizable);
    EXPECT_EQ(cl.window.title, "Two words");
    EXPECT_TRUE(traces.lines().empty());

    // An attribute without "=" still switches the flag on.
    CommandLine bare = CommandLine::parse({"--window-fullscreen"});
    EXPECT_TRUE(bare.window.fullscreen);
}

TEST(AppCommandLine, BadWindowAttributesAreTracedAndIgnored) {
    // In order: negative, not a number, beyond a 32-bit int, trailing letters, not a boolean,
    // unknown attribute.
    const char* bad[] = {"--window-width=-5", "--window-width=abc", "--window-height=99999999999",
                         "--window-width=12px", "--window-fullscreen=maybe", "--window-depth=3"};
    for (const char* a : bad) {
        SCOPED_TRACE(a);
        apptest::TraceCapture traces;
        CommandLine cl = CommandLine::parse(std::vector<std::string>{a});
        EXPECT_EQ(cl.window.width, 950);
        EXPECT_EQ(cl.window.height, 700);
        EXPECT_FALSE(cl.window.fullscreen);
        EXPECT_TRUE(cl.parameters.empty());
        EXPECT_EQ(traces.lines().size(), 1u);
    }
}

TEST(AppCommandLine, ArgvSkipsTheProgramName) {
    // The program name holds an "=" on purpose: read as an argument, it would add a second
    // parameter.
    const char* argv[] = {"/opt/game/baize=odd", "room=lobby", nullptr};
    CommandLine cl = CommandLine::parse(2, argv);
    EXPECT_EQ(cl.parameters, (std::map<std::string, std::string>{{"room", "lobby"}}));
}

} // namespace
