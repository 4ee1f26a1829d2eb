// The share panel: shown by the post test after an accepted login, removed at once by its
// action button and by the main loop after its close button; its icon, message box and hover
// pictures. The community tab: its label, its one place on the shared controller and the page
// it opens through the one opener.
#include "app/Areas.h"
#include "ProgramAreas.h"
#include "SessionFixture.h"
#include "ScreenshotDir.h"

#include "app/Program.h"
#include "comms/Shell.h"
#include "kit/Stage.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/CCommunityTab.h"
#include "session/CPostPopUp.h"
#include "app/CCommonCtrl.h"

namespace {

using SharePanel = SessionFixture;
using CommunityTab = SessionFixture;

// Only a direct child of the content layer counts; a null pointer gives false, and so does a panel
// taken off its parent while the layer exists.
bool onContentLayer(const kit::DisplayObject* d) { return d && d->parent() == Program::_contentLayer.get(); }

TEST_F(SharePanel, ThePostTestShowsThePanelAfterTheLogin) {
    startServer();
    for (auto [w, h] : {std::pair{950, 700}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(Settings::overrideForTest("LOCAL", "1"));
        // The port is read from the running server, so startServer has to come before this, and
        // both settings are in place before the client starts.
        ASSERT_TRUE(Settings::overrideForTest("LOCAL_PORT", std::to_string(server->gamePort())));
        startClient(w, h, {"posttest=338"});
        ASSERT_TRUE(loginAsGuest());
        // The panel does not have to be there when loginAsGuest returns, so frames run until it
        // appears; the reference below is taken only after that.
        ASSERT_TRUE(waitFor([] { return Program::postPopup != nullptr; }, "the share panel"));
        CPostPopUp& panel = *Program::postPopup;
        EXPECT_TRUE(onContentLayer(&panel));
        EXPECT_EQ(panel.tf_title->text(), "Baizeline New User - Share on Facebook");
        // rfind with position 0 can match only at the start, so this is a prefix test. The user
        // number varies, which is why the text is checked in pieces.
        EXPECT_EQ(panel.tf_subTitle->text().rfind("Congratulations!! You are user number ", 0), 0u);
        EXPECT_NE(panel.tf_subTitle->text().find(" on Baizeline"), std::string::npos);
        EXPECT_EQ(panel.tf_message->text(), "Type your message here...");
        // Centred across the screen: on a 950 wide screen a panel 400 wide would sit at 475 - 200
        // = 275.
        EXPECT_DOUBLE_EQ(panel.x(), Program::_screenWidth / 2 - panel.width() / 2);
        EXPECT_GT(panel.icon_bmp->width(), 0) << "icon type 0";
        step(2);
        const std::string file = "share_panel_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        EXPECT_TRUE(backend().savePng((screenshotDir() / file).string()));
        // Share posts nothing and takes the panel away at once.
        auto keep = Program::postPopup;
        clickOn(*panel.action_spr);
        EXPECT_FALSE(Program::postPopup);
        // Program::postPopup has let go of the panel by now; keep still owns it, so its parent can
        // be read.
        EXPECT_FALSE(onContentLayer(keep.get()));
        EXPECT_TRUE(backend().browserOpens().empty());
        stopClient();
    }
}

// The close button only marks the panel with bDone. The main loop removes it, and only in a frame
// that runs while the shell is logged in.
TEST_F(SharePanel, CloseLeavesThePanelUntilTheNextLoggedInFrame) {
    startClient();
    ASSERT_TRUE(loginAsGuest());
    Main::PostPopUpNew("Level up", "You reached level 2", 1);
    auto panel = Program::postPopup;
    ASSERT_TRUE(panel);
    step();
    clickOn(*panel->close_spr);
    EXPECT_TRUE(panel->bDone);
    step(3);
    EXPECT_TRUE(onContentLayer(panel.get())) << "no logged-in frame has run yet";
    // No server runs in this test, so the flag an accepted login would raise is set by hand; a
    // single frame then removes the panel.
    Program::clientShell->bLoggedIn = true;
    step();
    EXPECT_FALSE(Program::postPopup);
    EXPECT_FALSE(onContentLayer(panel.get()));
}

TEST_F(SharePanel, IconsMessageBoxAndHoverPictures) {
    startClient();
    ASSERT_TRUE(loginAsGuest());
    for (int icon : {0, 1, 2, 3, 4}) EXPECT_FALSE(CPostPopUp::IconPicture(icon).empty()) << icon;
    // An unknown icon shows none, and the post text sits as for a zero-width icon.
    Main::PostPopUpNew("T", "D", 7);
    auto panel = Program::postPopup;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->icon_bmp->width(), 0);
    EXPECT_EQ(panel->tf_postMessage->x(), 93);
    step();

    clickOn(*panel->tf_message);
    EXPECT_TRUE(panel->m_bMessage);
    EXPECT_EQ(panel->tf_message->text(), "");
    // Typing follows the click because the click empties the prompt; otherwise the typed words
    // could not stand alone in the box.
    backend().typeText("great game");
    step();
    EXPECT_EQ(panel->tf_message->text(), "great game");
    clickOn(*panel->tf_message);
    EXPECT_EQ(panel->tf_message->text(), "") << "every click empties the box again";

    // The bounds are taken in stage coordinates and the pointer goes to their centre: a button at
    // x 100 and 40 wide is met at 120.
    const kit::Rectangle a = panel->action_spr->getBounds(&stage());
    backend().move(a.x + a.width / 2, a.y + a.height / 2);
    step();
    EXPECT_EQ(panel->action_spr->getChildAt(0), panel->action_mo_bmp);
    // One child means the hover picture replaced the normal one instead of being stacked on it.
    EXPECT_EQ(panel->action_spr->numChildren(), 1);
    const kit::Rectangle c = panel->close_spr->getBounds(&stage());
    backend().move(c.x + c.width / 2, c.y + c.height / 2);
    step();
    // A single move both leaves the action button and enters the close button, so each must swap
    // its picture in the same frame.
    EXPECT_EQ(panel->action_spr->getChildAt(0), panel->action_bmp);
    EXPECT_EQ(panel->close_spr->getChildAt(0), panel->close_mo_bmp);
    // Leaving the action button lies between the two hovers and adds no third sound.
    EXPECT_EQ(backend().soundPlays().size(), 2u) << "a click sound on each hover";

    // While a panel is shown, another request changes nothing; an invite panel has its own button.
    Main::PostPopUpNew("Other", "Other", 2);
    EXPECT_EQ(Program::postPopup, panel);
    // Built directly, since PostPopUpNew does nothing while the other panel is shown.
    CPostPopUp invite(programAreas().session(), "T", "D", "", "post", 0, 1);
    EXPECT_EQ(invite.m_actionType, 1);
    EXPECT_EQ(invite.tf_postMessage->text(), "post");
}

TEST_F(CommunityTab, TheTabOpensTheCommunityPageThroughTheOpener) {
    for (auto [w, h] : {std::pair{950, 700}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(Settings::overrideForTest("COMMUNITY_PAGE_URL", "https://social.test/baizeline"));
        startClient(w, h);
        ASSERT_TRUE(loginAsGuest());
        Program::clientShell->bLoggedIn = true;
        CCommonCtrl& common = *Program::commonCtrl;
        // The player list where the lobby screen puts it (half the width across, below the
        // header); the lobby screen itself is not this test's.
        common.playerList->setX(Program::stageWidth / 2);
        // The tab takes its height on the screen from the list, so the list must be placed before
        // CreateCommunityTab runs.
        common.playerList->setY(120 * Program::gameScaleY);
        // Entering the lobby twice leaves one tab, on the player list's top edge.
        common.CreateCommunityTab();
        common.CreateCommunityTab();
        int tabs = 0;
        // The children are counted because communityTab points at one tab only and would not
        // reveal an older one left on the controller.
        for (int i = 0; i < common.numChildren(); ++i)
            tabs += dynamic_cast<CCommunityTab*>(common.getChildAt(i).get()) != nullptr;
        EXPECT_EQ(tabs, 1);
        CCommunityTab& tab = *common.communityTab;
        EXPECT_EQ(tab.x(), 6);
        EXPECT_NEAR(tab.y(), common.playerList->y() - tab.height(), 0.5);
        // The width scales with the window against 1024: 950 gives about 139.16 and 1920 gives
        // 281.25.
        EXPECT_NEAR(tab.m_width, 150 * w / 1024.0, 1e-9);
        step(2);
        const std::string file = "community_tab_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        EXPECT_TRUE(backend().savePng((screenshotDir() / file).string()));

        EXPECT_DOUBLE_EQ(tab.communityTab_spr->alpha(), 0.4);
        const kit::Rectangle r = tab.communityTab_spr->getBounds(&stage());
        backend().move(r.x + r.width / 2, r.y + r.height / 2);
        step();
        EXPECT_DOUBLE_EQ(tab.communityTab_spr->alpha(), 0.6);
        clickOn(*tab.communityTab_spr);
        // An ASSERT, as the next lines index the first entry. The count is 1 on the second pass
        // too, so each client starts with an empty record.
        ASSERT_EQ(backend().browserOpens().size(), 1u);
        EXPECT_EQ(backend().browserOpens()[0].url, "https://social.test/baizeline");
        EXPECT_EQ(backend().browserOpens()[0].window, "_new");
        backend().move(1, 1);
        step();
        EXPECT_DOUBLE_EQ(tab.communityTab_spr->alpha(), 0.4);

        // The reference tab may dangle after this call, so nothing below uses it.
        common.DestroyCommunityTab();
        EXPECT_FALSE(common.communityTab);
        // Destroying again with no tab left must do no harm.
        common.DestroyCommunityTab();
        stopClient();
    }
}

TEST_F(CommunityTab, TheLabelStaysCentredForAnySize) {
    startClient();
    step();
    // The third size is 150 by 25 scaled from 1024x768 to 1920x1080: 150 * 1920 / 1024 = 281.25
    // and 25 * 1080 / 768 = 35.15625.
    for (auto [w, h] : {std::pair{120.0, 20.0}, std::pair{150.0, 25.0}, std::pair{281.25, 35.15625}, std::pair{60.0, 12.0}}) {
        CCommunityTab tab(Program::geometry, w, h);
        EXPECT_EQ(tab.communityTabText->text(), "Community Page");
        EXPECT_NEAR(tab.communityTabText->x() + tab.communityTabText->width() / 2, w / 2, 0.5) << w;
        EXPECT_NEAR(tab.communityTabText->y() + tab.communityTabText->height() / 2, h / 2, 0.5) << w;
    }
}

TEST_F(CommunityTab, AnAddressThatIsNotWebIsRefusedByTheOpener) {
    // The leading spaces make sure the refusal holds even when the scheme is not at the very start
    // of the setting.
    ASSERT_TRUE(Settings::overrideForTest("COMMUNITY_PAGE_URL", "  javascript:alert(1)"));
    startClient();
    step();
    CCommunityTab tab(Program::geometry, 120, 20);
    // The tab lives on the stack while addChild takes a shared pointer, so the deleter does
    // nothing; a normal one would delete a stack object.
    stage().addChild(std::shared_ptr<CCommunityTab>(&tab, [](CCommunityTab*) {}));
    step();
    clickOn(*tab.communityTab_spr);
    EXPECT_TRUE(backend().browserOpens().empty());
    // An empty record alone could also mean that the click missed; the trace shows the opener was
    // reached and refused.
    EXPECT_TRUE(traces.contains("refused to open"));
    // The stage must drop its pointer before the tab goes out of scope. The checks above are
    // EXPECTs, which carry on after a failure, so this line is still reached.
    stage().removeChild(&tab);
}

} // namespace
