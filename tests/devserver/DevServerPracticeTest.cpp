// The lobby's practice button as the development server serves it: a join of table 99, seat
// 0, seats the player at the first free table of the lobby and starts practice there.
#include "DevServerFixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

class DevServerPractice : public DevServerFixture {
protected:
    static constexpr std::int32_t kRequest = 99;
    void PracticeJoin(int conn, const std::string& uid) { Join(conn, uid, kRequest, 0); }
    bool Watches(int table, int conn) const {
        const auto& w = server->table(table).watchers;
        return std::find(w.begin(), w.end(), conn) != w.end();
    }
};

} // namespace

// Table 0 has a player, table 1 only a watcher: table 1 is the practice table. The room hears
// the join and the table's details, and the player's strike there is taken.
TEST_F(DevServerPractice, ThePlayerIsSeatedAtTheFirstFreeTableAndPracticeBegins) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    Login(3, "Carol", "1003");
    Join(2, "1002", 0, 1);
    Join(3, "1003", 1, -1);
    Clear();

    PracticeJoin(1, "1001");

    const DevServer::Table& tb = server->table(1);
    EXPECT_TRUE(tb.practice);
    EXPECT_EQ(tb.seat[0], 1);
    EXPECT_EQ(tb.seat[1], -1);
    EXPECT_TRUE(Watches(1, 3)) << "the watcher stays";
    EXPECT_FALSE(server->table(0).practice);
    EXPECT_EQ(server->table(0).seat[1], 2);

    for (int conn : {1, 2, 3}) {
        SCOPED_TRACE("conn " + std::to_string(conn));
        const auto joins = ReceivedAs<proto::TableJoin>(conn, proto::mSG_TABLE_JOIN_RECEIVE);
        ASSERT_EQ(joins.size(), 1u);
        EXPECT_EQ(joins[0].uid, "1001");
        EXPECT_EQ(joins[0].table, 1);
        EXPECT_EQ(joins[0].seat, 0);
        EXPECT_EQ(joins[0].host, "1003") << "the watcher came first and hosts the table";
        // The last details the client takes are the practice table's, with the player seated.
        const auto details = ReceivedAs<proto::TableDetails>(conn, proto::mSG_TABLE_DETAILS_RECEIVE);
        ASSERT_FALSE(details.empty());
        EXPECT_EQ(details.back().table, 1);
        EXPECT_EQ(details.back().practice, 1);
        EXPECT_EQ(details.back().seat1, "1001");
        EXPECT_EQ(details.back().simEnd, 1);
        EXPECT_EQ(details.back().turn1P, 1);
    }
    EXPECT_TRUE(Logged("practice join: table 1"));

    Clear();
    Send(1, Strike("1001", 1, 0));
    EXPECT_EQ(Received(3, proto::mSG_GAME_STRIKE_RECEIVE).size(), 1u) << "the practice shot reaches the table";
}

// Which table is picked, given what the lobby's tables hold.
TEST_F(DevServerPractice, ThePickSkipsTablesWithAPlayerButNotWatchers) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::int32_t, std::int32_t>> others;  // a joined player's table and seat each
        int expected;
        bool gameAtTable0 = false;  // the first two others start a game
    };
    const Case cases[] = {
        {"an empty lobby", {}, 0},
        {"a watcher at table 0", {{0, -1}}, 0},
        {"a player in seat 1 of table 0", {{0, 1}}, 1},
        {"players at tables 0 and 1, a watcher at 2", {{0, 0}, {1, 1}, {2, -1}}, 2},
        {"a game on at table 0", {{0, 0}, {0, 1}}, 1, true},
        {"practice at table 0, a player at 2", {{0, kRequest}, {2, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        decoders.clear();
        Clear();
        int conn = 10;
        for (const auto& [table, seat] : c.others) {
            const std::string uid = std::to_string(2000 + conn);
            Login(conn, "Other", uid);
            if (seat == kRequest) PracticeJoin(conn, uid);
            else Join(conn, uid, table, seat);
            ++conn;
        }
        if (c.gameAtTable0) {
            PressStart(10, 0, 0);
            PressStart(11, 0, 1);
            ASSERT_TRUE(server->table(0).inPlay);
        }
        Login(1, "Alice", "1001");
        PracticeJoin(1, "1001");
        EXPECT_EQ(server->table(c.expected).seat[0], 1);
        EXPECT_TRUE(server->table(c.expected).practice);
    }
}

// Every table of the lobby's list has a player: the join is refused as "no available tables",
// nothing changes and the room hears nothing. The tables past the list are not offered.
TEST_F(DevServerPractice, WithEveryLobbyTableTakenTheJoinIsRefused) {
    for (int t = 0; t < 40; ++t) {
        const std::string uid = std::to_string(3000 + t);
        Login(10 + t, "Other", uid);
        Join(10 + t, uid, t, 1);
    }
    Login(1, "Alice", "1001");
    Clear();

    PracticeJoin(1, "1001");

    const auto fails = ReceivedAs<proto::UserNumber>(1, proto::mSG_TABLE_JOINFAIL_RECEIVE);
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0].value, 3) << "the client shows \"no available tables\"";
    EXPECT_TRUE(Logged("practice join refused: no free table"));
    EXPECT_TRUE(Received(10, proto::mSG_TABLE_JOIN_RECEIVE).empty());
    EXPECT_TRUE(Received(10, proto::mSG_TABLE_DETAILS_RECEIVE).empty());
    for (int t = 0; t < DevServer::TABLE_COUNT; ++t) {
        EXPECT_FALSE(server->table(t).practice) << "table " << t;
        EXPECT_NE(server->table(t).seat[0], 1) << "table " << t;
    }
}

// A join of table 99 that is not the practice button's, or that comes from someone who may
// not make it, changes nothing and is answered with nothing.
TEST_F(DevServerPractice, JoinsOfTable99ThatAreNotAPracticeRequest) {
    struct Case {
        const char* what;
        int conn;
        std::string uid;
        std::int32_t seat;
        const char* logged;
    };
    server->Connected(4);  // connected, never logged in
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    for (const Case& c : {Case{"another user's uid", 1, "1002", 0, "it names another user"},
                          Case{"seat 1", 1, "1001", 1, "out of range"},
                          Case{"watching", 1, "1001", -1, "out of range"},
                          Case{"not logged in", 4, "1001", 0, "not logged in"}}) {
        SCOPED_TRACE(c.what);
        Clear();
        Join(c.conn, c.uid, kRequest, c.seat);
        EXPECT_TRUE(Logged(c.logged));
        for (int conn : {1, 2, 4}) EXPECT_TRUE(inbox[conn].empty()) << "conn " << conn;
        for (int t = 0; t < DevServer::TABLE_COUNT; ++t) EXPECT_FALSE(server->table(t).practice) << "table " << t;
    }
}

// A player at a table leaves it for the practice table, as a join elsewhere leaves it; a
// table he only watches may be the practice table itself.
TEST_F(DevServerPractice, APlayerAtATableLeavesItForThePracticeTable) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    Join(1, "1001", 0, 0);
    Clear();
    PracticeJoin(1, "1001");
    EXPECT_EQ(server->table(0).seat[0], -1);
    EXPECT_EQ(server->table(1).seat[0], 1);
    EXPECT_TRUE(server->table(1).practice);
    const auto stands = ReceivedAs<proto::TableSeat>(2, proto::mSG_TABLE_STAND_RECEIVE);
    ASSERT_EQ(stands.size(), 1u);
    EXPECT_EQ(stands[0].table, 0);
    EXPECT_EQ(Received(2, proto::mSG_TABLE_EXIT_RECEIVE).size(), 1u);

    // A watcher of the first free table is seated there.
    Join(2, "1002", 0, -1);
    Clear();
    PracticeJoin(2, "1002");
    EXPECT_EQ(server->table(0).seat[0], 2);
    EXPECT_TRUE(server->table(0).practice);
    EXPECT_FALSE(Watches(0, 2));
}

// The practice table is the player's alone, as one begun with the table's own button: nobody
// joins or takes its other seat.
TEST_F(DevServerPractice, ThePracticeTableRefusesASecondPlayer) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    PracticeJoin(1, "1001");
    ASSERT_TRUE(server->table(0).practice);
    Clear();
    Join(2, "1002", 0, 1);
    const auto fails = ReceivedAs<proto::UserNumber>(2, proto::mSG_TABLE_JOINFAIL_RECEIVE);
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0].value, 1);
    EXPECT_EQ(server->table(0).seat[1], -1);
}
