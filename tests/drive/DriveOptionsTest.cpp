// DriveOptions: the drive's own options, what passes to the client, and bad options.
#include "DriveOptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(DriveOptions, DefaultsAreTheClientWindowAndNothingElse) {
    DriveOptions o;
    ASSERT_TRUE(o.parse({}));
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_TRUE(o.pngs.empty());
    EXPECT_TRUE(o.scriptPath.empty());
    EXPECT_EQ(o.width, 950);
    EXPECT_EQ(o.height, 700);
    EXPECT_FALSE(o.guest);
    EXPECT_FALSE(o.noFlatBalls);
    EXPECT_FALSE(o.window);
    EXPECT_TRUE(o.frameTimesPath.empty());
    EXPECT_TRUE(o.clientArgs.empty());
}

TEST(DriveOptions, ReadsEveryOptionInBothForms) {
    for (const Args& args : {Args{"--frames", "120", "--png", "120:title.png", "--png", "3:a:b.png", "--script",
                                  "s.txt", "--size", "1280x800", "--guest", "--no-flat-balls", "--frame-times", "t.txt"},
                             Args{"--no-flat-balls", "--guest", "--frames=120", "--png=120:title.png", "--png=3:a:b.png",
                                  "--script=s.txt", "--size=1280x800", "--frame-times=t.txt"}}) {
        DriveOptions o;
        ASSERT_TRUE(o.parse(args)) << o.error();
        EXPECT_EQ(o.frames, 120);
        ASSERT_EQ(o.pngs.size(), 2u);
        EXPECT_EQ(o.pngs[0].frame, 120);
        EXPECT_EQ(o.pngs[0].file, "title.png");
        EXPECT_EQ(o.pngs[1].frame, 3);
        EXPECT_EQ(o.pngs[1].file, "a:b.png");  // only the first colon separates
        EXPECT_EQ(o.scriptPath, "s.txt");
        EXPECT_EQ(o.width, 1280);
        EXPECT_EQ(o.height, 800);
        EXPECT_TRUE(o.guest);
        EXPECT_TRUE(o.noFlatBalls);
        EXPECT_EQ(o.frameTimesPath, "t.txt");
        EXPECT_FALSE(o.window);
        EXPECT_TRUE(o.clientArgs.empty());
    }
}

// The real window: its flag, next to the window attributes that go to the client (their
// shared prefix must not swallow either), and the frame-time file it is measured with.
TEST(DriveOptions, WindowRunsAreToldFromWindowAttributes) {
    struct Case {
        Args args;
        bool window;
        std::string frameTimes;
        Args clientArgs;
    };
    const Case cases[] = {
        {{"--window"}, true, "", {}},
        {{"--window", "--frame-times", "f.txt", "--size", "1920x1080"}, true, "f.txt", {}},
        {{"--window-width=800", "--window"}, true, "", {"--window-width=800"}},
        {{"--window-fullscreen=true"}, false, "", {"--window-fullscreen=true"}},
        {{"--frame-times=a b.txt"}, false, "a b.txt", {}},
        {{"--", "--window-vsync=false"}, false, "", {"--window-vsync=false"}},
        {{"--window", "--script", "s.txt", "--guest", "--hold-quit"}, true, "", {}},
    };
    for (const auto& c : cases) {
        DriveOptions o;
        ASSERT_TRUE(o.parse(c.args)) << c.args[0] << " -> " << o.error();
        EXPECT_EQ(o.window, c.window) << c.args[0];
        EXPECT_EQ(o.frameTimesPath, c.frameTimes) << c.args[0];
        EXPECT_EQ(o.clientArgs, c.clientArgs) << c.args[0];
    }
}

// The client reads its own command line: whatever is not the drive's reaches it unchanged and
// in order, malformed parameters included, for the client to ignore or report.
TEST(DriveOptions, EverythingElseGoesToTheClientInOrder) {
    DriveOptions o;
    ASSERT_TRUE(o.parse({"a=b=c", "--frames", "5", "--window-width=abc", "--window-fullscreen", "-odd=1", "x=",
                         "--", "--frames=2", "--window-title=t"}))
        << o.error();
    EXPECT_EQ(o.frames, 5);
    EXPECT_FALSE(o.guest);
    EXPECT_EQ(o.clientArgs,
              (Args{"a=b=c", "--window-width=abc", "--window-fullscreen", "-odd=1", "x=", "--frames=2", "--window-title=t"}));
}

TEST(DriveOptions, FramesZeroIsAllowed) {
    DriveOptions o;
    ASSERT_TRUE(o.parse({"--frames", "0"}));
    EXPECT_EQ(o.frames, 0);
}

TEST(DriveOptions, BadOptionsAreRefusedWithAReason) {
    struct Case {
        Args args;
        std::string says;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "abc"}, "whole number"},
        {{"--frames", "-1"}, "whole number"},
        {{"--frames", "12x"}, "whole number"},
        {{"--frames="}, "whole number"},
        {{"--png", "120"}, "FRAME:FILE"},
        {{"--png", "0:a.png"}, "FRAME:FILE"},
        {{"--png", "5:"}, "FRAME:FILE"},
        {{"--png", ":a.png"}, "FRAME:FILE"},
        {{"--script"}, "needs a value"},
        {{"--script="}, "needs a file"},
        {{"--script", "a", "--script", "b"}, "given twice"},
        {{"--size", "950"}, "WxH"},
        {{"--size", "0x700"}, "WxH"},
        {{"--size", "950x16385"}, "WxH"},
        {{"--size", "950X700"}, "WxH"},
        {{"--guest=yes"}, "takes no value"},
        {{"--no-flat-balls=1"}, "takes no value"},
        {{"--hold-quit=1"}, "takes no value"},
        {{"--window=yes"}, "takes no value"},
        {{"--frame-times"}, "--frame-times needs a value"},
        {{"--frame-times="}, "--frame-times needs a file"},
        {{"--frame-times", "a", "--frame-times=b"}, "--frame-times given twice"},
        // Pictures are read back from the headless backend, whichever comes first.
        {{"--window", "--png", "5:a.png"}, "cannot go with --window"},
        {{"--png=5:a.png", "--window"}, "cannot go with --window"},
        // The sweep resizes the window itself, which a real one does not let it.
        {{"--window", "--layout-sweep"}, "--layout-sweep needs the headless backend"},
        {{"--layout-sweep=1"}, "takes no value"},
        {{"--", "--window"}, "client argument 2 is neither a window attribute nor name=value"},
        // The client takes name=value and window attributes only; anything else is a mistake.
        {{"posttest"}, "argument 1 is neither an option nor name=value"},
        {{"--frames", "3", "=x"}, "argument 3 is neither an option nor name=value"},
        {{"--", "--guest"}, "client argument 2 is neither a window attribute nor name=value"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"-f"}, "unknown option -f"},
        {{"--frames", "100", "--png", "120:late.png"}, "after the last frame (100)"},
        {{"--soak-racks", "0"}, "--soak-racks needs a whole number of racks from 1"},
        {{"--soak-racks=many"}, "--soak-racks needs a whole number"},
        {{"--soak-seed", "-3"}, "--soak-seed needs a whole number"},
        {{"--soak-seed"}, "--soak-seed needs a value"},
    };
    for (const auto& c : cases) {
        DriveOptions o;
        EXPECT_FALSE(o.parse(c.args)) << c.args[0];
        EXPECT_NE(o.error().find(c.says), std::string::npos) << c.args[0] << " -> " << o.error();
    }
}

TEST(DriveOptions, SoakRacksAndSeedInBothForms) {
    for (const Args& args : {Args{"--soak-racks", "50", "--soak-seed", "7"}, Args{"--soak-seed=7", "--soak-racks=50"}}) {
        DriveOptions o;
        ASSERT_TRUE(o.parse(args)) << o.error();
        EXPECT_EQ(o.soakRacks, 50);
        EXPECT_EQ(o.soakSeed, 7u);
    }
    DriveOptions o;
    ASSERT_TRUE(o.parse({}));
    EXPECT_EQ(o.soakRacks, 0) << "no soak unless asked for";
}

TEST(DriveOptions, ParseStartsAfresh) {
    DriveOptions o;
    ASSERT_TRUE(o.parse({"--guest", "--png", "1:a.png", "x=1", "--frame-times", "t.txt"}));
    ASSERT_TRUE(o.parse({"--frames", "2"}));
    EXPECT_FALSE(o.guest);
    EXPECT_FALSE(o.window);
    EXPECT_TRUE(o.frameTimesPath.empty());
    EXPECT_TRUE(o.pngs.empty());
    EXPECT_TRUE(o.clientArgs.empty());
    ASSERT_TRUE(o.parse({"--window"}));
    ASSERT_TRUE(o.parse({}));
    EXPECT_FALSE(o.window);
}

// The give-up moment a harness hands over: a bad one must read as none, never as a moment
// long past (a drive that gave up its first wait at once) or one that wrapped round.
TEST(DriveOptions, AHandedMomentIsAWholeNumberOfMillisecondsOrNone) {
    const struct {
        const char* text;
        std::optional<std::int64_t> moment;
    } cases[] = {
        {"1", 1},
        {"86400000", 86400000},
        {"9223372036854775807", INT64_MAX},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"-5000", std::nullopt},
        {"12s", std::nullopt},
        {" 12", std::nullopt},
        {"1.5", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DriveOptions::parseMoment(c.text), c.moment) << '"' << c.text << '"';
}

} // namespace
