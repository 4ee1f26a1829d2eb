// The development server's member road: a type-3 login waits for its sign-in, the redirect page
// hands that connection the access token, and only then is the member's type-1 login taken.
// And the HTTP port's other pages: pictures and the redirect page's refusals.
#include "DevHttp.h"
#include "DevServerFixture.h"

namespace {

constexpr const char* kToken = "fake-T0KEN-42";

class DevServerMember : public DevServerFixture {
protected:
    void SetUp() override {
        DevServer::Options o = options();
        o.memberToken = kToken;
        o.memberUid = "100001";
        server = std::make_unique<DevServer>(o, sendFn(), logFn());
    }
    std::string Get(const std::string& target) {
        GatewayPage::Lobby lobby;
        lobby.host = "127.0.0.1";
        lobby.port = 1722;
        return DevHttp::Respond("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n", lobby, *server);
    }
};

TEST_F(DevServerMember, ATypeThreeLoginWaitsForItsSignInAndThenTheMemberLogsIn) {
    Login(1, "Guest", "-12345", 3, "246810");
    auto results = ReceivedAs<proto::LoginResult>(1, proto::mSG_LOGIN_RESULT);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].loginType, 3);
    EXPECT_GE(results[0].idx, 0);
    EXPECT_FALSE(server->uidOf(1)) << "not in the room while the sign-in runs";
    EXPECT_TRUE(server->AwaitsSignIn(1)) << "but not a silent connection either";
    EXPECT_EQ(server->userCount(), 0);
    // A second type-3 login on the connection changes nothing.
    Send(1, Msg(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"1.6.02", "Guest", "246810", "-12345", "male", 3}));
    EXPECT_EQ(ReceivedAs<proto::LoginResult>(1, proto::mSG_LOGIN_RESULT).size(), 1u);

    // Nobody may claim the member before the sign-in.
    Login(2, "Mia Member", "100001", 1, "");
    auto early = ReceivedAs<proto::LoginResult>(2, proto::mSG_LOGIN_RESULT);
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].idx, -1);
    EXPECT_EQ(early[0].reason, "Unknown member");

    const std::string state = std::to_string(results[0].idx) + "$127.0.0.1$1722";
    const std::string page = Get("/fblogin2.php?code=c0de&state=" + state);
    EXPECT_EQ(page.rfind("HTTP/1.0 200", 0), 0u) << page;
    EXPECT_FALSE(server->AwaitsSignIn(1));
    auto tokens = ReceivedAs<proto::AccessToken>(1, proto::mSG_ACCESSTOKEN_RECEIVE);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].uid, "100001");
    EXPECT_EQ(tokens[0].token, kToken);
    EXPECT_TRUE(ReceivedAs<proto::AccessToken>(2, proto::mSG_ACCESSTOKEN_RECEIVE).empty());
    EXPECT_EQ(Get("/fblogin2.php?code=c0de&state=" + state).rfind("HTTP/1.0 404", 0), 0u) << "used once";

    // Another connection's login of the member without the token is refused, and takes
    // nothing from the member's own rejoin; nor may a guest take the member's uid.
    Login(4, "Mallory", "100001", 1, "");
    auto stolen = ReceivedAs<proto::LoginResult>(4, proto::mSG_LOGIN_RESULT);
    ASSERT_EQ(stolen.size(), 1u);
    EXPECT_EQ(stolen[0].idx, -1);
    EXPECT_EQ(stolen[0].reason, "Unknown member");
    Login(5, "Mallory", "100001", 0, "");
    EXPECT_NE(server->uidOf(5), std::optional<std::string>("100001")) << "a reserved uid nobody proved";

    // The client's rejoin: a new connection with the member's identity, type 1, and the
    // token its sign-in handed it.
    Login(3, "Mia Member", "100001", 1, tokens[0].token);
    auto joined = ReceivedAs<proto::LoginResult>(3, proto::mSG_LOGIN_RESULT);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_GE(joined[0].idx, 0);
    EXPECT_EQ(joined[0].loginType, 1);
    EXPECT_EQ(server->uidOf(3), std::optional<std::string>("100001"));
    for (const auto& line : log) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

TEST_F(DevServerMember, TheRedirectPageRefusesWhatNoLoginWaitsFor) {
    Login(1, "Guest", "-1", 3);
    struct Case {
        const char* target;
        const char* status;
    };
    for (const Case& c : {Case{"/fblogin2.php?state=1$h$1", "400"}, Case{"/fblogin2.php?code=x&state=", "404"},
                          Case{"/fblogin2.php?code=x&state=abc$h$1", "404"},
                          Case{"/fblogin2.php?code=x&state=99$h$1", "404"},
                          Case{"/fblogin2.php?code=x&state=99999999999$h$1", "404"}}) {
        EXPECT_EQ(Get(c.target).substr(9, 3), c.status) << c.target;
    }
    EXPECT_TRUE(ReceivedAs<proto::AccessToken>(1, proto::mSG_ACCESSTOKEN_RECEIVE).empty());
}

TEST_F(DevServerMember, WithoutATokenTheMemberRoadIsOff) {
    server = std::make_unique<DevServer>(options(), sendFn(), logFn());
    Login(1, "Guest", "-1", 3);
    auto r = ReceivedAs<proto::LoginResult>(1, proto::mSG_LOGIN_RESULT);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].idx, -1);
    EXPECT_EQ(Get("/fblogin2.php?code=x&state=0$h$1").substr(9, 3), "404");
}

TEST_F(DevServerMember, PicturePages) {
    struct Case {
        const char* target;
        const char* status;
    };
    for (const Case& c : {Case{"/pictures/100001.png", "200"}, Case{"/pictures/a_b-C.png?w=8&h=8", "200"},
                          Case{"/pictures/../etc/passwd.png", "404"}, Case{"/pictures/x.jpg", "404"},
                          Case{"/pictures/.png", "404"}, Case{"/pictures/x.png?w=0", "400"},
                          Case{"/pictures/x.png?w=9000", "400"}, Case{"/pictures/x.png?w=8192&h=8192", "400"},
                          Case{"/pictures/x.png?w=-5", "400"}, Case{"/vardrel_bz", "200"}, Case{"/other", "404"}}) {
        const std::string r = Get(c.target);
        EXPECT_EQ(r.substr(9, 3), c.status) << c.target;
        if (std::string(c.status) == "200" && std::string(c.target).rfind("/pictures/", 0) == 0) {
            EXPECT_NE(r.find("Content-Type: image/png"), std::string::npos) << c.target;
        }
    }
}

} // namespace
