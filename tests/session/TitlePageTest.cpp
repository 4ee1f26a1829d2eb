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
#include "kit/Assets.h"
#include "kit/BitmapData.h"

#include <algorithm>
#include <string>

namespace {

using TitlePage = SessionFixture;

struct Size {
    int w, h;
};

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

// Each of the status's lines as it lies on the stage, from the top gutter down.
std::vector<kit::Rectangle> statusLinesOnStage() {
    const kit::TextField& f = *page().debugInfo;
    std::vector<kit::Rectangle> out;
    double top = 2;
    for (int i = 0; i < f.numLines(); ++i) {
        const kit::TextLineMetrics m = f.getLineMetrics(i);
        if (m.width > 0) {
            const kit::Point a = f.localToGlobal({m.x, top}), b = f.localToGlobal({m.x + m.width, top + m.height});
            out.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
        }
        top += m.height;
    }
    return out;
}

std::string boxText(const kit::Rectangle& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + "]";
}

// No line of the status on the title's lettering, each inside the window and above the buttons.
void expectStatusClearOfTheLettering(const std::string& when) {
    SCOPED_TRACE(when);
    const kit::Rectangle logo = page().LogoOnStage();
    ASSERT_FALSE(logo.isEmpty());
    const kit::Rectangle row = page().surf->getBounds(page().stage());
    const std::vector<kit::Rectangle> lines = statusLinesOnStage();
    ASSERT_FALSE(lines.empty());
    for (const kit::Rectangle& line : lines) {
        EXPECT_TRUE(line.intersection(logo).isEmpty())
            << "the status line " << boxText(line) << " lies over the lettering " << boxText(logo);
        EXPECT_GE(line.y, 0);
        EXPECT_LE(line.right(), page().stage()->stageWidth()) << boxText(line);
        EXPECT_LE(line.bottom(), row.y) << "the status line " << boxText(line) << " reaches the buttons " << boxText(row);
    }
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
        // At (300, 25) on the picture, or 10 pixels inside the window where that is cut off;
        // where its line would lie on the lettering from there (the window cuts the picture's
        // top off), 10 pixels under the lettering.
        EXPECT_EQ(page().debugInfo->x(), std::max(300.0, 10 - page().x()));
        const double scale = page().titleImg->scaleY(), corner = std::max(25.0, 10 - page().y());
        const kit::Rectangle logo = CTitlePage::LogoInPicture();
        const double line = page().debugInfo->getLineMetrics(0).height;
        const bool onLettering = corner + 2 + line > logo.y * scale && corner < logo.bottom() * scale;
        EXPECT_EQ(page().debugInfo->y(), onLettering ? logo.bottom() * scale + 10 : corner);
        EXPECT_EQ(onLettering, c.w == 1200) << "only the wide window cuts the room above the lettering short";
        expectStatusClearOfTheLettering("opened");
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
    expectStatusClearOfTheLettering("refused at 950x700");
    EXPECT_FALSE(Program::clientSocket && Program::clientSocket->connected()) << "the refused connection is closed";

    clickOn(*page().guestButton());
    EXPECT_FALSE(Program::titlePage) << "the page goes again";
    EXPECT_EQ(Program::commonCtrl->sessionCtrl->GetMyLoginType(), 0);
    ASSERT_TRUE(waitFor([] { return Program::clientShell && Program::clientShell->bLoggedIn; }, "the guest login accepted"));
    EXPECT_TRUE(logged("logged in as \"" + Program::fbProfileData->fbName + "\""));
    EXPECT_TRUE(Program::lobbyCtrl->visible()) << "the lobby shows again";
    EXPECT_TRUE(Program::commonCtrl->visible()) << "the shared controls show again";
}

// Whatever the status says (the welcome alone, a refused member login's two lines, a login
// error, the guest road's steps), its lines keep clear of the lettering in a window opened at
// each size and after the window is made each other size.
TEST_F(TitlePage, TheStatusKeepsClearOfTheLetteringWhateverItSaysAtEverySize) {
    const std::vector<std::vector<std::string>> statuses = {
        {},
        {"Member login refused: Only guest logins are served by the development server", "Play as Guest to play here."},
        {"facebook login error"},
        {"login guest - 1", "==============Starting==============", "login guest - 2"},
    };
    const Size sizes[] = {{950, 700}, {1280, 720}, {1920, 1080}, {2560, 1440}};
    for (const auto& added : statuses)
        for (const Size& opened : sizes) {
            const std::string what = std::to_string(added.size() + 1) + " lines, opened at " + std::to_string(opened.w) +
                                     "x" + std::to_string(opened.h);
            startClient(opened.w, opened.h);
            step(2);
            ASSERT_TRUE(Program::titlePage);
            for (const std::string& line : added) page().UpdateDebugInfo(line);
            step();
            expectStatusClearOfTheLettering(what);
            for (const Size& other : sizes) {
                if (other.w == opened.w) continue;
                backend().resizeWindow(other.w, other.h);
                step(2);
                expectStatusClearOfTheLettering(what + ", resized to " + std::to_string(other.w) + "x" + std::to_string(other.h));
            }
            stopClient();
        }
}

// The lettering's box is where the picture has it: every gold pixel of the lettering above the
// table lies inside it, and its sides are no more than a rim and a shadow from them.
TEST_F(TitlePage, TheLetteringsBoxHoldsTheLetteringOfThePicture) {
    startClient();
    step(2);
    const auto picture = kit::Assets::getBitmapData("img/menu/title.jpg");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 1024);
    double left = 1024, top = 768, right = 0, bottom = 0;
    // Above the table's top rail, which starts some 240 px down.
    for (int y = 0; y < 232; ++y)
        for (int x = 0; x < 1024; ++x) {
            const std::uint32_t p = picture->getPixel(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r < 150 || g < 90 || r - b < 80) continue;  // gold, not the room's blue grey
            left = std::min<double>(left, x);
            right = std::max<double>(right, x + 1);
            top = std::min<double>(top, y);
            bottom = std::max<double>(bottom, y + 1);
        }
    ASSERT_LT(left, right) << "no lettering found";
    const kit::Rectangle box = CTitlePage::LogoInPicture();
    const kit::Rectangle gold{left, top, right - left, bottom - top};
    SCOPED_TRACE("the gold lettering " + boxText(gold) + ", the box " + boxText(box));
    EXPECT_LE(box.x, gold.x);
    EXPECT_LE(box.y, gold.y);
    EXPECT_GE(box.right(), gold.right());
    EXPECT_GE(box.bottom(), gold.bottom());
    EXPECT_LE(gold.x - box.x, 12);
    EXPECT_LE(gold.y - box.y, 12);
    EXPECT_LE(box.right() - gold.right(), 12);
    EXPECT_LE(box.bottom() - gold.bottom(), 12);
}

// A refused member login brings the title page back with three lines of status: in a window
// opened at each size and made each other size after, none lies on the lettering.
TEST_F(TitlePage, AfterARefusedLoginNoStatusLineLiesOnTheLetteringAtAnySize) {
    startServer();
    const Size sizes[] = {{950, 700}, {1280, 720}, {1920, 1080}, {2560, 1440}};
    for (const Size& opened : sizes) {
        const std::string at = std::to_string(opened.w) + "x" + std::to_string(opened.h);
        startClientAtServer(opened.w, opened.h);
        step(2);
        clickOn(*page().facebookButton());
        ASSERT_TRUE(Main::_started);
        ASSERT_TRUE(waitFor([] { return Program::titlePage != nullptr; }, "the title page back"));
        step(2);
        ASSERT_EQ(statusLines().size(), 3u);
        if (opened.w == 1920 || opened.w == 950) {
            EXPECT_TRUE(backend().savePng((screenshotDir() / ("title_page_after_a_refused_login_" + at + ".png")).string()));
        }
        expectStatusClearOfTheLettering("opened at " + at);
        for (const Size& other : sizes) {
            if (other.w == opened.w) continue;
            backend().resizeWindow(other.w, other.h);
            step(2);
            expectStatusClearOfTheLettering("opened at " + at + ", resized to " + std::to_string(other.w) + "x" +
                                            std::to_string(other.h));
        }
        stopClient();
    }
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
