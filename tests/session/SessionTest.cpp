// The login session (login types, pictures by login type), the social session (the connection
// choice, the shown profile, a failed initialisation) and the Google Play back-end against its
// fake: answer codes 1 and -1, the 2 s retry and the picture answer.
#include "app/Areas.h"
#include "ProgramAreas.h"
#include "SessionFixture.h"

#include "app/Program.h"
#include "comms/CConnectCtrl.h"
#include "kit/HttpClient.h"
#include "kit/Scheduler.h"
#include "session/CFacebook.h"
#include "kit/Stage.h"
#include "session/CGooglePlay.h"
#include "comms/CProfile.h"
#include "session/CSession.h"
#include "session/CTitlePage.h"
#include "session/FBSession.h"
#include "session/GuestIdentity.h"
#include "comms/Profile.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "lobby/playerList/CPlayerList.h"
#include "session/SessionContext.h"
#include "comms/PlayerListHost.h"
#include "app/CCommonCtrl.h"

#include <map>

namespace {

// Answers from a table and records what the session asks of the lobby's player list and panel.
// The lobby's list and panel as the login area meets them: the pictures it holds by uid, and
// what it was asked to show.
class RecordingHost {
public:
    RecordingHost() {
        hooks.pictureUrlOf = [this](const std::string& uid) -> std::optional<std::string> {
            // Checked with count first, because operator[] would add an empty entry for an unknown
            // uid. An unknown uid gives nothing, which differs from a known one with an empty
            // address.
            if (!pictures.count(uid)) return std::nullopt;
            return pictures[uid];
        };
        hooks.showPlayerPicture = [this](const std::string& uid, const std::string& url, const std::string& square) {
            calls.push_back("picture " + uid + " " + url + " " + square);
        };
        hooks.showPlayerPictureAsset = [this](const std::string& uid, const std::string& asset) {
            calls.push_back("asset " + uid + " " + asset);
        };
        hooks.shownProfileFilled = [this] { calls.push_back("panel"); };
    }
    // The hooks capture this object's address, so the hooks of a copy would read and write the
    // original's lists.
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    std::map<std::string, std::string> pictures;
    std::vector<std::string> calls;
    PlayerListHost hooks;
};

// Runs each test on a started client without a server. Tests choose between the program's own
// login object, from session(), which works on the real lobby list, and hostedSession(), whose
// pictures and panel calls end up in host.
class Sessions : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // Set before startClient, so the client already starts with the test's Graph address.
        ASSERT_TRUE(Settings::overrideForTest("FB_GRAPH_BASE", "https://graph.test"));
        startClient();
        step(2);
    }
    void TearDown() override {
        // The login object was built on hosted_, and hosted_ from the running program's context,
        // so they are released in that order and before the base class takes the client down.
        hostedSession_.reset();
        hosted_.reset();
        SessionFixture::TearDown();
    }
    CSession& session() { return *Program::commonCtrl->sessionCtrl; }
    // The program's login context with the recording host in place of the lobby's player list
    // and panel, and a login object of the test's own on it.
    SessionContext& hosted() {
        // Built on the first call and then kept, so a session and a test asking for it share one
        // context. It needs a running client, whose context it takes over.
        if (!hosted_) {
            SessionContext& c = ctx();
            // The values are given by position: a member added to SessionContext needs its place
            // here too. Apart from host.hooks they all come from the program's own context.
            hosted_.emplace(SessionContext{c.geometry, c.me, c.local, c.titlePage, c.fbSession, c.started, c.platform,
                                           c.gameTitle, c.clientVersion, c.soundExtension, c.postTest, c.game,
                                           c.lines, c.shell, c.postPopup, c.contentLayer, host.hooks, c.needs, c.shared});
        }
        return *hosted_;
    }
    CSession& hostedSession() {
        if (!hostedSession_) hostedSession_ = std::make_shared<CSession>(hosted());
        return *hostedSession_;
    }
    // A user in the room's users table, as the server's records put him there.
    static void roomUser(int idx, const std::string& uid, const std::string& name, int loginType) {
        // Users differ in name, index, uid and login type only; the last of these is the second
        // argument from the end, and the rest are fixed values.
        Program::clientShell->m_users->AddUser(name, idx, uid, -1, -1, 1200, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10001,
                                               1200, 0, 0, 0, loginType, 1);
    }
    // The login area's context: the local player and the title page are read through it.
    static SessionContext& ctx() { return programAreas().session(); }
    static Profile& me() { return *ctx().me; }
    CGooglePlay& googlePlay() { return *session().googleplaySession; }
    std::shared_ptr<FakeGooglePlay> fakeGooglePlay() { return fakeGooglePlay(session()); }
    // Puts a fake behind the given login object and then runs its Login. After that, tests play
    // the service by calling the fake's callbacks. Login itself does not ask the fake to log in:
    // loginCalls is 1 only after the first refused answer.
    static std::shared_ptr<FakeGooglePlay> fakeGooglePlay(CSession& on) {
        auto fake = std::make_shared<FakeGooglePlay>();
        on.googleplaySession->setComponent(fake);
        on.googleplaySession->Login();
        return fake;
    }
    int tracesWith(const std::string& fragment) const {
        int n = 0;
        // Adds 1 for each line that holds the fragment, so a line holding it twice still counts
        // once.
        for (const auto& l : traces.lines) n += l.find(fragment) != std::string::npos;
        return n;
    }

    RecordingHost host;

private:
    // Members are destroyed in reverse order, so the session goes before its context, and both
    // before the host whose hooks the context was given.
    std::optional<SessionContext> hosted_;
    std::shared_ptr<CSession> hostedSession_;
};

TEST_F(Sessions, TheSessionStartsWithoutALoginAndPicksPicturesByLoginType) {
    // Before a login road has run, the type is -1 and there is no picture address.
    EXPECT_EQ(session().GetMyLoginType(), -1);
    EXPECT_EQ(session().GetPictureUrl(), "");
    EXPECT_EQ(session().parent(), Program::commonCtrl.get());
    CSession& login = hostedSession();
    // Users 1 to 4 get login types 0, 1, 2 and 7. The rows below pick one by index, and index 99
    // stands for somebody who is not in the table.
    for (const auto& [idx, type] : std::map<int, int>{{1, 0}, {2, 1}, {3, 2}, {4, 7}})
        roomUser(idx, "u" + std::to_string(idx), "User" + std::to_string(idx), type);
    auto fake = fakeGooglePlay(login);
    struct Case {
        int myType, idx;
        const char* uid;
        std::vector<std::string> calls;
        std::vector<std::string> serviceRequests;
    };
    // The login type of the user at idx decides. Type 1 gets the Graph address, whatever the
    // viewer's type. Type 2 gets a fixed image, unless the viewer is type 2 as well: then the
    // service is asked and the host hears nothing yet. Types 0 and 7 and an absent user give no
    // call. The uid "../x" is encoded in the address but handed to the host unchanged.
    const Case cases[] = {
        {0, 1, "g1", {}, {}},
        {0, 2, "100001", {"picture 100001 https://graph.test/100001/picture?type=large https://graph.test/100001/picture?type=large"}, {}},
        {1, 2, "../x", {"picture ../x https://graph.test/..%2Fx/picture?type=large https://graph.test/..%2Fx/picture?type=large"}, {}},
        {0, 3, "gp7", {"asset gp7 img/googleplayplayer.png"}, {}},
        {1, 3, "gp7", {"asset gp7 img/googleplayplayer.png"}, {}},
        {2, 3, "gp7", {}, {"gp7"}},
        {0, 4, "odd", {}, {}},
        {0, 99, "absent", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.myType) + " " + c.uid);
        // The host and the fake serve all rows, so both records are emptied before each one.
        host.calls.clear();
        fake->imageRequests.clear();
        login.SetMyLoginType(c.myType);
        login.GetPicture(c.idx, c.uid);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(fake->imageRequests, c.serviceRequests);
    }
}

TEST_F(Sessions, TheSocialSessionChoosesItsConnection) {
    // A uid is needed before the social session opens a connection, so the player is made a guest
    // first.
    GuestIdentity::Fill(me());
    // The test reads only which host and port were chosen, so nothing has to listen on ports 1 and
    // 2.
    ASSERT_TRUE(Settings::overrideForTest("SERVER_HOST", "127.0.0.1"));
    ASSERT_TRUE(Settings::overrideForTest("SERVER_ADMIN_PORT", "1"));
    CConnectCtrl& cc = *Program::commonCtrl->mConnectCtrl;

    // The constructor already makes the connection choice, so the traces are counted without a
    // call to Login.
    FBSession automatic(ctx(), {}, false);
    EXPECT_EQ(tracesWith("automatic lobby choice"), 1);
    EXPECT_EQ(tracesWith("autoconndct 1"), 1) << "one automatic choice";
    EXPECT_FALSE(cc.m_gHost) << "and no direct connection";

    // The word is compared exactly: other capitals, a space on either side or an empty word all
    // leave the direct connection unopened.
    for (const char* word : {"Admin", "admin ", " admin", "ADMIN", ""}) {
        automatic.adminMode = word;
        automatic.Login();
        EXPECT_FALSE(cc.m_gHost) << "\"" << word << "\" is not the administrator mode";
    }
    automatic.adminMode = "admin";
    automatic.Login();
    EXPECT_EQ(tracesWith("administrator mode"), 1);
    EXPECT_EQ(cc.m_gHost, std::optional<std::string>("127.0.0.1"));
    EXPECT_EQ(cc.m_gPort, 1);

    ASSERT_TRUE(Settings::overrideForTest("LOCAL_PORT", "2"));
    // With the local flag the constructor connects directly and takes its port from LOCAL_PORT, so
    // the port changes from the administrator's 1 to 2.
    FBSession local(ctx(), {}, true);
    EXPECT_TRUE(local.local());
    EXPECT_EQ(cc.m_gPort, 2);
}

TEST_F(Sessions, WithoutAUidTheSocialSessionOpensNothing) {
    // The set-up is the one that connects in the test before, apart from the missing uid, so the
    // uid alone accounts for the missing host.
    ASSERT_TRUE(Settings::overrideForTest("LOCAL_PORT", "2"));
    ASSERT_TRUE(me().fbUID.empty());
    FBSession local(ctx(), {}, true);
    EXPECT_FALSE(Program::commonCtrl->mConnectCtrl->m_gHost);
}

TEST_F(Sessions, UpdateProfileShowsThePlayerOfAUid) {
    roomUser(5, "2002", "Bob", 0);
    host.pictures = {{"2002", "http://pics.test/bob.png"}};
    CProfile& p = *Program::commonCtrl->profileData;
    // Old values that the update has to replace: sex and text belong to the shown player and are
    // reset, while the mouse-over part must stay.
    p.sex = "female";
    p.text = "old";
    p.mouseoverUID = "m";
    // Built on the hosted context, so the picture address is read from host.pictures and the
    // panel's refresh is recorded in host.calls.
    FBSession session(hosted(), {}, false);
    session.UpdateProfile("2002");
    EXPECT_EQ(p.friendUID, "2002");
    EXPECT_EQ(p.friendName, "Bob");
    EXPECT_EQ(p.friendPicUrl, "http://pics.test/bob.png");
    EXPECT_EQ(p.friendPicSquareUrl, "http://pics.test/bob.png");
    EXPECT_EQ(p.sex, "male");
    EXPECT_EQ(p.text, "");
    EXPECT_EQ(p.mouseoverUID, "m");
    // Nobody of that uid anywhere: only the uid, and the panel still refreshes.
    session.UpdateProfile("9999");
    EXPECT_EQ(p.friendUID, "9999");
    // Bob's values from the first update must not remain beside the new uid.
    EXPECT_EQ(p.friendName + p.friendPicUrl + p.friendPicSquareUrl, "");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"panel", "panel"}));
}

// The program's own login objects show pictures on the lobby's online-player list and read
// them back from it: a social-network user's picture address lands on his row, and the shown
// profile takes the address the row holds.
TEST_F(Sessions, TheProgramsLoginObjectsUseTheLobbysPlayerList) {
    CPlayerList& list = *Program::commonCtrl->playerList;
    roomUser(6, "300003", "Cleo", 1);
    list.Add("300003", 6, "Cleo", 1200, 0, 1, "female", -1);
    // The row is there but holds no address yet, so the address found later can only come from
    // GetPicture.
    ASSERT_EQ(list.GetPictureUrl("300003"), std::nullopt);

    session().SetMyLoginType(0);
    // User 6 has login type 1, so the session makes the Graph address from his uid and passes it
    // on to his row in the list.
    session().GetPicture(6, "300003");
    const std::string graph = "https://graph.test/300003/picture?type=large";
    EXPECT_EQ(list.GetPictureUrl("300003"), std::optional<std::string>(graph));

    FBSession social(ctx(), {}, false);
    social.UpdateProfile("300003");
    const CProfile& shown = *Program::commonCtrl->profileData;
    EXPECT_EQ(shown.friendName, "Cleo");
    EXPECT_EQ(shown.friendPicUrl, graph);
    EXPECT_EQ(shown.friendPicSquareUrl, graph);
    // For a uid without a row the address from the last profile is cleared, not kept.
    social.UpdateProfile("unlisted");
    EXPECT_EQ(shown.friendPicUrl, "");
}

TEST_F(Sessions, AFailedInitialisationMakesAGuestAndConnectsAgain) {
    GuestIdentity::Fill(me());
    FBSession session(ctx(), {}, false);
    // onInit takes a result and an error, one of them empty. A result marks the player as a
    // Facebook user and the session as connected.
    session.onInit(std::string("ok"), std::nullopt);
    EXPECT_TRUE(session.bFacebookUser);
    EXPECT_TRUE(session.facebookConnected());
    // Replaces the guest's name and picture first, so that the return to a guest after the failure
    // can be seen.
    me().fbName = "Someone";
    me().fbImageURL = "http://pics.test/a.png";
    session.onInit(std::nullopt, std::string("no network"));
    EXPECT_FALSE(session.bFacebookUser);
    EXPECT_EQ(me().fbName, "Guest");
    EXPECT_EQ(me().fbImageURL, "");
    // One choice comes from the constructor and one from the failed initialisation; the successful
    // one before it added none.
    EXPECT_EQ(tracesWith("automatic lobby choice"), 2) << "the guest connects again";
}

TEST_F(Sessions, TheSessionsFieldsStartAsDocumented) {
    // A parameter is passed in to show that it changes none of the start values.
    FBSession fb(ctx(), {{"fb_sig_ss", "x"}}, false);
    EXPECT_FALSE(fb.bLocal);
    EXPECT_EQ(fb.adminMode, "");
    EXPECT_FALSE(fb.bFacebookUser);
    EXPECT_FALSE(fb.facebookConnected());
    EXPECT_EQ(fb.iFriendsInfoReceived, 0);
    CSession fresh(ctx());
    EXPECT_EQ(fresh.myLoginType, -1);
    EXPECT_FALSE(fresh.bFacebookUser);
    EXPECT_EQ(fresh.currentPicture, "");
    // An assertion, because the lines below go through both pointers.
    ASSERT_TRUE(fresh.facebookSession && fresh.googleplaySession);
    EXPECT_FALSE(fresh.facebookSession->bLoggedIn);
    EXPECT_FALSE(fresh.facebookSession->bLoggedInClicked);
    EXPECT_FALSE(fresh.facebookSession->bAwaitingToken);
    EXPECT_FALSE(fresh.facebookSession->debugAccessToken);
    EXPECT_FALSE(fresh.facebookSession->client()->accessToken) << "no token is held at start";
    EXPECT_FALSE(fresh.googleplaySession->bLogggedIn);
    EXPECT_FALSE(fresh.googleplaySession->loginTimer->running());
    EXPECT_EQ(fresh.googleplaySession->loginTimer->delay(), 2000);
}

// Each road's effect on the local profile, from the same starting record.
TEST_F(Sessions, WhoFillsTheProfile) {
    ASSERT_TRUE(Settings::overrideForTest("GUEST_PASSWORD", "135790"));
    struct Case {
        const char* road;
        std::function<void()> run;
        std::vector<std::string> fields;  // name, password, image, square image, sex; uid checked apart
        const char* uid;                  // "" for a guest id from the clock
        int loginType;
    };
    auto& fb = *Program::commonCtrl->sessionCtrl->facebookSession;
    auto& gp = *Program::commonCtrl->sessionCtrl->googleplaySession;
    // All rows start from the same "old-" values, so what is still old was not written by that
    // road. A guest keeps the square picture, a Graph answer replaces both pictures and empties
    // the password, and the Google Play sign-in leaves pictures and sex alone.
    const Case cases[] = {
        {"the social session's failed start", [] { FBSession(ctx(), {}, false).onInit(std::nullopt, std::string("x")); },
         {"Guest", "135790", "", "old-square", "male"}, "", 5},
        {"the Facebook button without a token", [&] { fb.Login(); }, {"Guest", "135790", "", "old-square", "male"}, "", 3},
        {"the web page's hand-over",
         [&] {
             // The hand-over takes the name and uid from these two fields; password, empty image
             // and sex come out the same as a guest's.
             fb.fv_userID = "777";
             fb.fv_userName = "Webby";
             fb.LoginFromWebsite();
         },
         {"Webby", "135790", "", "old-square", "male"}, "777", 0},
        {"the Graph answer",
         [&] { fb.onMyselfSuccess(nlohmann::json::parse(R"({"id":"42","name":"Mia","picture":{"data":{"url":"http://p/m"}}})")); },
         {"Mia", "", "http://p/m", "http://p/m", "male"}, "42", 1},
        {"a Graph answer without a picture",
         [&] { fb.onMyselfSuccess(nlohmann::json::parse(R"({"id":"42","name":"Mia"})")); },
         {"Mia", "", "", "", "male"}, "42", 1},
        {"the Google Play sign-in", [&] { gp.DeviceLogin("g9", "Gina"); }, {"Gina", "", "old-image", "old-square", "old-sex"}, "g9", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        Profile& p = me();
        p.fbName = "old-name";
        p.fbPass = "old-pass";
        p.fbImageURL = "old-image";
        p.fbImageSqureURL = "old-square";
        p.fbUID = "old-uid";
        p.fbSex = "old-sex";
        // No road sets type 5, so a 5 afterwards means that the road left the login type alone, as
        // the failed start does.
        session().SetMyLoginType(5);
        c.run();
        EXPECT_EQ((std::vector<std::string>{p.fbName, p.fbPass, p.fbImageURL, p.fbImageSqureURL, p.fbSex}), c.fields);
        // A guest's id is made from the clock. No frame is stepped between the road and this
        // check, so the manual clock should still give the same id.
        if (*c.uid) EXPECT_EQ(p.fbUID, c.uid);
        else EXPECT_EQ(p.fbUID, GuestIdentity::Id(kit::Scheduler::instance().wallClockMs()));
        EXPECT_EQ(session().GetMyLoginType(), c.loginType);
    }
}

TEST_F(Sessions, TheGraphIsAskedOnlyOverHttps) {
    // A base that is not https gives an empty address. In an accepted one the field list is
    // encoded, so its comma becomes "%2C".
    EXPECT_EQ(GraphFacebookClient::RequestUrl("http://graph.test", "/me", "id"), "");
    EXPECT_EQ(GraphFacebookClient::RequestUrl("https://graph.test", "/me", "id,name"), "https://graph.test/me?fields=id%2Cname");
    ASSERT_TRUE(Settings::overrideForTest("FB_GRAPH_BASE", "http://graph.test"));
    kit::clearRecordedHttpRequests();
    GraphFacebookClient client;
    client.accessToken = "T0K";
    std::string error;
    bool succeeded = false;
    client.get("/me", [&](const nlohmann::json&) { succeeded = true; }, "id", [&](const std::string& e) { error = e; });
    // The refusal is reported in a later frame, so a caller can finish its own work before its
    // error function runs.
    EXPECT_EQ(error, "") << "never from inside the call";
    step(2);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(error, "the Graph address is not https");
    EXPECT_TRUE(kit::recordedHttpRequests().empty()) << "the token never left";
}

// -- the Google Play back-end -------------------------------------------------------------------------

TEST_F(Sessions, GooglePlayAnswersOneAndMinusOne) {
    // The test's own login object, so its pictures reach the recording host.
    CSession& login = hostedSession();
    CGooglePlay& googlePlay = *login.googleplaySession;
    auto fake = fakeGooglePlay(login);
    // Login has to set all three callbacks; the test calls them below in place of the service.
    ASSERT_TRUE(fake->onLoginResult && fake->onLoadPlayerImage && fake->onLoadConnectedPlayers);
    ASSERT_TRUE(ctx().titlePage);

    // A refusal does two things: it asks again at once and starts the timer for the attempts that
    // follow.
    fake->onLoginResult(-1);
    EXPECT_EQ(fake->loginCalls, 1) << "a refused login asks again at once";
    EXPECT_TRUE(googlePlay.loginTimer->running());
    fake->onLoginResult(0);
    EXPECT_EQ(fake->loginCalls, 1) << "other codes do nothing";

    fake->id = "g12345";
    // The id is there but the name is still missing, so the success code is handled like a failed
    // login and the timer keeps running.
    fake->onLoginResult(1);
    EXPECT_TRUE(traces.contains("Google Play Games logged In![BAD DATA]")) << "no display name is a failed login";
    EXPECT_FALSE(googlePlay.bLogggedIn);
    EXPECT_TRUE(googlePlay.loginTimer->running());

    // Keeping the text from the first digit on leaves 19 digits, and the last 16 of them are
    // 2345678901234567. That short form appears in the trace only; the profile and the picture
    // request carry the whole id.
    fake->id = "Gx0012345678901234567";
    fake->name = "Gina";
    fake->onLoginResult(1);
    EXPECT_TRUE(googlePlay.bLogggedIn);
    EXPECT_FALSE(googlePlay.loginTimer->running());
    EXPECT_TRUE(Main::_started);
    EXPECT_EQ(me().fbUID, "Gx0012345678901234567") << "the id exactly as given";
    EXPECT_EQ(me().fbName, "Gina");
    EXPECT_EQ(me().fbPass, "");
    EXPECT_EQ(login.GetMyLoginType(), 2);
    EXPECT_FALSE(login.bFacebookUser);
    EXPECT_EQ(fake->imageRequests, std::vector<std::string>{"Gx0012345678901234567"});
    EXPECT_TRUE(traces.contains("GooglePlayGames getplayerimage id: 2345678901234567"));

    // A second success changes nothing.
    fake->id = "other";
    fake->name = "Other";
    fake->onLoginResult(1);
    EXPECT_EQ(me().fbUID, "Gx0012345678901234567");
    // Still one request: once logged in, another success code neither changes the player nor asks
    // for his picture again.
    EXPECT_EQ(fake->imageRequests.size(), 1u);

    // The picture answer: the player's own fills his profile and his row, anyone's else nothing.
    // (The lobby's lay-out has shown the player on its profile panel already.)
    host.calls.clear();
    // The uid in the answer is compared with the player's own, so a picture for somebody else
    // changes neither the profile nor the list.
    fake->onLoadPlayerImage("someone", "http://pics.test/s.png");
    EXPECT_EQ(me().fbImageURL, "");
    EXPECT_TRUE(host.calls.empty());
    fake->onLoadPlayerImage("Gx0012345678901234567", "http://pics.test/g.png");
    EXPECT_EQ(me().fbImageURL, "http://pics.test/g.png");
    EXPECT_EQ(me().fbImageSqureURL, "http://pics.test/g.png");
    ASSERT_FALSE(host.calls.empty());
    // Only the first call is compared, the picture for the player's row; the panel may be
    // refreshed after it.
    EXPECT_EQ(host.calls[0], "picture Gx0012345678901234567 http://pics.test/g.png http://pics.test/g.png");
    EXPECT_EQ(Program::commonCtrl->profileData->friendUID, "Gx0012345678901234567") << "the panel shows him";
    fake->onLoadConnectedPlayers({"p1", "p2"});
    EXPECT_TRUE(traces.contains("player id: p2"));
}

TEST_F(Sessions, GooglePlayRetriesEveryTwoSecondsUntilItLogsIn) {
    auto fake = fakeGooglePlay();
    fake->onLoginResult(-1);
    ASSERT_EQ(fake->loginCalls, 1);
    // About 60 frames make a second here: 118 stay below the first interval, 121 are past it and
    // 241 are past the second, so each check sees exactly one attempt more.
    step(118);  // just short of 2000 ms of the manual clock
    EXPECT_EQ(fake->loginCalls, 1);
    step(3);
    EXPECT_EQ(fake->loginCalls, 2) << "one attempt at 2 s";
    step(120);
    EXPECT_EQ(fake->loginCalls, 3) << "and one more every 2 s";
    // The timer's attempts are traced, but the immediate one after the refusal is not: three login
    // calls, two traces.
    EXPECT_EQ(tracesWith("Login Attempt"), 2);
    fake->id = "g1";
    fake->name = "Gina";
    fake->onLoginResult(1);
    // Two more intervals pass, enough for a timer that still ran to show up in loginCalls.
    step(240);
    EXPECT_EQ(fake->loginCalls, 3) << "no attempt after the login";
}

TEST_F(Sessions, GooglePlayIdFixes) {
    struct Case {
        const char* id;
        const char* fix;
        const char* fix16;
    };
    // The first fix drops everything before the first digit and keeps the rest, letters included,
    // so "x9y8" gives "9y8" and an id without digits gives an empty text. The second keeps the
    // last 16 characters of that: 21 digits lose their first five.
    for (const Case& c : {Case{"g12345", "12345", "12345"}, Case{"abc", "", ""}, Case{"", "", ""},
                          Case{"123456789012345678901", "123456789012345678901", "6789012345678901"},
                          Case{"x9y8", "9y8", "9y8"}}) {
        EXPECT_EQ(CGooglePlay::GooglePlayerIDFix(c.id), c.fix) << c.id;
        EXPECT_EQ(CGooglePlay::GooglePlayerIDFix16(c.id), c.fix16) << c.id;
    }
}

TEST_F(Sessions, GooglePlayIsInertHereAndOfferedOnlyOnAndroid) {
    // The program's own component: nothing happens, nothing breaks.
    googlePlay().Login();
    googlePlay().GooglePlayGamesLogin();
    googlePlay().GetPicture("g1");
    step(200);
    EXPECT_FALSE(Main::_started);
    // Without a parent the Google button is not on the page, though the object exists.
    EXPECT_EQ(ctx().titlePage->loginwithgoogle_spr->parent(), nullptr);

    // A page built on "ANDROID" shows three buttons and its third starts the Google Play road.
    Program::PLATFORM = "ANDROID";
    Program::_contentLayer->removeChild(Program::titlePage.get());
    auto page = std::make_shared<CTitlePage>(ctx());
    Program::titlePage = page;
    Program::_contentLayer->addChild(page);
    // A frame runs between adding the page and clicking on it, so the button's place is settled
    // before its bounds are read.
    step();
    ASSERT_EQ(page->surf->numChildren(), 3);
    // The row of three buttons has to be centred on the title image, within half a pixel.
    EXPECT_NEAR(page->surf->x() + page->surf->width() / 2, page->titleImg->width() / 2, 0.5);
    auto fake = std::make_shared<FakeGooglePlay>();
    // The fake has to be in place before the click, since the click starts the login on whatever
    // component is set.
    googlePlay().setComponent(fake);
    clickOn(*page->loginwithgoogle_spr);
    EXPECT_EQ(page->loginType, 2);
    EXPECT_TRUE(page->bStartProgress);
    ASSERT_TRUE(fake->onLoginResult);
    fake->id = "g1";
    fake->name = "Gina";
    // The answer goes through the program's own login object, so it starts the game and sets the
    // same type 2 that the button gave the page.
    fake->onLoginResult(1);
    EXPECT_TRUE(Main::_started);
    EXPECT_EQ(session().GetMyLoginType(), 2);
}

} // namespace
