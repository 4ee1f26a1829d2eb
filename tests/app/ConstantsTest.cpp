// Constants: what each start-up parameter decides, with the test code and the administrator
// word taken from the settings.
#include "app/Constants.h"

#include "base/Settings.h"
#include "kit/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Checks how constructing a Constants object from start-up parameters sets the static flags and
// texts that the program reads later. The results live in statics and outlast the object, so the
// fixture puts them and the settings back both before and after each test. Parameters are given
// directly as a map, or parsed from command-line arguments where quoting and repetition matter.
class ConstantsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        Settings::resetForTest();
        Constants::_postTest = false;
        Constants::FORCE_CONTENT_LOAD.clear();
    }
};

} // namespace

// After a reset the settings hold 338 as the code. The whole text must match, so "338 " with a
// trailing space is refused.
TEST_F(ConstantsTest, PostTestNeedsExactlyTheCode) {
    struct Case { const char* what; Constants::Parameters params; bool postTest; };
    const Case cases[] = {
        {"no parameters", {}, false},
        {"the code", {{"posttest", "338"}}, true},
        {"the code and a space", {{"posttest", "338 "}}, false},
        {"another code", {{"posttest", "339"}}, false},
        {"empty", {{"posttest", ""}}, false},
        {"other parameters only", {{"debugger", "1"}, {"amode", "admin"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Constants::_postTest = !c.postTest;  // the constructor must set it either way
        Constants constants(c.params, false);
        EXPECT_EQ(Constants::_postTest, c.postTest);
    }
}

TEST_F(ConstantsTest, QuotedAndRepeatedArgumentsFromTheCommandLine) {
    struct Case { std::vector<std::string> args; bool postTest; };
    // When a name is repeated the last value wins: 338 followed by 1 leaves the flag off, and the
    // reverse order turns it on.
    const Case cases[] = {
        {{"posttest=\"338\""}, true},            // the quotes come off
        {{"posttest='338'"}, true},
        {{"posttest=338", "posttest=1"}, false}, // the later one decides
        {{"posttest=1", "posttest=338"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        Constants constants(kit::CommandLine::parse(c.args).parameters, false);
        EXPECT_EQ(Constants::_postTest, c.postTest);
    }
}

TEST_F(ConstantsTest, TheCodeIsASetting) {
    ASSERT_TRUE(Settings::overrideForTest("POSTTEST_CODE", "4242"));
    // The object is built only for its effect on the static flag; the old code 338 no longer
    // matches once the setting is 4242.
    Constants a({{"posttest", "338"}}, false);
    EXPECT_FALSE(Constants::_postTest);
    Constants b({{"posttest", "4242"}}, false);
    EXPECT_TRUE(Constants::_postTest);

    // An empty code switches the test off rather than letting a bare "posttest=" in.
    ASSERT_TRUE(Settings::overrideForTest("POSTTEST_CODE", ""));
    // The flag is still true from the previous construction, so reading false shows that this one
    // cleared it.
    Constants c({{"posttest", ""}}, false);
    EXPECT_FALSE(Constants::_postTest);
}

TEST_F(ConstantsTest, TheConsoleFlagStaysOff) {
    for (const char* value : {"", "1", "true", "yes"}) {
        SCOPED_TRACE(value);
        Constants constants({{"debugger", value}, {"amode", "admin"}}, true);
        EXPECT_FALSE(Constants::enableConsole());
        EXPECT_FALSE(Constants::admin());
    }
}

TEST_F(ConstantsTest, ForceContentKeepsItsTextWhenGiven) {
    // The absent and empty cases run first, while the static text is still clear from the reset.
    Constants none({}, false);
    EXPECT_EQ(Constants::FORCE_CONTENT_LOAD, "");
    Constants empty({{"forceContent", ""}}, false);
    EXPECT_EQ(Constants::FORCE_CONTENT_LOAD, "");
    Constants given({{"forceContent", "lobby"}}, false);
    EXPECT_EQ(Constants::FORCE_CONTENT_LOAD, "lobby");
}
