// The rankings end to end: a member signed in against the development server in this process
// presses the lobby's rankings button, and the server's page of the room's players opens the
// panel with his own row white.
#include "SessionFixture.h"

#include "app/Program.h"
#include "comms/Shell.h"
#include "kit/HttpClient.h"
#include "kit/URLLoader.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/CRakeItIn.h"
#include "lobby/Rankings.h"
#include "session/CFacebook.h"
#include "session/CSession.h"
#include "session/CTitlePage.h"
#include "app/CCommonCtrl.h"

namespace {

constexpr const char* kToken = "R4nk-T0ken";

class RankingsFromTheServer : public SessionFixture {
protected:
    // The member road up to the accepted type-1 login of "Mia Member" (uid 100001).
    void signInAsMember() {
        startServer(kToken);
        ASSERT_TRUE(Settings::overrideForTest("FB_APP_ID", "4242"));
        ASSERT_TRUE(Settings::overrideForTest("FB_DIALOG_BASE", "https://dialog.test"));
        ASSERT_TRUE(Settings::overrideForTest("FB_GRAPH_BASE", "https://graph.test"));
        ASSERT_TRUE(Settings::overrideForTest("FB_REDIRECT_URL", httpBase() + "/fblogin2.php"));
        startClientAtServer();
        step(2);
        auto fake = std::make_shared<FakeFacebookClient>();
        Program::commonCtrl->sessionCtrl->facebookSession->setClient(fake);
        clickOn(*Program::titlePage->facebookButton());
        ASSERT_TRUE(waitFor([&] { return !backend().browserOpens().empty(); }, "the sign-in dialog"));
        const std::string dialog = backend().browserOpens().back().url;
        const std::string state = dialog.substr(dialog.find("&state=") + 7);
        kit::setHttpInterceptor(nullptr);
        auto browser = kit::URLLoader::create();
        browser->load(kit::URLRequest(httpBase() + "/fblogin2.php?code=c0de&state=" + state));
        ASSERT_TRUE(waitFor([&] { return fake->requests.size() == 1; }, "the Graph request for the player"));
        ASSERT_TRUE(fake->answer({R"({"id":"100001","name":"Mia Member"})", ""}));
        ASSERT_TRUE(waitFor([] { return Program::clientShell && Program::clientShell->bLoggedIn; }, "the member's login"));
    }
};

} // namespace

TEST_F(RankingsFromTheServer, TheButtonBringsTheServersPage) {
    signInAsMember();
    CCommonCtrl& common = *Program::commonCtrl;
    ASSERT_TRUE(waitFor([&] { return common.rakeitinDlg && common.rakeitinDlg->cross->isOnStage(); },
                        "the login's how-to-play pop-up"));
    clickOn(*common.rakeitinDlg->cross);
    ASSERT_FALSE(common.rakeitinDlg);
    ASSERT_TRUE(waitFor(
        [] {
            return Program::lobbyCtrl && Program::lobbyCtrl->lobbyProfileDisp &&
                   Program::lobbyCtrl->lobbyProfileDisp->rankings_btn->visible();
        },
        "the rankings button"));
    // Its upper part: the instant-message bar's strip lies over the lower one at this size.
    const kit::Rectangle r = Program::lobbyCtrl->lobbyProfileDisp->rankings_btn->rankings_spr->getBounds(&stage());
    backend().clickAt(r.x + r.width / 2, r.y + r.height / 4);
    ASSERT_TRUE(waitFor([&] { return common.rankingsDlg && common.rankingsDlg->count > 0; }, "the rankings panel"));
    const Rankings& panel = *common.rankingsDlg;
    ASSERT_EQ(panel.count, 1);
    EXPECT_EQ(panel.ranks[0]->text(), "1");
    EXPECT_EQ(panel.names[0]->text(), "Mia Member");
    EXPECT_EQ(panel.ratings[0]->text(), "1200");
    EXPECT_EQ(panel.names[0]->defaultTextFormat().color, 0xFFFFFFu) << "his own row";
    EXPECT_TRUE(panel.isOnStage());
}
