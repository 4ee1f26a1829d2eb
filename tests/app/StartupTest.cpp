// The start-up sequence on a whole headless client: what exists before and after the player
// logs in, the start-up parameters as the program sees them, and start-ups from bad input
// (odd arguments, a missing or broken asset folder) that must still give a running program.
//
//  1. the root, its layers and the stage settings
//  2. start-up parameters and the configuration address
//  3. before and after Main::start
//  4. bad input
//  5. exit
#include "HeadlessClient.h"
#include "TraceCapture.h"

#include "app/CConfig.h"
#include "app/DebugConsole.h"
#include "app/Debugger.h"
#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "kit/Stage.h"
#include "lobby/CLobbyCtrl.h"
#include "session/CTitlePage.h"
#include "session/FBSession.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// Counts lines, not occurrences: a line that holds the fragment twice adds one. Tests use it where
// an exact number matters, since TraceCapture::contains only tells whether the text turned up at
// all.
int startupCountLines(const TraceCapture& t, const std::string& fragment) {
    return int(std::count_if(t.lines.begin(), t.lines.end(),
                             [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // An empty optional removes the variable for the test, while an empty string sets it to an
    // empty value.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid once the environment changes.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    // An old_ without a value means the variable did not exist before, so it is removed again and
    // not left behind as an empty one.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// -- 1. the root, its layers and the stage settings -----------------------------------------------

TEST(Startup, BuildsTheRootWithItsLayersOnTheStagesFirstChild) {
    HeadlessClient client;
    ASSERT_TRUE(client.running()) << client.error();
    Main* root = Main::instance();
    ASSERT_NE(root, nullptr);
    // The root is not a direct child of the stage: one display object, the stage's child 0, sits
    // between them.
    EXPECT_EQ(root->parent(), client.stage().getChildAt(0).get());
    // This has to stop the test on failure, because the next two checks index children 0 and 1.
    ASSERT_EQ(root->numChildren(), 2);
    EXPECT_EQ(root->getChildAt(0), Program::_contentLayer);
    EXPECT_EQ(root->getChildAt(1), Program::_debugLayer);
    ASSERT_TRUE(Debugger::console);
    EXPECT_EQ(Debugger::console->parent(), Program::_debugLayer.get());
    EXPECT_EQ(client.stage().color(), 0u);
    EXPECT_EQ(client.stage().quality, "medium");
    EXPECT_EQ(client.stage().scaleMode, "noScale");
    EXPECT_EQ(client.stage().align, "topLeft");
    EXPECT_TRUE(Program::utils);
    EXPECT_FALSE(Program::b3D);
    EXPECT_TRUE(Main::_addedToStage);
}

// The meta values are on the application before its window opens, in their order.
TEST(Startup, TheApplicationCarriesTheMetaValues) {
    HeadlessClient client;
    ASSERT_TRUE(client.running()) << client.error();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"build", "12607"},
        {"company", "kovrak"},
        {"file", "baizelinegame"},
        {"name", "baizeline game"},
        {"packageName", "com.kovrak.baizelinegamerelease"},
        {"version", "1.6.024"},
    };
    // The whole list is compared, so an additional entry fails the test just as a changed or
    // missing one does.
    EXPECT_EQ(client.app().meta(), expected);
}

// The capture is declared before the client so that lines traced while the client is being
// constructed are counted too. A second run of the start-up would show as a count of 2 or as a
// different commonCtrl.
TEST(Startup, InitRunsExactlyOnce) {
    TraceCapture traces;
    HeadlessClient client;
    client.frames(2);
    // Another "addedToStage" finds no start-up listener.
    auto common = Program::commonCtrl;
    Main::instance()->dispatchEvent(kit::Event(kit::Event::ADDED_TO_STAGE));
    EXPECT_EQ(Program::commonCtrl, common);
    EXPECT_EQ(startupCountLines(traces, "versionNumber: "), 1);
    EXPECT_EQ(startupCountLines(traces, "Init - 1"), 1);
    EXPECT_EQ(startupCountLines(traces, "Constants.enableConsole: false"), 1);
}

// Calls Main::Init at the two wrong moments: first with no client and so no layers, where
// commonCtrl must stay empty, then after the login, where the three controllers must remain the
// same objects.
TEST(Startup, InitBeforeTheLayersOrAfterStartBuildsNothing) {
    // Statics outlive a test within one process, so they are reset before the bare Init call;
    // otherwise an earlier client's state could decide the check that follows.
    Main::ResetStatics();
    Main::Init();
    EXPECT_FALSE(Program::commonCtrl);

    HeadlessClient client;
    HeadlessClient::start();
    // These copies are compared by identity after the extra Init, so a controller rebuilt with
    // equal contents would still fail.
    auto common = Program::commonCtrl;
    auto game = Program::gameCtrl;
    auto lobby = Program::lobbyCtrl;
    Main::Init();
    EXPECT_EQ(Program::commonCtrl, common);
    EXPECT_EQ(Program::gameCtrl, game);
    EXPECT_EQ(Program::lobbyCtrl, lobby);
}

// -- 2. start-up parameters and the configuration address -----------------------------------------

TEST(StartupParameters, WithoutArgumentsEveryParameterIsAbsent) {
    HeadlessClient client;
    EXPECT_TRUE(Program::_loaderInfo.empty());
    EXPECT_EQ(Program::flashServerBase, "");
    ASSERT_TRUE(Program::_config);
    // With an empty base, the address is just the file name.
    EXPECT_EQ(Program::_config->address(), "config.xml");
    EXPECT_TRUE(Program::_config->ready());
    EXPECT_FALSE(Program::_config->local());
    EXPECT_FALSE(Program::_bPostTest);
    EXPECT_FALSE(Main::instance()->sessionSecret());
}

// One row: the argument as given on the command line and the complete configuration address
// expected from it.
struct ServerBaseCase {
    std::string argument;
    std::string address;
};
// GoogleTest finds this overload through the parameter's namespace and prints the argument in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ServerBaseCase& c, std::ostream* os) { *os << c.argument; }

class StartupServerBase : public ::testing::TestWithParam<ServerBaseCase> {};

TEST_P(StartupServerBase, TheConfigurationAddressIsTheBaseFollowedByTheFileName) {
    HeadlessClient client({GetParam().argument});
    EXPECT_EQ(Program::_config->address(), GetParam().address);
}

// The rows cover a base with its slash, one in single quotes that must be stripped, one without a
// slash, and an empty base, which gives the same address as no argument.
INSTANTIATE_TEST_SUITE_P(
    Bases, StartupServerBase,
    ::testing::Values(ServerBaseCase{"flashServerBase=http://games.example/pool/", "http://games.example/pool/config.xml"},
                      ServerBaseCase{"flashServerBase='http://games.example/'", "http://games.example/config.xml"},
                      ServerBaseCase{"flashServerBase=http://games.example", "http://games.exampleconfig.xml"},
                      ServerBaseCase{"flashServerBase=", "config.xml"}));

TEST(StartupParameters, WindowArgumentsSetTheWindowAndAreNoParameters) {
    HeadlessClient client({"--window-width=800", "--window-height=500", "posttest=338"});
    EXPECT_EQ(client.stage().stageWidth(), 800);
    EXPECT_EQ(client.stage().stageHeight(), 500);
    // Three arguments go in and one parameter comes out: both window options are consumed before
    // the parameters are stored.
    EXPECT_EQ(Program::_loaderInfo.size(), 1u);
    EXPECT_EQ(Program::_loaderInfo.count("posttest"), 1u);
    EXPECT_TRUE(Program::_bPostTest);
    EXPECT_EQ(Program::stageWidth, 800);
}

// -- 3. before and after Main::start --------------------------------------------------------------

TEST(StartupLogin, BeforeTheLoginOnlyTheTitlePageIsUp) {
    HeadlessClient client;
    client.frames(5);
    ASSERT_TRUE(Program::titlePage);
    // The complete child list is compared, so anything else on the content layer would fail here.
    EXPECT_EQ(HeadlessClient::contentLayer(), std::vector<kit::DisplayObject*>{Program::titlePage.get()});
    ASSERT_TRUE(Program::commonCtrl && Program::gameCtrl && Program::lobbyCtrl);
    // The controllers exist already but hang on no parent; being built and being shown are
    // separate steps.
    EXPECT_EQ(Program::commonCtrl->parent(), nullptr);
    EXPECT_EQ(Program::lobbyCtrl->parent(), nullptr);
    EXPECT_EQ(Program::gameCtrl->parent(), nullptr);
    // Every area is made in one place at start-up; the protocol object waits, logged out.
    ASSERT_TRUE(Program::tableCtrl && Program::clientShell);
    EXPECT_FALSE(Program::clientShell->bLoggedIn);
    EXPECT_FALSE(Program::_fbSession);
    EXPECT_FALSE(Main::_started);
    EXPECT_FALSE(Main::GetStarted());
    ASSERT_TRUE(Program::fbProfileData);
    EXPECT_EQ(Program::fbProfileData->fbUID, "");
    EXPECT_EQ(Program::fbProfileData->fbName, "");
}

// Goes through the real button with a click instead of calling the start function, so hit testing
// and the button's handler are covered as well.
TEST(StartupLogin, TheGuestLoginBringsUpTheLobbyUnderTheSharedControls) {
    HeadlessClient client;
    client.frames(2);
    ASSERT_TRUE(Program::titlePage);
    auto button = Program::titlePage->guestButton();
    ASSERT_TRUE(button);
    // The bounds are taken in the stage's coordinates, because the click below is given as a
    // window position; adding half the width and height aims at the middle of the button.
    const kit::Rectangle r = button->getBounds(&client.stage());
    ASSERT_GT(r.width, 0);
    client.backend().clickAt(r.x + r.width / 2, r.y + r.height / 2);
    client.frames(1);

    EXPECT_TRUE(Main::_started);
    EXPECT_FALSE(Program::titlePage);
    // The order is part of the check: the lobby comes first and the shared controls after it, with
    // the title page gone.
    EXPECT_EQ(HeadlessClient::contentLayer(),
              (std::vector<kit::DisplayObject*>{Program::lobbyCtrl.get(), Program::commonCtrl.get()}));
    EXPECT_TRUE(Program::tableCtrl);
    EXPECT_TRUE(Program::clientShell);
    EXPECT_TRUE(Program::_fbSession);
    EXPECT_FALSE(Program::_fbSession->local());
    EXPECT_EQ(Program::fbProfileData->fbName, "Guest");
    EXPECT_FALSE(Program::fbProfileData->fbUID.empty());
    EXPECT_EQ(Program::commonCtrl->profileData->friendUID, Program::fbProfileData->fbUID);
    // The shared controller reached the stage: its load test exists and has started nothing.
    EXPECT_TRUE(Program::commonCtrl->loadTest);
    // A click on the title's button is not a held button once the lobby is up.
    EXPECT_FALSE(Main::instance()->_bMouseDown);

    // A second start changes nothing.
    auto shell = Program::clientShell;
    // Calls Main::start directly, so the guard against a repeated start is tested without the
    // title page, which no longer exists.
    Main::start();
    EXPECT_EQ(Program::clientShell, shell);
    EXPECT_EQ(Program::_contentLayer->numChildren(), 2);
}

// -- 4. bad input ---------------------------------------------------------------------------------

class StartupBadArguments : public ::testing::TestWithParam<std::vector<std::string>> {};

// Three frames run on the title page and three after the login, so the bad argument has to be
// survived in both phases.
TEST_P(StartupBadArguments, AreTracedAndTheProgramRuns) {
    TraceCapture traces;
    HeadlessClient client(GetParam());
    ASSERT_TRUE(client.running());
    client.frames(3);
    HeadlessClient::start();
    client.frames(3);
    EXPECT_TRUE(Main::_started);
    // 3 + 3 frames were asked for; the check is a lower bound, so further presented frames do no
    // harm.
    EXPECT_GE(client.backend().framesPresented(), 6);
    // One matching line is enough for the whole row, so the row with four arguments does not prove
    // that each of them was traced.
    EXPECT_TRUE(traces.contains("ignored")) << "no trace line for the bad argument";
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, StartupBadArguments,
    ::testing::Values(std::vector<std::string>{"noEqualsSign"}, std::vector<std::string>{"=valueWithoutName"},
                      std::vector<std::string>{""}, std::vector<std::string>{"unknownName=1"},
                      std::vector<std::string>{"--window-width=huge"}, std::vector<std::string>{"--window-depth=3"},
                      std::vector<std::string>{"posttest=\"338", "debugger", "amode=admin", "x=\"\""}));

// A plain TEST that parses without building a client. Positions count from 1 and include window
// options: ok=1 is 1, --window-title=t is 2, PlainWord is 3 and =x is 4. The text of a rejected
// argument must not reach the trace.
TEST(StartupBadArguments, ArgumentsThatAreNotParametersAreNamedByPositionOnly) {
    TraceCapture traces;
    auto cl = ApplicationMain::parseCommandLine({"ok=1", "--window-title=t", "PlainWord", "=x"});
    EXPECT_EQ(cl.parameters.size(), 1u);
    EXPECT_TRUE(traces.contains("argument 3 is not name=value"));
    EXPECT_TRUE(traces.contains("argument 4 is not name=value"));
    EXPECT_FALSE(traces.contains("PlainWord"));
    EXPECT_EQ(startupCountLines(traces, "is not name=value"), 2);
}

// Each client lives in its own block, so it is gone before the next one starts. Surrounding double
// quotes are stripped, but the trailing space in "338 " is kept and makes the value differ. With
// 338 followed by 339, the second value stands and the flag stays off.
TEST(StartupBadArguments, QuotedPosttestCountsAndTheLaterDuplicateWins) {
    {
        HeadlessClient client({"posttest=\"338\""});
        EXPECT_TRUE(Program::_bPostTest);
    }
    {
        HeadlessClient client({"posttest=338 "});
        EXPECT_FALSE(Program::_bPostTest);
    }
    {
        HeadlessClient client({"posttest=338", "posttest=339"});
        EXPECT_FALSE(Program::_bPostTest);
    }
}

struct BrokenAssets {
    const char* name;
    // Fills the temporary asset folder.
    void (*prepare)(const TempAssetRoot&);
    // A fragment that some trace line must contain, not the complete line.
    const char* traced;
};
// Prints the readable name; the default output would show the bytes of the three pointers.
void PrintTo(const BrokenAssets& c, std::ostream* os) { *os << c.name; }

void emptyFolder(const TempAssetRoot&) {}
void notJson(const TempAssetRoot& r) { r.write("manifest/default.json", "{ this is not json"); }
// Valid JSON with the wrong top-level type, which must end in the same trace line as text that
// does not parse.
void jsonArray(const TempAssetRoot& r) { r.write("manifest/default.json", "[1, 2, 3]"); }
// The manifest is well formed, but neither the font it lists nor the default device font is
// written to the folder.
void fontMissing(const TempAssetRoot& r) {
    r.write("manifest/default.json",
            R"({"assets": [{"id": "fonts/GarrisonBD.ttf", "path": "fonts/GarrisonBD.ttf", "type": "font",
                "name": "Garrison ExtraBold Sans BOLD"}], "deviceFonts": {"*": "fonts/none.ttf"}})");
}
// The manifest lists no assets, yet the expected trace line is about the font file, so the file's
// presence in the folder is enough for it to be tried.
void fontNotAFont(const TempAssetRoot& r) {
    r.write("manifest/default.json", "{\"assets\": []}");
    r.write("fonts/GarrisonBD.ttf", "not a font at all");
}
// A number in place of an object, an entry whose id is a number and which has no path, and a
// well-formed image entry whose file is never written.
void entriesMalformed(const TempAssetRoot& r) {
    r.write("manifest/default.json", R"({"assets": [42, {"id": 3}, {"id": "img/x.png", "path": "img/x.png", "type": "image"}]})");
}

class StartupBrokenAssets : public ::testing::TestWithParam<BrokenAssets> {};

// The folder is filled before the client is built, because the manifest is read during start-up.
// The login and the window resize then make the program build and lay out its screens with the
// broken assets.
TEST_P(StartupBrokenAssets, StartsAndRunsWithATraceLine) {
    TempAssetRoot assets;
    GetParam().prepare(assets);
    TraceCapture traces;
    HeadlessClient client({"rootPath=" + assets.root()});
    ASSERT_TRUE(client.running());
    client.frames(3);
    ASSERT_TRUE(Program::titlePage);
    HeadlessClient::start();
    HeadlessClient::acceptLogin();
    client.backend().resizeWindow(1100, 800);
    client.frames(5);
    EXPECT_TRUE(Main::_started);
    // 3 frames before the login and 5 after the resize make at least 8.
    EXPECT_GE(client.backend().framesPresented(), 8);
    EXPECT_TRUE(traces.contains(GetParam().traced)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, StartupBrokenAssets,
    ::testing::Values(BrokenAssets{"no manifest", emptyFolder, "the asset library is empty"},
                      BrokenAssets{"not JSON", notJson, "is not a JSON object"},
                      BrokenAssets{"JSON but no object", jsonArray, "is not a JSON object"},
                      BrokenAssets{"font file missing", fontMissing, "GarrisonBD.ttf; its names use the default entry"},
                      BrokenAssets{"font file unreadable", fontNotAFont, "unreadable font file"},
                      BrokenAssets{"malformed entries", entriesMalformed, "skipped"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's test name, so
        // "JSON but no object" becomes "JSON_but_no_object". The names must also stay unique
        // within the list.
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(StartupBrokenAssets, TheEnvironmentRootServesWhenNoRootIsGiven) {
    TempAssetRoot assets;
    assets.write("manifest/default.json", "not json");
    // Set before the client is built, and put back after the client is destroyed, since locals are
    // destroyed in reverse order.
    ScopedEnv env("BAIZE_ASSET_ROOT", assets.root());
    TraceCapture traces;
    HeadlessClient client;
    ASSERT_TRUE(client.running());
    client.frames(2);
    // The full path is expected, which shows that the manifest came from this folder. The root is
    // joined without a separator, so it has to end in a slash.
    EXPECT_TRUE(traces.contains(assets.root() + "manifest/default.json is not a JSON object"));
    EXPECT_TRUE(Program::titlePage);
}

// -- 5. exit --------------------------------------------------------------------------------------

TEST(StartupExit, ClosingTheWindowEndsTheLoopWithExitCodeZeroInEveryPhase) {
    // The first pass closes the window on the title page, the second after the login.
    for (bool started : {false, true}) {
        HeadlessClient client;
        client.frames(1);
        if (started) HeadlessClient::start();
        bool exitSeen = false;
        client.stage().addEventListener(kit::Event::EXIT, [&](kit::Event&) { exitSeen = true; });
        // The close request is made before run is entered, so the loop already has its reason to
        // end; run returns only when the loop is over.
        client.backend().closeWindow();
        EXPECT_EQ(client.app().run(), 0) << (started ? "started" : "title page");
        EXPECT_TRUE(exitSeen);
    }
}

} // namespace
