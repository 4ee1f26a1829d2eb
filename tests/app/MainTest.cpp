// Main: the program-wide state, the frame loop's gates, the stage's input routing, the screen
// switching and the share panel, on a whole headless client.
//
//  1. table geometry, ratios and scale factors
//  2. sessionSecret, and secrets kept out of every trace line
//  3. the frame loop
//  4. the stage's mouse and resize events
//  5. screen switching and the share panel
#include "HeadlessClient.h"
#include "TraceCapture.h"

#include "app/Program.h"
#include "table/CScreenDisplay.h"
#include "app/Areas.h"
#include "base/Settings.h"
#include "table/CGameCtrl.h"
#include "kit/Stage.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CLobbyCtrl.h"
#include "session/CPostPopUp.h"
#include "session/CTitlePage.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// These tests use the static geometry without a client. Resetting on both sides keeps a layout
// made by one test from reaching the next, or any other test in the same process.
class MainState : public ::testing::Test {
protected:
    void SetUp() override { Main::ResetStatics(); }
    void TearDown() override { Main::ResetStatics(); }
};

// Counts matching lines, not matches: a line that holds the fragment twice counts once.
int countLines(const TraceCapture& t, const std::string& fragment) {
    return int(std::count_if(t.lines.begin(), t.lines.end(),
                             [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

// -- 1. table geometry, ratios and scale factors --------------------------------------------------

TEST_F(MainState, RatiosBeforeTheFirstLayoutConvertTheFullTable) {
    // The table is 2400 by 1200 in its own units and 700 by 350 on screen, so both axes have the
    // ratio 700 / 2400, about 0.29, and the inverse ratios lead back.
    EXPECT_DOUBLE_EQ(2400 * Program::VPToScreenTableWidth, 700);
    EXPECT_DOUBLE_EQ(700 * Program::ScreenToVPTableWidth, 2400);
    EXPECT_DOUBLE_EQ(1200 * Program::VPToScreenTableHeight, 350);
    EXPECT_DOUBLE_EQ(350 * Program::ScreenToVPTableHeight, 1200);
}

// The values set at program start and those computed by a layout must agree, or the table would
// shift at the first layout with scale 1.
TEST_F(MainState, LayoutAtScaleOneKeepsTheStartGeometry) {
    // Both arrays list the values in the same order, since they are compared by index. A failure
    // at "value 2" means TABLE_XOS.
    const double before[] = {Program::TABLE_CLOTH_WIDTH,    Program::TABLE_CLOTH_HEIGHT,    Program::TABLE_XOS,
                             Program::TABLE_YOS,            Program::VPToScreenTableWidth,  Program::VPToScreenTableHeight,
                             Program::ScreenToVPTableWidth, Program::ScreenToVPTableHeight, Program::VPTableWidth,
                             Program::VPTableHeight};
    // The last two arguments are the game scales. They differ from 1 on purpose: the table
    // geometry must depend on the scale factor before them and not on these.
    Program::InitScreenSize(950, 700, 760, 414, false, 1, 0.9, 0.8);
    const double after[] = {Program::TABLE_CLOTH_WIDTH,    Program::TABLE_CLOTH_HEIGHT,    Program::TABLE_XOS,
                            Program::TABLE_YOS,            Program::VPToScreenTableWidth,  Program::VPToScreenTableHeight,
                            Program::ScreenToVPTableWidth, Program::ScreenToVPTableHeight, Program::VPTableWidth,
                            Program::VPTableHeight};
    // Compared exactly, without the tolerance of EXPECT_DOUBLE_EQ: at scale 1 the layout must give
    // back the very same numbers.
    for (std::size_t i = 0; i < std::size(before); ++i) EXPECT_EQ(before[i], after[i]) << "value " << i;
}

TEST_F(MainState, LayoutScalesTheTableViewAndOverwritesTheScaleFactors) {
    Program::InitScreenSize(1400, 900, 1140, 621, true, 1.5, 1.25, 0.75);
    // 700 * 1.5 is 1050 and 350 * 1.5 is 525. The ratio to the screen becomes 1050 / 2400 = 0.4375
    // on both axes, so the table keeps its proportions although the two game scales differ.
    EXPECT_DOUBLE_EQ(Program::TABLE_CLOTH_WIDTH, 1050);
    EXPECT_DOUBLE_EQ(Program::TABLE_CLOTH_HEIGHT, 525);
    EXPECT_DOUBLE_EQ(Program::TABLE_XOS, 70.5);
    EXPECT_DOUBLE_EQ(Program::TABLE_YOS, 52.5);
    EXPECT_DOUBLE_EQ(2400 * Program::VPToScreenTableWidth, 1050);
    EXPECT_DOUBLE_EQ(1050 * Program::ScreenToVPTableWidth, 2400);
    EXPECT_DOUBLE_EQ(Program::VPToScreenTableWidth, Program::VPToScreenTableHeight);
    EXPECT_DOUBLE_EQ(Program::ScreenToVPTableWidth, Program::ScreenToVPTableHeight);
    EXPECT_EQ(Program::_screenWidth, 1400);
    EXPECT_EQ(Program::_screenHeight, 900);
    EXPECT_EQ(Program::_tableWidth, 1140);
    EXPECT_EQ(Program::_tableHeight, 621);
    EXPECT_TRUE(Program::_bFullScreenMode);
    EXPECT_EQ(Program::_scaleFactor, 1.5);
    EXPECT_EQ(Program::gameScaleX, 1.25);
    EXPECT_EQ(Program::gameScaleY, 0.75);
    // The single game scale follows the horizontal one, here 1.25 and not 0.75.
    EXPECT_EQ(Program::gameScale, Program::gameScaleX);
}

// A window size and the scales expected for it, measured against the design size of 1024 by 768.
struct StageCase {
    int width, height;
    double scaleX, scaleY;
};
// GoogleTest finds this function by its name and uses it to show the parameter in its output,
// where it would otherwise print raw bytes.
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class MainUpdateScale : public ::testing::TestWithParam<StageCase> {};

// UpdateScale takes the screen size and game scales from the window, while the table view belongs
// to InitScreenSize alone.
TEST_P(MainUpdateScale, ScalesAgainstTheDesignSizeAndLeavesTheTableAlone) {
    const StageCase c = GetParam();
    HeadlessClient client({"--window-width=" + std::to_string(c.width), "--window-height=" + std::to_string(c.height)});
    ASSERT_TRUE(client.running());
    // None of these values fits a window size or scale in the cases below, so a value that
    // UpdateScale failed to overwrite would show up.
    Program::InitScreenSize(800, 600, 700, 380, false, 2, 3, 4);
    Program::UpdateScale();
    EXPECT_EQ(Program::stageWidth, c.width);
    EXPECT_EQ(Program::stageHeight, c.height);
    EXPECT_EQ(Program::_screenWidth, c.width);
    EXPECT_EQ(Program::_screenHeight, c.height);
    EXPECT_DOUBLE_EQ(Program::gameScaleX, c.scaleX);
    EXPECT_DOUBLE_EQ(Program::gameScaleY, c.scaleY);
    EXPECT_EQ(Program::gameScale, Program::gameScaleX);
    // The table view keeps what the last layout gave it.
    EXPECT_EQ(Program::_scaleFactor, 2);
    // 700 at scale 2, as the InitScreenSize call above left it.
    EXPECT_EQ(Program::TABLE_CLOTH_WIDTH, 1400);
    EXPECT_EQ(Program::_tableWidth, 700);
}

// The last case stretches one axis and shrinks the other, 2048 / 1024 = 2 and 384 / 768 = 0.5, so
// mixing up the axes or sharing one scale would fail.
INSTANTIATE_TEST_SUITE_P(Sizes, MainUpdateScale,
                         ::testing::Values(StageCase{1024, 768, 1, 1}, StageCase{950, 700, 950.0 / 1024, 700.0 / 768},
                                           StageCase{2048, 384, 2, 0.5}));

// -- 2. sessionSecret, and secrets kept out of every trace line ----------------------------------

struct SecretCase {
    std::vector<std::string> args;
    // No value means that neither parameter was given. An empty string is a different answer: the
    // parameter was there with nothing after the "=".
    std::optional<std::string> expected;
};
// Prints only the number of arguments, so cases with the same count look alike in the output.
void PrintTo(const SecretCase& c, std::ostream* os) { *os << c.args.size() << " arguments"; }

class MainSessionSecret : public ::testing::TestWithParam<SecretCase> {};

TEST_P(MainSessionSecret, PrefersTheApiParameter) {
    HeadlessClient client(GetParam().args);
    ASSERT_NE(Main::instance(), nullptr);
    EXPECT_EQ(Main::instance()->sessionSecret(), GetParam().expected);
}

// With both parameters given, apiSessionSecret stands second and still wins, so the choice goes by
// name and not by position. In the last case an empty value is returned as it is and not treated
// as absent.
INSTANTIATE_TEST_SUITE_P(
    Parameters, MainSessionSecret,
    ::testing::Values(SecretCase{{}, std::nullopt}, SecretCase{{"fb_sig_ss=second"}, "second"},
                      SecretCase{{"apiSessionSecret=first"}, "first"},
                      SecretCase{{"fb_sig_ss=second", "apiSessionSecret=first"}, "first"},
                      SecretCase{{"apiSessionSecret="}, ""}));

// Sends a different marker string along each route a secret can take: a setting, named start-up
// parameters, an unknown parameter, a bare argument and a call at run time. Then it searches every
// captured line for each of them.
TEST(MainSecrets, NoTraceLineCarriesASecretTokenOrPassword) {
    // Set before the client exists, so that start-up and the guest login already see this value.
    Settings::overrideForTest("GUEST_PASSWORD", "Gu3stPassw0rd");
    const std::vector<std::string> secrets = {"S3ssionSecretA", "S3ssionSecretB", "Acc3ssT0ken", "T0kenInAName",
                                              "Gu3stPassw0rd", "L00seSecret"};
    // Created outside the block that holds the client, so the lines written during start-up and
    // while the client is torn down are captured too.
    TraceCapture traces;
    {
        HeadlessClient client({"apiSessionSecret=S3ssionSecretA", "fb_sig_ss=S3ssionSecretB",
                               "accessToken=T0kenInAName", "L00seSecret", "debugger=1"});
        ASSERT_TRUE(client.running());
        client.frames(3);
        (void)Main::instance()->sessionSecret();
        HeadlessClient::start();
        HeadlessClient::acceptLogin();
        Main::instance()->UpdateFacebookAccessToken("Acc3ssT0ken", true);
        client.backend().wheel(1);
        client.backend().resizeWindow(1024, 768);
        client.frames(5);
    }
    // Put back before the assertion below, which would leave the test early if it failed.
    Settings::resetForTest();
    // Without any captured line the search at the end would pass without having checked anything.
    ASSERT_FALSE(traces.lines.empty());
    // The calls still say what happened.
    EXPECT_TRUE(traces.contains("UpdateFacebookAccessToken: <hidden>"));
    // An unknown parameter is reported by its name alone, and its value is left out.
    EXPECT_TRUE(traces.contains("unknown start-up parameter ignored: accessToken"));
    for (const auto& line : traces.lines)
        for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// Goes through start, login, a resize and several frames before looking, so a flag changed by one
// of these steps would be noticed.
TEST(MainFlags, FixedFlagsKeepTheirStartValuesThroughARun) {
    HeadlessClient client({"posttest=338"});
    client.frames(2);
    HeadlessClient::start();
    HeadlessClient::acceptLogin();
    client.backend().resizeWindow(1200, 800);
    client.frames(5);
    EXPECT_FALSE(Program::bLocal);
    EXPECT_FALSE(Program::_bAutoSize);
    EXPECT_FALSE(Program::_bOverlayChatMode);
    EXPECT_FALSE(Program::_bSoftKeyBoardActive);
    EXPECT_TRUE(Program::EXTERNAL_INTERFACE);
    EXPECT_TRUE(Program::_bPostTest);
}

// -- 3. the frame loop ----------------------------------------------------------------------------

TEST(MainFrameLoop, BeforeStartOnlyTheTitlePageIsStepped) {
    HeadlessClient client;
    ASSERT_TRUE(client.running());
    // Put in by hand, so that the frame loop has a lobby-selection window it could step. Its count
    // of 0 then shows that the loop held back, and not that there was nothing to run.
    auto gateway = std::make_shared<CGatewayLayer>(Main::areas->lobby);
    Program::commonCtrl->gatewaylayer = gateway;
    client.frames(1);
    // The title page follows the window only through its own per-frame step.
    client.backend().resizeWindow(640, 480);
    client.frames(2);
    ASSERT_TRUE(Program::titlePage);
    EXPECT_NEAR(Program::titlePage->titleImg->width(), 640, 1.0);
    EXPECT_EQ(gateway->processCount(), 0);
    EXPECT_EQ(Program::lobbyCtrl->processCount(), 0);
}

// Follows two step counters through the changes of state. The lobby needs an accepted login and no
// table, while the lobby-selection window needs only the start.
TEST(MainFrameLoop, ControllersRunOnlyWhileLoggedInAndTheLobbyOnlyAtNoTable) {
    HeadlessClient client;
    HeadlessClient::start();
    // The start's login asks for the gateway page, which this client cannot reach: it opens a
    // lobby-selection window of its own a frame later. The test's window takes its place.
    client.frames(2);
    auto gateway = std::make_shared<CGatewayLayer>(Main::areas->lobby);
    Program::commonCtrl->gatewaylayer = gateway;

    // Started, login not yet accepted: only the lobby-selection window runs.
    client.frames(3);
    EXPECT_EQ(gateway->processCount(), 3);
    EXPECT_EQ(Program::lobbyCtrl->processCount(), 0);

    HeadlessClient::acceptLogin();
    client.frames(4);
    EXPECT_EQ(Program::lobbyCtrl->processCount(), 4);
    // The 3 steps from before the login and 4 since: accepting the login does not stop the window.
    EXPECT_EQ(gateway->processCount(), 7);

    // Any index but -1 means the player is at a table. The lobby's count must then stand still at
    // 4 while frames go on.
    Program::commonCtrl->myTableIdx = 12;
    client.frames(2);
    EXPECT_EQ(Program::lobbyCtrl->processCount(), 4);

    Program::commonCtrl->myTableIdx = -1;
    client.frames(1);
    EXPECT_EQ(Program::lobbyCtrl->processCount(), 5);

    // A change of lobby clears the login: the controllers pause, the window keeps running.
    Program::clientShell->bLoggedIn = false;
    client.frames(2);
    EXPECT_EQ(Program::lobbyCtrl->processCount(), 5);
    // 7 so far, then 2 frames at the table, 1 back in the lobby and 2 without a login make 12.
    EXPECT_EQ(gateway->processCount(), 12);

    // The test still holds its own pointer, so the window lives on and its count can be read. It
    // stands still because the loop reaches the window only through the shared controller.
    Program::commonCtrl->gatewaylayer.reset();
    client.frames(1);
    EXPECT_EQ(gateway->processCount(), 12);
}

// -- 4. the stage's mouse and resize events -------------------------------------------------------

struct RouteCase {
    int controlType;
    bool buttonDown;
    // Whether a mouse move is passed on to the shared controller under this control type and
    // button state.
    bool reaches;
};
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << "control type " << c.controlType << (c.buttonDown ? ", button down" : ", button up");
}

class MainMouseRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(MainMouseRouting, MovesReachTheSharedControllerByControlTypeAndButton) {
    const RouteCase c = GetParam();
    HeadlessClient client;
    HeadlessClient::start();
    client.frames(1);
    Program::g_bContrlType = c.controlType;
    auto& input = client.backend();
    // The first move and the press get a frame of their own before the count is taken, so the
    // difference below measures the second move alone.
    input.move(100, 100);
    if (c.buttonDown) input.press();
    client.frames(1);
    const int before = Program::commonCtrl->mouseMovesReceived();
    input.move(140, 120);
    client.frames(1);
    EXPECT_EQ(Program::commonCtrl->mouseMovesReceived() - before, c.reaches ? 1 : 0);
    // The button state is kept for both control types, even where it does not decide whether moves
    // are passed on.
    EXPECT_EQ(Main::instance()->_bMouseDown, c.buttonDown);
}

// With the mobile type a move counts only as a drag, with the button down. With the PC type it
// counts either way, since the mouse also steers by hovering.
INSTANTIATE_TEST_SUITE_P(ControlTypes, MainMouseRouting,
                         ::testing::Values(RouteCase{Program::CONTROL_TYPE_MOBILE, false, false},
                                           RouteCase{Program::CONTROL_TYPE_MOBILE, true, true},
                                           RouteCase{Program::CONTROL_TYPE_PC, false, true},
                                           RouteCase{Program::CONTROL_TYPE_PC, true, true}));

// The press must be seen after the start. A button already held down then, for example from a
// click on the title page, must not turn the next move into a drag at the table.
TEST(MainMouse, AButtonPressedBeforeStartIsNotADrag) {
    HeadlessClient client;
    auto& input = client.backend();
    input.move(10, 10);
    input.press();
    client.frames(1);
    EXPECT_FALSE(Main::instance()->_bMouseDown);
    EXPECT_FALSE(Program::commonCtrl->mouseDown());

    HeadlessClient::start();
    // The button is still held in the backend, but the press came before the start, so neither the
    // flag nor the move count may change.
    input.move(30, 30);
    client.frames(1);
    EXPECT_FALSE(Main::instance()->_bMouseDown);
    EXPECT_EQ(Program::commonCtrl->mouseMovesReceived(), 0);

    // Only this new press, made after the start, sets the button flag in both Main and the shared
    // controller.
    input.release();
    input.press();
    client.frames(1);
    EXPECT_TRUE(Main::instance()->_bMouseDown);
    EXPECT_TRUE(Program::commonCtrl->mouseDown());
    input.release();
    client.frames(1);
    EXPECT_FALSE(Main::instance()->_bMouseDown);
}

// The same presses are made before and after the start, so the only difference between the two
// halves is whether the client has started.
TEST(MainMouse, RightButtonAndWheelReachTheSharedControllerOnlyOnceStarted) {
    TraceCapture traces;
    HeadlessClient client;
    auto& input = client.backend();
    input.move(50, 50);
    input.press(kit::MouseButton::Right);
    input.wheel(2);
    client.frames(1);
    EXPECT_FALSE(Program::commonCtrl->rightMouseDown());
    // Before the start the wheel only says so.
    EXPECT_TRUE(traces.contains("MouseWheel delta: 2"));

    // The button has to go up first, so that the press after the start is a new one.
    input.release(kit::MouseButton::Right);
    client.frames(1);
    HeadlessClient::start();
    input.press(kit::MouseButton::Right);
    client.frames(1);
    EXPECT_TRUE(Program::commonCtrl->rightMouseDown());
    input.release(kit::MouseButton::Right);
    client.frames(1);
    EXPECT_FALSE(Program::commonCtrl->rightMouseDown());
}

// The trace line "RESIZE" stands for Main's own handling of a resize. It must be absent for the
// first resize and appear exactly once for the second.
TEST(MainResize, ResizesBeforeStartAreLeftToTheTitlePage) {
    TraceCapture traces;
    HeadlessClient client;
    client.frames(1);
    client.backend().resizeWindow(800, 600);
    client.frames(1);
    EXPECT_EQ(countLines(traces, "RESIZE"), 0);

    HeadlessClient::start();
    client.backend().resizeWindow(1000, 720);
    client.frames(1);
    EXPECT_EQ(countLines(traces, "RESIZE"), 1);
    // The resize changes the recorded stage size but must not move Main itself away from the
    // origin.
    EXPECT_EQ(Main::instance()->x(), 0);
    EXPECT_EQ(Main::instance()->y(), 0);
    EXPECT_EQ(Program::stageWidth, 1000);
}

// -- 5. screen switching and the share panel ------------------------------------------------------

TEST(MainScreens, ATableJoinPutsTheHiddenTableScreenUnderTheSharedControls) {
    HeadlessClient client;
    HeadlessClient::start();
    using V = std::vector<kit::DisplayObject*>;
    // Plain pointers are enough here, as the list of children is compared by identity.
    kit::DisplayObject *lobby = Program::lobbyCtrl.get(), *table = Program::gameCtrl.get(), *common = Program::commonCtrl.get();

    // Called twice on purpose: the second call must find the table screen in place and not add
    // another.
    Main::CreateGameShell();
    Main::CreateGameShell();
    EXPECT_EQ(HeadlessClient::contentLayer(), (V{lobby, table, common}));
    EXPECT_FALSE(table->visible());
    EXPECT_TRUE(lobby->visible());
    // Until the table screen is shown, the lobby stays in view but takes no clicks.
    EXPECT_FALSE(Program::lobbyCtrl->mouseEnabled());

    // Despite its name, this only swaps visibility: the lobby stays in the content layer, as the
    // child list after JoinLobby shows.
    Main::RemoveLobbyCtrl();
    EXPECT_TRUE(table->visible());
    EXPECT_FALSE(lobby->visible());

    // The table screen is hidden and keeps its place in the layer, while the lobby is shown and
    // takes the mouse again.
    Main::JoinLobby();
    EXPECT_EQ(HeadlessClient::contentLayer(), (V{lobby, table, common}));
    EXPECT_FALSE(table->visible());
    EXPECT_TRUE(lobby->visible());
    EXPECT_TRUE(Program::lobbyCtrl->mouseEnabled());
    EXPECT_TRUE(common->visible());
}

// After JoinLobby the table screen is still a child of the layer, so a panel opened later lies
// above it. The next join has to raise the table screen and the shared controls, or the panel
// would cover them.
TEST(MainScreens, TheNextJoinMovesTheTableScreenAboveAPanelAddedSince) {
    HeadlessClient client;
    HeadlessClient::start();
    Main::CreateGameShell();
    Main::JoinLobby();
    Main::PostPopUpNew("Title", "Description");
    auto* panel = Program::postPopup.get();
    Main::CreateGameShell();
    using V = std::vector<kit::DisplayObject*>;
    EXPECT_EQ(HeadlessClient::contentLayer(),
              (V{Program::lobbyCtrl.get(), panel, Program::gameCtrl.get(), Program::commonCtrl.get()}));
}

TEST(MainSharePanel, ASecondPanelLeavesTheFirstAsItIs) {
    HeadlessClient client;
    HeadlessClient::start();
    // A scale other than 1 shows that the panel's height on the screen follows it: 1.2 * 150 =
    // 180. Horizontally the panel is centred on 950 / 2 = 475.
    Program::InitScreenSize(950, 700, 760, 414, false, 1.2, 0.9, 0.9);
    Main::PostPopUpNew("Level up", "You reached level 2", 1);
    auto first = Program::postPopup;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->post_title, "Level up");
    EXPECT_EQ(first->post_desc, "You reached level 2");
    EXPECT_EQ(first->post_message, "");
    EXPECT_EQ(first->post_link, Settings::instance().getString("APP_PAGE_URL"));
    EXPECT_EQ(first->post_picture, Settings::instance().getString("LOGO_URL"));
    EXPECT_GT(first->icon_bmp->width(), 0) << "icon type 1 shows its picture";
    EXPECT_EQ(first->m_actionType, 0);
    EXPECT_EQ(HeadlessClient::contentLayer().back(), first.get());
    EXPECT_DOUBLE_EQ(first->x(), 950 * 0.5 - first->width() * 0.5);
    EXPECT_DOUBLE_EQ(first->y(), 1.2 * 150);

    // While a panel is up, a second request is dropped as a whole: it neither replaces the panel
    // nor changes its texts.
    Main::PostPopUpNew("Other", "Other text", 3);
    EXPECT_EQ(Program::postPopup, first);
    EXPECT_EQ(first->post_title, "Level up");
    EXPECT_EQ(first->tf_title->text(), "Level up - Share on Facebook");
    // The lobby, the shared controls and the one panel. A second panel would make four.
    EXPECT_EQ(Program::_contentLayer->numChildren(), 3);
}

// The frame loop clears a finished panel away only behind the login gate, so bDone alone does not
// remove it however many frames pass.
TEST(MainSharePanel, AFinishedPanelGoesOnlyWhileLoggedIn) {
    HeadlessClient client;
    HeadlessClient::start();
    Main::PostPopUpNew("Title", "Description");
    auto panel = Program::postPopup;
    panel->bDone = true;
    client.frames(3);
    EXPECT_EQ(Program::postPopup, panel);
    EXPECT_EQ(panel->parent(), Program::_contentLayer.get());

    HeadlessClient::acceptLogin();
    client.frames(1);
    EXPECT_FALSE(Program::postPopup);
    // The test's own pointer keeps the panel alive, so it can be checked that it left the display
    // list as well as Program.
    EXPECT_EQ(panel->parent(), nullptr);
}

TEST(MainSharePanel, DestroyRemovesAPanelThatIsUpAndIgnoresNone) {
    HeadlessClient client;
    HeadlessClient::start();
    // No panel is up yet, so this call must simply do nothing.
    Main::DestroyPostPopUp();
    Main::PostPopUpNew("Title", "Description");
    auto panel = Program::postPopup;
    Main::DestroyPostPopUp();
    EXPECT_FALSE(Program::postPopup);
    EXPECT_EQ(panel->parent(), nullptr);
    // The lobby and the shared controls are left, the same two that a started client has before
    // any panel.
    EXPECT_EQ(Program::_contentLayer->numChildren(), 2);
}

} // namespace
