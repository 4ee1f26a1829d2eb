// The title page: its layout for any window, the guest road through a pointer click against
// the development server, the Facebook button's road with a held token, the button pictures
// and the progress bar.
#include "SessionFixture.h"
#include "ScreenshotDir.h"

#include "app/Program.h"
#include "base/Settings.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "session/CFacebook.h"
#include "session/CSession.h"
#include "session/CTitlePage.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"
#include "lobby/CLobbyCtrl.h"

namespace {

using TitlePage = SessionFixture;

CTitlePage& page() { return *Program::titlePage; }

std::vector<std::string> statusLines() {
    std::vector<std::string> out;
    std::string text = page().statusText();
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            if (i > start) out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

TEST_F(TitlePage, ThePictureCoversAnyWindowAndTheTwoButtonsSitCentredAtFourFifths) {
    struct Case {
        int w, h;
        const char* picture;  // written for a person to look at
    };
    for (const Case& c : {Case{950, 700, "title_page_950x700.png"}, Case{1920, 1080, "title_page_1920x1080.png"},
                          Case{1280, 720, nullptr}, Case{2560, 1440, "title_page_2560x1440.png"},
                          Case{1200, 500, nullptr}, Case{600, 1000, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        startClient(c.w, c.h);
        step(2);
        ASSERT_TRUE(Program::titlePage);
        const double picW = page().titleImg->width(), picH = page().titleImg->height();
        // Covered, with one side exactly the window's and the other cut off evenly.
        EXPECT_GE(picW, c.w - 0.5);
        EXPECT_GE(picH, c.h - 0.5);
        EXPECT_TRUE(std::abs(picW - c.w) < 0.5 || std::abs(picH - c.h) < 0.5);
        EXPECT_NEAR(page().x(), c.w / 2.0 - picW / 2, 0.01);
        EXPECT_NEAR(page().y(), c.h / 2.0 - picH / 2, 0.01);
        // Two buttons on this platform, the row centred on the picture, at 0.8 of its height.
        ASSERT_EQ(page().surf->numChildren(), 2);
        const double gs = c.w / 1024.0;
        EXPECT_NEAR(page().guestButton()->width(), 300 * 0.65 * gs, 0.5);
        EXPECT_NEAR(page().facebookButton()->x(), page().guestButton()->width() + 15 * gs, 0.5);
        EXPECT_NEAR(page().surf->x() + page().surf->width() / 2, picW / 2, 0.5);
        // At four fifths of the picture, risen where the window cuts the picture's bottom
        // off, so the buttons stay whole.
        const kit::Rectangle row = page().surf->getBounds(&stage());
        EXPECT_NEAR(page().surf->y(), std::min(picH * 0.8, c.h - page().y() - row.height), 0.01);
        EXPECT_LE(row.y + row.height, c.h + 0.01);
        EXPECT_EQ(page().loginwithgoogle_spr->parent(), nullptr);
        // At (300, 25) on the picture, or 10 pixels inside the window where that is cut off.
        EXPECT_EQ(page().debugInfo->x(), std::max(300.0, 10 - page().x()));
        EXPECT_EQ(page().debugInfo->y(), std::max(25.0, 10 - page().y()));
        const kit::Rectangle status = page().debugInfo->getBounds(&stage());
        EXPECT_GE(status.x, 0);
        EXPECT_GE(status.y, 0);
        EXPECT_EQ(statusLines(), std::vector<std::string>{"Welcome to Baizeline - Cross Platform Release 1.6.024"});
        // Stacked bottom to top: picture, shade, buttons, status text, progress bar.
        EXPECT_EQ(page().getChildIndex(page().titleImg.get()), 0);
        EXPECT_EQ(page().getChildIndex(page().progressSpr.get()), page().numChildren() - 1);
        if (c.picture) {
            EXPECT_TRUE(backend().savePng((screenshotDir() / c.picture).string()));
        }
        stopClient();
    }
}

TEST_F(TitlePage, PlayAsGuestLogsInAgainstTheDevelopmentServer) {
    ASSERT_TRUE(Settings::overrideForTest("GUEST_PASSWORD", "246810"));
    startServer();
    startClientAtServer();
    step(2);
    auto keep = Program::titlePage;
    clickOn(*page().guestButton());
    ASSERT_TRUE(Main::_started);
    EXPECT_FALSE(Program::titlePage) << "the page is gone once the lobby starts";
    // The page's own log, line by line, as it stood when it went.
    Program::titlePage = keep;
    EXPECT_EQ(statusLines(), (std::vector<std::string>{"Welcome to Baizeline - Cross Platform Release 1.6.024",
                                                       "login guest - 1", "==============Starting==============",
                                                       "login guest - 2"}));
    Program::titlePage.reset();
    EXPECT_EQ(Program::fbProfileData->fbName, "Guest");
    EXPECT_EQ(Program::fbProfileData->fbSex, "male");
    EXPECT_EQ(Program::fbProfileData->fbPass, "246810");
    EXPECT_TRUE(Program::fbProfileData->fbImageURL.empty()) << "a guest has no picture";
    EXPECT_EQ(Program::commonCtrl->sessionCtrl->GetMyLoginType(), 0);
    if (!waitFor([] { return Program::clientShell && Program::clientShell->bLoggedIn; }, "the guest login accepted")) {
        for (const auto& l : traces.lines) std::cerr << l << "\n";
        for (const auto& l : serverLog) std::cerr << l << "\n";
        return;
    }
    // The server names each guest; the player is known by that name from then on.
    const std::string given = Program::fbProfileData->fbName;
    EXPECT_EQ(given.rfind("Guest", 0), 0u) << given;
    EXPECT_NE(given, "Guest");
    EXPECT_TRUE(logged("logged in as \"" + given + "\""));
    for (const auto& line : traces.lines) EXPECT_EQ(line.find("246810"), std::string::npos) << line;
}

// A member login the server cannot serve leaves no dead lobby behind: the player is back on
// the title page, told why, with working buttons, and Play as Guest logs in from there.
TEST_F(TitlePage, AMemberLoginTheServerRefusesEndsOnTheTitlePageWhereTheGuestLoginWorks) {
    startServer();  // no member sign-in: the server refuses login type 3
    startClientAtServer();
    step(2);
    clickOn(*page().facebookButton());
    ASSERT_TRUE(Main::_started);
    ASSERT_TRUE(waitFor([] { return Program::titlePage != nullptr; }, "the title page back"));
    step(2);
    EXPECT_TRUE(logged("login refused: Only guest logins are served by the development server"));
    EXPECT_EQ(statusLines(),
              (std::vector<std::string>{"Welcome to Baizeline - Cross Platform Release 1.6.024",
                                        "Member login refused: Only guest logins are served by the development server",
                                        "Play as Guest to play here."}));
    EXPECT_EQ(Program::commonCtrl->gatewaylayer, nullptr) << "no lobby list over a lobby that cannot work";
    EXPECT_TRUE(page().stage());
    EXPECT_EQ(Program::_contentLayer->getChildAt(Program::_contentLayer->numChildren() - 1), Program::titlePage)
        << "the page covers the lobby behind it";
    // Covered wholly, the lobby and the shared controls show nothing under the page: none of
    // them is drawn, pressed or found by a walk of the stage.
    for (int i = 0; i < Program::_contentLayer->numChildren() - 1; ++i) {
        const auto under = Program::_contentLayer->getChildAt(i);
        EXPECT_FALSE(under->visible()) << under->name() << " shows under the title page";
    }
    EXPECT_TRUE(backend().savePng((screenshotDir() / "title_page_after_a_refused_login_950x700.png").string()));
    EXPECT_FALSE(Program::clientSocket && Program::clientSocket->connected()) << "the refused connection is closed";

    clickOn(*page().guestButton());
    EXPECT_FALSE(Program::titlePage) << "the page goes again";
    EXPECT_EQ(Program::commonCtrl->sessionCtrl->GetMyLoginType(), 0);
    ASSERT_TRUE(waitFor([] { return Program::clientShell && Program::clientShell->bLoggedIn; }, "the guest login accepted"));
    EXPECT_TRUE(logged("logged in as \"" + Program::fbProfileData->fbName + "\""));
    EXPECT_TRUE(Program::lobbyCtrl->visible()) << "the lobby shows again";
    EXPECT_TRUE(Program::commonCtrl->visible()) << "the shared controls show again";
}

TEST_F(TitlePage, TheButtonsShowTheirMouseOverPicturesUnderThePointer) {
    startClient();
    step(2);
    const kit::Rectangle g = page().guestButton()->getBounds(&stage());
    const kit::Rectangle f = page().facebookButton()->getBounds(&stage());
    backend().move(g.x + g.width / 2, g.y + g.height / 2);
    step();
    EXPECT_EQ(page().guestButton()->getChildAt(0), page().loginguestmo_bmp);
    backend().move(f.x + f.width / 2, f.y + f.height / 2);
    step();
    EXPECT_EQ(page().guestButton()->getChildAt(0), page().loginguest_bmp);
    EXPECT_EQ(page().facebookButton()->getChildAt(0), page().loginwithfacebookmo_bmp);
    backend().move(2, 2);
    step();
    EXPECT_EQ(page().facebookButton()->getChildAt(0), page().loginwithfacebook_bmp);
    EXPECT_EQ(page().guestButton()->numChildren(), 1);
}

TEST_F(TitlePage, TheProgressBarRunsInCyclesOf101FramesAndDrawsNothingWhileIdle) {
    startClient();
    step(2);
    // Idle frames keep no empty rectangles.
    step(30);
    EXPECT_EQ(page().progressRectangles(), 0);
    page().loginType = 1;
    page().StartProgress();
    const double barX = page().surf->x() + page().facebookButton()->x();
    EXPECT_DOUBLE_EQ(page().progressSpr->x(), barX) << "under the Facebook button";
    step(60);
    EXPECT_TRUE(backend().savePng((screenshotDir() / "title_page_progress_950x700.png").string()));
    step(40);
    EXPECT_NEAR(page().progress, 1.0, 1e-9);
    EXPECT_EQ(page().progressRectangles(), 100);  // one a frame, none of them empty
    step(1);  // the frame that starts the bar over
    EXPECT_EQ(page().progress, 0);
    EXPECT_TRUE(page().bStartProgress);
    EXPECT_LE(page().progressRectangles(), 1);
    // Google Play's start leaves the bar where it was.
    page().loginType = 2;
    page().StartProgress();
    EXPECT_DOUBLE_EQ(page().progressSpr->x(), barX);
    page().EndProgress();
    const int ended = page().progressRectangles();
    step(50);
    EXPECT_EQ(page().progressRectangles(), ended) << "a stopped bar adds nothing";
    // Adding the listeners again only clears the bar; removing them twice is harmless.
    page().AddEventListeners();
    EXPECT_EQ(page().progressRectangles(), 0);
    page().RemoveEventListeners();
    page().RemoveEventListeners();
    EXPECT_FALSE(page().bAddedEventListeners);
}

TEST_F(TitlePage, TheFacebookButtonWithAHeldTokenSignsInOnTheTitlePage) {
    startClient();
    step(2);
    auto fake = std::make_shared<FakeFacebookClient>();
    fake->accessToken = "held-T0KEN";
    Program::commonCtrl->sessionCtrl->facebookSession->setClient(fake);
    clickOn(*page().facebookButton());
    EXPECT_EQ(page().loginType, 1);
    EXPECT_FALSE(page().bAddedEventListeners);
    ASSERT_EQ(fake->requests.size(), 1u);
    EXPECT_EQ(fake->requests[0].path, "/me");
    EXPECT_EQ(fake->requests[0].fields, "id,name,picture.width(200).height(200)");
    auto lines = statusLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "logging into facebook (please wait) ... [DONE]");

    // A failed request brings the buttons back; the guest road stays open.
    ASSERT_TRUE(fake->answer({std::nullopt, "request failed: 503"}));
    EXPECT_EQ(statusLines().back(), "facebook login error");
    EXPECT_TRUE(page().bAddedEventListeners);
    EXPECT_FALSE(Main::_started);

    // Pressed again, the answer arrives this time and the game starts under the member's name.
    clickOn(*page().facebookButton());
    ASSERT_TRUE(fake->answer({R"({"id":"100001","name":"Mia Member","picture":{"data":{"url":"http://pics.test/m.png"}}})", ""}));
    EXPECT_TRUE(Main::_started);
    EXPECT_EQ(Program::fbProfileData->fbUID, "100001");
    EXPECT_EQ(Program::fbProfileData->fbName, "Mia Member");
    EXPECT_EQ(Program::fbProfileData->fbPass, "");
    EXPECT_EQ(Program::fbProfileData->fbImageURL, "http://pics.test/m.png");
    EXPECT_EQ(Program::fbProfileData->fbImageSqureURL, "http://pics.test/m.png");
    EXPECT_EQ(Program::commonCtrl->sessionCtrl->GetMyLoginType(), 1);
    EXPECT_TRUE(Program::commonCtrl->sessionCtrl->bFacebookUser);
    for (const auto& line : traces.lines) EXPECT_EQ(line.find("held-T0KEN"), std::string::npos) << line;
}

} // namespace
