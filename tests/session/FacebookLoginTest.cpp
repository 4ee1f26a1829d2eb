// The Facebook road on this platform against the development server in this process: the
// button's guest identity with login type 3, the server's login result 3, the sign-in dialog
// through the one opener, the redirect page's access token (211), the player's details from
// the Graph request and the rejoin with login type 1. Then its failures, each ending on the
// guest road, the unasked-for token, and no secret in any trace line over a whole run.
#include "SessionFixture.h"

#include "app/Program.h"
#include "chat/CMessageCtrl.h"
#include "comms/CConnectCtrl.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/HttpClient.h"
#include "kit/URLLoader.h"
#include "session/CFacebook.h"
#include "session/CSession.h"
#include "session/CTitlePage.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

namespace {

constexpr const char* kToken = "M3mb3rT0ken-9f8e";
constexpr const char* kGuestPassword = "246810";
constexpr const char* kSecret = "S3ssionS3cret";

class FacebookLogin : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startServer(kToken);
        startConfiguredClient();
    }
    // The client in local mode at the server, with the social road's settings and a secret.
    void startConfiguredClient() {
        stopClient();
        ASSERT_TRUE(Settings::overrideForTest("GUEST_PASSWORD", kGuestPassword));
        ASSERT_TRUE(Settings::overrideForTest("FB_APP_ID", "4242"));
        ASSERT_TRUE(Settings::overrideForTest("FB_DIALOG_BASE", "https://dialog.test"));
        ASSERT_TRUE(Settings::overrideForTest("FB_GRAPH_BASE", "https://graph.test"));
        ASSERT_TRUE(Settings::overrideForTest("FB_REDIRECT_URL", httpBase() + "/fblogin2.php"));
        ASSERT_TRUE(Settings::overrideForTest("LOCAL", "1"));
        ASSERT_TRUE(Settings::overrideForTest("LOCAL_PORT", std::to_string(server->gamePort())));
        startClient(950, 700, {std::string("apiSessionSecret=") + kSecret});
        step(2);
    }

    CSession& session() { return *Program::commonCtrl->sessionCtrl; }
    CFacebook& facebook() { return *session().facebookSession; }
    bool loggedIn() const { return Program::clientShell && Program::clientShell->bLoggedIn; }

    // The Facebook button, up to the sign-in dialog the server's login result 3 opens.
    std::string pressFacebookUntilTheDialogOpens() {
        clickOn(*Program::titlePage->facebookButton());
        EXPECT_TRUE(Main::_started) << "the lobby starts at once under a guest identity";
        EXPECT_EQ(session().GetMyLoginType(), 3);
        EXPECT_EQ(Program::fbProfileData->fbName, "Guest");
        if (!waitFor([&] { return !backend().browserOpens().empty(); }, "the sign-in dialog")) return "";
        EXPECT_TRUE(logged("member login waits for its sign-in"));
        EXPECT_FALSE(loggedIn()) << "a login result of type 3 is not an accepted login";
        EXPECT_TRUE(facebook().bAwaitingToken);
        return backend().browserOpens().back().url;
    }
    static std::string stateOf(const std::string& dialog) { return dialog.substr(dialog.find("&state=") + 7); }

    std::vector<std::string> chatLines(const std::string& colour) const {
        std::vector<std::string> out;
        for (const auto& l : Program::commonCtrl->messageCtrl->lines())
            if (l.colour == colour) out.push_back(l.text);
        return out;
    }

    void expectNoSecretTraced() const {
        for (const auto& line : traces.lines)
            for (const char* secret : {kToken, kGuestPassword, kSecret}) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const auto& line : serverLog) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    }
};

TEST_F(FacebookLogin, TheMemberRoadEndsInATypeOneLoginUnderTheMembersName) {
    auto fake = std::make_shared<FakeFacebookClient>();
    facebook().setClient(fake);
    const std::string dialog = pressFacebookUntilTheDialogOpens();
    ASSERT_FALSE(dialog.empty());
    ASSERT_EQ(backend().browserOpens().size(), 1u) << "the one opener recorded the dialog";
    const std::string state = stateOf(dialog);
    EXPECT_EQ(dialog, "https://dialog.test/dialog/oauth?client_id=4242&redirect_uri=" + httpBase() +
                          "/fblogin2.php&state=" + state);
    EXPECT_EQ(state.substr(state.find('$')), "$127.0.0.1$" + std::to_string(server->gamePort()));
    EXPECT_TRUE(fake->requests.empty()) << "nothing is asked of the social network before the token";

    // The player signs in in the browser, which ends on the service's redirect page (over real
    // loopback HTTP, not the headless backend's canned answers).
    kit::setHttpInterceptor(nullptr);
    auto browser = kit::URLLoader::create();
    browser->load(kit::URLRequest(httpBase() + "/fblogin2.php?code=c0de&state=" + state));
    ASSERT_TRUE(waitFor([&] { return fake->requests.size() == 1; }, "the Graph request for the player"));
    EXPECT_EQ(fake->requests[0].path, "/me");
    EXPECT_EQ(fake->requests[0].fields, "id,name,picture.width(200).height(200)");
    EXPECT_EQ(fake->requests[0].token, std::optional<std::string>(kToken));
    EXPECT_EQ(facebook().debugAccessToken, std::optional<std::string>(kToken));
    EXPECT_FALSE(facebook().bAwaitingToken);
    EXPECT_TRUE(traces.contains("mSG_ACCESSTOKEN_RECEIVE - uid: 100001, accesstoken: <hidden>"));

    const std::string picture = httpBase() + "/pictures/100001.png";
    ASSERT_TRUE(fake->answer({R"({"id":"100001","name":"Mia Member","picture":{"data":{"url":")" + picture + R"("}}})", ""}));
    EXPECT_TRUE(traces.contains("ReJoin"));
    ASSERT_TRUE(waitFor([&] { return loggedIn(); }, "the member's login accepted"));
    EXPECT_TRUE(logged("logged in as \"Mia Member\""));
    const Profile& p = *Program::fbProfileData;
    EXPECT_EQ(p.fbUID, "100001");
    EXPECT_EQ(p.fbPass, kToken) << "the rejoin carries the token the sign-in handed this client";
    EXPECT_EQ(p.fbSex, "male");
    EXPECT_EQ(p.fbImageURL, picture);
    EXPECT_EQ(p.fbImageSqureURL, picture);
    EXPECT_EQ(session().GetMyLoginType(), 1);
    EXPECT_TRUE(session().bFacebookUser);
    EXPECT_EQ(Program::commonCtrl->profileData->friendUID, "100001");
    const int slot = Program::clientShell->m_users->GetUserIdxFromUID("100001");
    ASSERT_NE(slot, -1);
    EXPECT_EQ(Program::clientShell->m_users->GetUserFromUID("100001"), "Mia Member");
    expectNoSecretTraced();
}

// The Graph request's failures, answered through the kit's HTTP layer as the real client
// meets them; each leaves the player a guest whose next connection logs in as one.
TEST_F(FacebookLogin, EveryFailureOfTheDetailsRequestEndsOnTheGuestRoad) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        bool timeout;
    };
    const Case cases[] = {{"bad JSON", 200, "{\"id\": \"100001\", name", false},
                          {"missing fields", 200, R"({"id":"100001","picture":{"data":{"url":"http://p.test/a.png"}}})", false},
                          {"an error answer", 200, R"({"error":{"message":"Invalid OAuth access token."}})", false},
                          {"an error status", 500, "{}", false},
                          {"a time-out", 200, "{}", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (Main::_started) startConfiguredClient();
        std::vector<std::string> graphUrls;
        SilentPort silent;
        if (c.timeout) {
            // A real request to a host that never answers: the kit's whole-request limit ends it.
            ASSERT_TRUE(Settings::overrideForTest("FB_GRAPH_BASE", "https://127.0.0.1:" + std::to_string(silent.port())));
            kit::setRequestTimeoutMs(300);
            kit::setHttpInterceptor(nullptr);
        } else {
            kit::setHttpInterceptor([&, c](const kit::URLRequest& r) -> std::optional<kit::CannedResponse> {
                graphUrls.push_back(r.url);
                kit::CannedResponse a;
                a.status = c.status;
                a.body.assign(c.body, c.body + std::string(c.body).size());
                return a;
            });
        }
        const std::string dialog = pressFacebookUntilTheDialogOpens();
        ASSERT_FALSE(dialog.empty());
        std::string why;
        ASSERT_TRUE(server->server().MemberRedirect(stateOf(dialog), why)) << why;
        ASSERT_TRUE(waitFor([&] { return !chatLines("995500").empty(); }, "the failure's chat line"));
        EXPECT_EQ(chatLines("995500"), std::vector<std::string>{"facebook login error"});
        EXPECT_TRUE(traces.contains("onMyselfError: "));
        if (c.timeout) {
            std::string seen;
            for (const auto& l : traces.lines)
                if (l.find("onMyselfError") != std::string::npos) seen += l + "\n";
            // curl's own limit or the kit's, whichever notices first.
            EXPECT_TRUE(seen.find("no answer within 300 ms") != std::string::npos ||
                        seen.find("Timeout was reached") != std::string::npos)
                << seen;
        } else {
            ASSERT_EQ(graphUrls.size(), 1u);
            EXPECT_EQ(graphUrls[0], "https://graph.test/me?fields=id%2Cname%2Cpicture.width%28200%29.height%28200%29");
            const auto& recorded = kit::recordedHttpRequests();
            ASSERT_FALSE(recorded.empty());
            bool bearer = false;
            for (const auto& h : recorded.back().headers) bearer = bearer || h.value == std::string("Bearer ") + kToken;
            EXPECT_TRUE(bearer) << "the token travels in a header, never in the address";
        }
        EXPECT_EQ(Program::fbProfileData->fbName, "Guest");
        EXPECT_EQ(session().GetMyLoginType(), 0);
        EXPECT_FALSE(loggedIn());

        // The next connection to the lobby is a guest's, and the server takes it.
        CConnectCtrl& cc = *Program::commonCtrl->mConnectCtrl;
        cc.ConnectToServer(cc.m_gHost.value_or(""), cc.m_gPort);
        ASSERT_TRUE(waitFor([&] { return loggedIn(); }, "the guest login after the failure"));
        // A guest's login: the server gives it a numbered name of its own.
        EXPECT_TRUE(logged("logged in as \"Guest"));
        kit::setHttpInterceptor({});
        kit::setRequestTimeoutMs(0);
        expectNoSecretTraced();
    }
}

TEST_F(FacebookLogin, ATokenNobodyAskedForChangesNothing) {
    auto fake = std::make_shared<FakeFacebookClient>();
    facebook().setClient(fake);
    ASSERT_TRUE(loginAsGuest());
    ASSERT_TRUE(waitFor([&] { return loggedIn(); }, "the guest login"));
    const std::string uid = Program::fbProfileData->fbUID;
    // What the protocol does with an access-token message (211) that arrives now.
    facebook().JoinWithFacebook("unasked-T0KEN");
    EXPECT_TRUE(traces.contains("access token ignored: no member login is waiting for one"));
    EXPECT_TRUE(fake->requests.empty());
    EXPECT_EQ(facebook().debugAccessToken, std::nullopt);
    EXPECT_EQ(Program::fbProfileData->fbUID, uid);
    EXPECT_EQ(session().GetMyLoginType(), 0);
    for (const auto& line : traces.lines) EXPECT_EQ(line.find("unasked-T0KEN"), std::string::npos) << line;
}

TEST_F(FacebookLogin, TheRedirectPageHandsTheTokenOnlyToTheWaitingLogin) {
    auto fake = std::make_shared<FakeFacebookClient>();
    facebook().setClient(fake);
    const std::string dialog = pressFacebookUntilTheDialogOpens();
    ASSERT_FALSE(dialog.empty());
    std::string why;
    for (const char* state : {"", "x$127.0.0.1$1", "99999$127.0.0.1$1", "-1$h$1"})
        EXPECT_FALSE(server->server().MemberRedirect(state, why)) << state;
    step(5);
    EXPECT_TRUE(fake->requests.empty());
    ASSERT_TRUE(server->server().MemberRedirect(stateOf(dialog), why)) << why;
    EXPECT_FALSE(server->server().MemberRedirect(stateOf(dialog), why)) << "a state is used once";
    ASSERT_TRUE(waitFor([&] { return fake->requests.size() == 1; }, "the Graph request"));
}

} // namespace
