// The development server's rankings: the page of ten around the player asked about, best
// rating first, the asker's own rank; and who is served at all.
#include "DevHttp.h"
#include "DevServerFixture.h"
#include "RankPage.h"

namespace {

// n players "u0".. arriving in that order, with the ratings given.
std::vector<RankedPlayer> players(const std::vector<int>& ratings) {
    std::vector<RankedPlayer> out;
    for (std::size_t i = 0; i < ratings.size(); ++i)
        out.push_back({"u" + std::to_string(i), "N" + std::to_string(i), ratings[i], static_cast<std::int32_t>(i)});
    return out;
}

std::vector<std::string> names(const proto::RankData& d) {
    std::vector<std::string> out;
    for (const auto& r : d.rows) out.push_back(r.name);
    return out;
}

} // namespace

// 25 players rated 1000, 1010, ... 1240 (u24 the best): rank k is u(25 - k).
TEST(DevServerRankPage, TheTenRowPageAroundThePlayerAskedAbout) {
    std::vector<int> ratings;
    for (int i = 0; i < 25; ++i) ratings.push_back(1000 + 10 * i);
    struct Case {
        const char* about;
        const char* asker;
        int first, mine;
        std::size_t rows;
        const char* firstName;
    };
    for (const Case& c : {Case{"u24", "u24", 0, 1, 10, "N24"}, Case{"u11", "u11", 10, 14, 10, "N14"},
                          Case{"u2", "u2", 20, 23, 5, "N4"}, Case{"u21", "u2", 0, 23, 10, "N24"},
                          Case{"nobody", "u11", 10, 14, 10, "N14"}, Case{"", "ghost", 0, 0, 10, "N24"}}) {
        const proto::RankData d = RankPage(players(ratings), c.about, c.asker);
        SCOPED_TRACE(std::string(c.about) + " asked by " + c.asker);
        EXPECT_EQ(d.first, c.first);
        EXPECT_EQ(d.mine, c.mine);
        ASSERT_EQ(d.rows.size(), c.rows);
        EXPECT_EQ(d.rows[0].name, c.firstName);
        for (std::size_t i = 1; i < d.rows.size(); ++i) EXPECT_GT(d.rows[i - 1].value, d.rows[i].value);
    }
}

TEST(DevServerRankPage, EqualRatingsGoToTheEarlierArrival) {
    const proto::RankData d = RankPage(players({1200, 1300, 1200, 1300}), "u2", "u2");
    EXPECT_EQ(names(d), (std::vector<std::string>{"N1", "N3", "N0", "N2"}));
    EXPECT_EQ(d.mine, 4);
    EXPECT_EQ(RankPage({}, "u0", "u0").rows.size(), 0u);
}

// Through the protocol: a member's request is answered with the room's page, with his rank;
// a guest's is not served, as the client never sends one.
TEST_F(DevServerFixture, RankRequestsOfMembersAreAnswered) {
    Login(1, "Gus", "g1");
    Send(1, Msg(proto::mSG_RANK_DATA_SEND, proto::OneText{"g1"}));
    EXPECT_TRUE(Received(1, proto::mSG_RANK_DATA_RECEIEVE).empty());
    bool logged = false;
    for (const auto& l : log) logged = logged || l.find("rank request from a guest ignored") != std::string::npos;
    EXPECT_TRUE(logged);

    DevServer::Options o = options();
    o.memberToken = "tok";
    o.memberUid = "100001";
    server = std::make_unique<DevServer>(o, sendFn(), logFn());
    inbox.clear();
    Login(1, "Gus", "g1");
    Login(2, "Guest", "-5", 3);
    const auto pending = ReceivedAs<proto::LoginResult>(2, proto::mSG_LOGIN_RESULT);
    ASSERT_EQ(pending.size(), 1u);
    GatewayPage::Lobby lobby;
    lobby.host = "127.0.0.1";
    lobby.port = 1722;
    DevHttp::Respond("GET /fblogin2.php?code=c&state=" + std::to_string(pending[0].idx) +
                         "$127.0.0.1$1722 HTTP/1.1\r\nHost: x\r\n\r\n",
                     lobby, *server);
    Login(3, "Mia", "100001", 1, "tok");
    ASSERT_EQ(server->uidOf(3), std::optional<std::string>("100001"));
    Send(3, Msg(proto::mSG_RANK_DATA_SEND, proto::OneText{"100001"}));
    const auto pages = ReceivedAs<proto::RankData>(3, proto::mSG_RANK_DATA_RECEIEVE);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].first, 0);
    EXPECT_EQ(pages[0].mine, 2) << "equal ratings: Gus came first";
    EXPECT_EQ(names(pages[0]), (std::vector<std::string>{"Gus", "Mia"}));
}
