// baize-drive run as a program, as scripts and CI run it: exit codes, the pictures it writes,
// what it says on standard output and standard error.
//
// Each test runs the drive in a folder of its own under the working directory (a scratch
// folder of the build tree) and reads what it left there.
#include "support/ChildProcess.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct DriveRun {
    int exitCode = -1;
    std::string out, err;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class DriveEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The checks read the client's trace lines.
        setenv("BAIZE_TRACE", "1", 1);
        dir_ = childprocess::freshTestFolder(fs::current_path(), std::string("e2e_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    fs::path path(const std::string& name) const { return dir_ / name; }

    void write(const std::string& name, const std::string& content) const {
        std::ofstream out(path(name), std::ios::binary);
        out << content;
    }

    // Runs the drive in this test's folder and waits for it.
    DriveRun drive(const std::vector<std::string>& args) const {
        std::vector<std::string> argvText{BAIZE_DRIVE_PROGRAM};
        argvText.insert(argvText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argvText) argv.push_back(a.data());
        argv.push_back(nullptr);

        const std::string out = path("stdout.txt"), err = path("stderr.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        DriveRun r;
        int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << rc;
            return r;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = readFile(out);
        r.err = readFile(err);
        return r;
    }

    fs::path dir_;
};

// Width and height from a PNG's header, or {0, 0} when the file is not a PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& p) {
    std::string bytes = readFile(p);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// A decoded PNG for pixel checks.
class Picture {
public:
    explicit Picture(const fs::path& p) : surface_(cairo_image_surface_create_from_png(p.c_str())) {}
    ~Picture() { cairo_surface_destroy(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    // 0xRRGGBB (the frames are opaque).
    std::uint32_t rgb(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        std::uint32_t px = 0;
        std::memcpy(&px, row + 4 * x, 4);
        return px & 0xFFFFFF;
    }
    bool light(int x, int y) const {
        std::uint32_t c = rgb(x, y);
        return (c >> 16 & 0xFF) >= 200 && (c >> 8 & 0xFF) >= 200 && (c & 0xFF) >= 200;
    }

private:
    cairo_surface_t* surface_;
};

bool assetsGenerated() {
    return fs::exists(fs::path(BAIZE_DRIVE_PROGRAM).parent_path() / "manifest" / "default.json");
}

TEST_F(DriveEndToEnd, TitleScreenIsSavedAsA950By700PictureWithItsGuestButton) {
    DriveRun r = drive({"--frames", "120", "--png", "120:title.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Drive.run: 120 frames run"), std::string::npos);
    EXPECT_EQ(pngSize(path("title.png")), std::make_pair(950u, 700u));

    if (!assetsGenerated()) GTEST_SKIP() << "no generated asset folder beside the drive: pixels not checked";
    Picture title(path("title.png"));
    ASSERT_TRUE(title.ok());
    // The title page centres its row of two light buttons (guest, then Facebook) at 80 % of the
    // picture's height; the picture covers the window, cut evenly above and below. The picture
    // around them is the dark cloth and the darker frame of the screen.
    const int cx = title.width() / 2;
    const double gs = title.width() / 1024.0, picH = 768 * gs, buttonW = 300 * 0.65 * gs, gap = 15 * gs;
    const int cy = static_cast<int>((title.height() - picH) / 2 + picH * 0.8 + 90 * 0.65 * gs / 2);
    int light = 0, total = 0;
    for (double centre : {cx - gap / 2 - buttonW / 2, cx + gap / 2 + buttonW / 2})
        for (int y = cy - 15; y <= cy + 15; ++y)
            for (int x = static_cast<int>(centre) - 70; x <= static_cast<int>(centre) + 70; ++x, ++total)
                light += title.light(x, y);
    EXPECT_GT(light, total * 2 / 5) << light << " light pixels of " << total;
    EXPECT_FALSE(title.light(5, 5));
    EXPECT_FALSE(title.light(cx, title.height() / 2));
    // Not a blank picture: many colours over a coarse grid.
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < title.height(); y += 25)
        for (int x = 0; x < title.width(); x += 25) colours.push_back(title.rgb(x, y));
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 50);
}

TEST_F(DriveEndToEnd, PicturesFollowTheStageSizeAndAScriptedResize) {
    write("resize.txt",
          "# the window grows, then shrinks\n"
          "2 png before.png\n"
          "3 resize 1280 800\n"
          "3 png grown.png\n"
          "5 resize 800 600\n"
          "6 png \"shrunk.png\"\n");
    DriveRun r = drive({"--script", "resize.txt", "--guest"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Drive.run: 6 frames run"), std::string::npos) << "the script's last frame ends the run";
    EXPECT_EQ(pngSize(path("before.png")), std::make_pair(950u, 700u));
    EXPECT_EQ(pngSize(path("grown.png")), std::make_pair(1280u, 800u));
    EXPECT_EQ(pngSize(path("shrunk.png")), std::make_pair(800u, 600u));

    DriveRun small = drive({"--size", "640x480", "--png", "1:small.png"});
    ASSERT_EQ(small.exitCode, 0) << small.err;
    EXPECT_EQ(pngSize(path("small.png")), std::make_pair(640u, 480u));
}

TEST_F(DriveEndToEnd, GuestLoginIsTakenOnTheFirstFrame) {
    DriveRun r = drive({"--guest", "--frames", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("CTitlePage.OnGuestLogin"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("guest login taken at frame 1"), std::string::npos) << r.err;
}

// A widget pressed by its name path: the title page's guest button, found where the page put
// it, starts the guest login as a click there does; a path that names nothing waits and fails.
TEST_F(DriveEndToEnd, PressFindsTheGuestButtonByItsNamePath) {
    write("press.txt", "1 press titlePage/loginguest_spr\n");
    DriveRun r = drive({"--script", "press.txt", "--frames", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("press on titlePage/loginguest_spr"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("CTitlePage.OnGuestLogin"), std::string::npos) << r.err;

    write("nothing.txt", "1 press titlePage/noSuchButton\n");
    DriveRun none = drive({"--script", "nothing.txt", "--frames", "10"});
    EXPECT_EQ(none.exitCode, 1) << none.err;
    EXPECT_NE(none.err.find("(press) was still waiting for the named object on the stage"), std::string::npos)
        << none.err;
    EXPECT_EQ(none.err.find("CTitlePage.OnGuestLogin"), std::string::npos) << none.err;
}

// Scripted input takes the real input road to the client's own listeners: the stage's wheel
// listener of Main reports every notch it hears, title page or not.
TEST_F(DriveEndToEnd, ScriptedInputReachesTheClient) {
    write("wheel.txt", "2 move 475 350\n2 wheel 2\n4 wheel -3  # back\n");
    DriveRun r = drive({"--script", "wheel.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto up = r.err.find("Main.OnMouseWheel: MouseWheel delta: 2");
    auto down = r.err.find("Main.OnMouseWheel: MouseWheel delta: -3");
    EXPECT_NE(up, std::string::npos) << r.err;
    EXPECT_NE(down, std::string::npos) << r.err;
    EXPECT_LT(up, down);
}

// The sweep walks the title page once it has settled, sends the window to 1280x720 and back,
// and compares; the script's timed input waits until the trip is over, so a point the script
// gives for the window it sees never lands on the other size. The record goes to the folder.
TEST_F(DriveEndToEnd, TheSweepWalksTheTitlePageAndHoldsTheScriptWhileItsWindowIsAway) {
    write("wheel.txt", "20 move 475 350\n20 wheel 2\n");
    DriveRun r = drive({"--script", "wheel.txt", "--layout-sweep", "--layout-dir", dir_.string(), "--frames", "200"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto walked = r.err.find("Drive.sweep: screen 1 950x700 at frame ");
    const auto compared = r.err.find("Drive.sweep: trip 1 950x700 via 1280x720 at frame ");
    const auto wheel = r.err.find("Main.OnMouseWheel: MouseWheel delta: 2");
    ASSERT_NE(walked, std::string::npos) << r.err;
    ASSERT_NE(compared, std::string::npos) << r.err;
    ASSERT_NE(wheel, std::string::npos) << r.err;
    EXPECT_NE(r.err.substr(compared, r.err.find('\n', compared) - compared).find(": compared, 0 findings"), std::string::npos)
        << r.err;
    EXPECT_LT(compared, wheel) << "the timed input waited for the trip";
    std::string record;
    for (const auto& f : fs::directory_iterator(dir_))
        if (f.path().filename().string().starts_with("sweep-")) record += readFile(f.path());
    EXPECT_NE(record.find("screen 1 950x700 at frame "), std::string::npos) << record;
    EXPECT_NE(record.find("totals: layout sweep: "), std::string::npos) << record;
}

// Without a login the table verbs wait for one: input still runs, nothing is sent, and the
// run reports every verb still waiting at its last frame and fails.
TEST_F(DriveEndToEnd, TableVerbsWaitForTheirMomentAndFailTheRunWhenItNeverComes) {
    write("table.txt", "1 join 5\n2 sit 0\n3 strike 0 50 0 0 0\n4 answer yes\n4 quit\n5 wheel 2\n");
    DriveRun r = drive({"--script", "table.txt", "--frames", "6"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::pair<int, std::string> verbs[] = {{1, "join"}, {2, "sit"}, {3, "strike"}, {4, "answer"}, {5, "quit"}};
    for (const auto& [line, verb] : verbs) {
        const auto at = r.err.find("script line " + std::to_string(line) + " (" + verb + ") was still waiting for ");
        ASSERT_NE(at, std::string::npos) << line << "\n" << r.err;
        EXPECT_NE(r.err.substr(at, r.err.find('\n', at) - at).find("at the last frame (frame 6); not run"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_EQ(r.err.find("Drive.tableAction"), std::string::npos) << "nothing may be sent: " << r.err;
    EXPECT_NE(r.err.find("Main.OnMouseWheel: MouseWheel delta: 2"), std::string::npos) << "input does not wait";
    EXPECT_NE(r.err.find("Drive.run: 6 frames run"), std::string::npos);
}

// Without BAIZE_TRACE the client's trace lines stay unsaid; the drive's own lines, which its
// user asked for, are written either way.
TEST_F(DriveEndToEnd, TraceLinesOnlyWhenTheSettingAsksForThem) {
    write("wheel.txt", "2 wheel 2\n");
    unsetenv("BAIZE_TRACE");
    DriveRun quiet = drive({"--script", "wheel.txt"});
    setenv("BAIZE_TRACE", "1", 1);
    DriveRun traced = drive({"--script", "wheel.txt"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    ASSERT_EQ(traced.exitCode, 0) << traced.err;
    for (const DriveRun* r : {&quiet, &traced}) {
        EXPECT_NE(r->err.find("Drive.run: 2 frames run"), std::string::npos) << r->err;
        EXPECT_TRUE(r->out.empty()) << "standard output stays the program's own: " << r->out;
    }
    EXPECT_EQ(quiet.err.find("Main.OnMouseWheel"), std::string::npos) << quiet.err;
    EXPECT_NE(traced.err.find("Main.OnMouseWheel: MouseWheel delta: 2"), std::string::npos) << traced.err;
}

TEST_F(DriveEndToEnd, ABadScriptLineStopsTheDriveWithItsLineNumber) {
    struct Case {
        std::string script;
        std::string where;
    };
    const Case cases[] = {
        {"1 move 10 10\n\n# comment\n4 jump 3 4\n", "bad.txt:4:"},
        {"1 click 1\n", "bad.txt:1:"},
        {"1 move 1 1\n2 text \"unclosed\n", "bad.txt:2:"},
        {"0 png early.png\n", "bad.txt:1:"},
    };
    for (const auto& c : cases) {
        write("bad.txt", c.script);
        DriveRun r = drive({"--frames", "5", "--png", "1:never.png", "--script", "bad.txt"});
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << c.script << " -> " << r.err;
        EXPECT_EQ(r.err.find("Drive.run"), std::string::npos) << "nothing may run after a bad line";
        EXPECT_FALSE(fs::exists(path("never.png")));
    }
    DriveRun missing = drive({"--script", "no-such-script.txt"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("no-such-script.txt"), std::string::npos) << missing.err;
}

// Frame times are kept on either backend (the real window under SDL's dummy video driver
// here): one line per frame in order, and the summary on standard error.
TEST_F(DriveEndToEnd, FrameTimesHoldEveryFrameOnEitherBackend) {
    for (const bool window : {false, true}) {
        std::vector<std::string> args{"--frames", "12", "--frame-times", "times.txt"};
        if (window) args.push_back("--window");
        fs::remove(path("times.txt"));
        DriveRun r = drive(args);
        ASSERT_EQ(r.exitCode, 0) << "window " << window << ": " << r.err;
        EXPECT_NE(r.err.find("away from a table: 12 frames, median "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("balls rolling: no frames"), std::string::npos) << r.err;
        std::istringstream lines(readFile(path("times.txt")));
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, "# frame ms present_ms presented scene");
        std::int64_t expected = 1;
        for (; std::getline(lines, line); ++expected) {
            std::istringstream fields(line);
            std::int64_t frame = 0;
            double ms = -1, presentMs = -1;
            int presented = -1;
            std::string scene;
            ASSERT_TRUE(fields >> frame >> ms >> presentMs >> presented >> scene) << line;
            EXPECT_EQ(frame, expected) << line;
            EXPECT_GE(ms, presentMs) << "the present is part of the frame: " << line;
            EXPECT_GE(presentMs, 0) << line;
            EXPECT_TRUE(presented == 0 || presented == 1) << line;
            if (frame == 1) {
                EXPECT_EQ(presented, 1) << "the first frame is all damage: " << line;
            }
            EXPECT_EQ(scene, "away") << line;
        }
        EXPECT_EQ(expected, 13) << "window " << window;
    }
    DriveRun unwritable = drive({"--frames", "2", "--frame-times", "no-such-folder/times.txt"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("frame times could not be written to no-such-folder/times.txt"), std::string::npos)
        << unwritable.err;
}

// A real window takes no scripted input and keeps no pictures: such a run is refused before
// the client starts, naming the first line it cannot play.
TEST_F(DriveEndToEnd, AWindowRunRefusesInputAndPictures) {
    write("input.txt", "1 join 5\n# the pointer\n3 move 10 10\n4 png a.png\n");
    DriveRun input = drive({"--window", "--script", "input.txt"});
    EXPECT_EQ(input.exitCode, 2);
    EXPECT_NE(input.err.find("input.txt:3: pointer, key, text, resize and png lines need the headless backend"),
              std::string::npos)
        << input.err;
    DriveRun png = drive({"--window", "--frames", "3", "--png", "3:a.png"});
    EXPECT_EQ(png.exitCode, 2);
    EXPECT_NE(png.err.find("cannot go with --window"), std::string::npos) << png.err;
    for (const DriveRun* r : {&input, &png}) EXPECT_EQ(r->err.find("Drive.run"), std::string::npos) << r->err;
    EXPECT_FALSE(fs::exists(path("a.png")));
}

TEST_F(DriveEndToEnd, BadOptionsExitWithCode2AndTheUsage) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--frames", "many"},
                                                 {"--size", "big"},
                                                 {"--png", "title.png"},
                                                 {"--fast"},
                                                 {"posttest"},
                                                 {"=x"},
                                                 {"--frames", "3", "--", "plain"},
                                                 {"--frames", "10", "--png", "20:late.png"}}) {
        DriveRun r = drive(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.err.find("usage: baize-drive"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "the client must not start: " << r.out;
        EXPECT_EQ(r.err.find("Drive.run"), std::string::npos) << "the client must not start: " << r.err;
    }
}

// Start-up parameters are the client's: unknown or malformed ones are ignored or traced, and
// the run still reaches its last frame at the size it asked for.
TEST_F(DriveEndToEnd, MalformedStartupParametersLeaveARunningClient) {
    DriveRun r = drive({"--frames", "30", "--png", "30:last.png", "a=b=c", "--window-width=abc",
                   "--window-height=", "flashServerBase=\"unclosed", "debugger=", "--window-unknown=1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("CommandLine.parse: bad value for window attribute width ignored"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Drive.run: 30 frames run"), std::string::npos);
    EXPECT_EQ(pngSize(path("last.png")), std::make_pair(950u, 700u));
}

TEST_F(DriveEndToEnd, APictureThatCannotBeWrittenFailsTheRunAfterItsLastFrame) {
    DriveRun r = drive({"--frames", "3", "--png", "2:missing-folder/x.png"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("could not be saved as missing-folder/x.png"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Drive.run: 3 frames run"), std::string::npos);
}

} // namespace
