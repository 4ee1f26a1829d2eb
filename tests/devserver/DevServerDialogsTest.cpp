// The development server's side of the table's dialogs: the display settings of the set-up
// dialog kept per player and given back at the next login, a seated player who leaves a
// game in play through the exit question, and a push-out answered after its rack ended.
#include "DevServerFixture.h"

#include "base/DisplaySettings.h"

namespace {

constexpr int kDialogsTable = 5;

class DevServerDialogs : public DevServerFixture {
protected:
    // Alice (conn 1, seat 0) and Bob (conn 2, seat 1) at table 5, Carol (conn 3) in the lobby.
    void SeatTwo() {
        // Logins come before joins, and the connection numbers matter later: a table's seat holds
        // the number of the connection sitting there, so Alice in seat 0 reads as 1.
        Login(1, "Alice", "1001");
        Login(2, "Bob", "1002");
        Login(3, "Carol", "1003");
        Join(1, "1001", kDialogsTable, 0);
        Join(2, "1002", kDialogsTable, 1);
    }
    static MyByteArray Settings(std::int32_t packed) { return Msg(proto::mSG_GAME_SETUP_SEND, proto::OneNumber{packed}); }
    // The message names the player and the table but no seat, so the seat in the resulting stand
    // message comes from the server's own table.
    static MyByteArray Exit(const std::string& uid, std::int32_t table) {
        return Msg(proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{uid, table});
    }
    // The settings the login result of conn carried.
    std::int32_t LoginSettings(int conn) {
        auto results = ReceivedAs<proto::LoginResult>(conn, proto::mSG_LOGIN_RESULT);
        EXPECT_FALSE(results.empty());
        // The newest result counts when several have arrived. With none the expectation above has
        // already failed, and -1 keeps back() from being called on an empty vector.
        return results.empty() ? -1 : results.back().settings;
    }
};

} // namespace

TEST_F(DevServerDialogs, DisplaySettingsAreKeptPerPlayerAndGivenBackAtTheNextLogin) {
    struct Case {
        const char* what;
        std::int32_t sent;
        bool kept;
    };
    const DisplaySettings fine{true, false, 3, 2};
    // The accepted values come first, so each refused one meets a stored setting it could wrongly
    // replace: from "detail 0" on, that is the packed "everything off". Detail is tried just
    // outside 1 and at 6, shadow just above 2. The stray bit sits on top of otherwise valid
    // settings, so checking detail and shadow alone would let it through.
    const Case cases[] = {
        {"textures, detail 3, shadow 2", fine.Pack(), true},
        {"everything off", DisplaySettings{false, false, 1, 0}.Pack(), true},
        {"detail 0", DisplaySettings{false, false, 0, 0}.Pack(), false},
        {"detail 6", DisplaySettings{false, false, 6, 0}.Pack(), false},
        {"shadow 3", DisplaySettings{false, false, 2, 3}.Pack(), false},
        {"a stray high bit", fine.Pack() | (1 << 20), false},
        {"negative", -1, false},
    };
    for (const Case& c : cases) {
        Login(1, "Alice", "1001");
        // Read anew in each round, because the same server carries Alice's settings from one case
        // to the next.
        const std::int32_t before = LoginSettings(1);
        Clear();
        Send(1, Settings(c.sent));
        EXPECT_EQ(Logged("ignored: out of range"), !c.kept) << c.what;
        server->Disconnected(1);
        // With the inbox emptied, the result read next can only come from the second login.
        inbox.clear();
        Login(1, "Alice", "1001");
        EXPECT_EQ(LoginSettings(1), c.kept ? c.sent : before) << c.what;
        server->Disconnected(1);
        Clear();
    }
    // Another player's login keeps its own.
    Login(2, "Bob", "1002");
    // Alice's last accepted value was "everything off", and the refused ones left it in place, so
    // reading it here would mean Bob was given her settings.
    EXPECT_NE(LoginSettings(2), (DisplaySettings{false, false, 1, 0}.Pack()));
}

TEST_F(DevServerDialogs, LeavingAGameInPlayGivesTheRackToTheOtherSeatAndFreesTheSeat) {
    SeatTwo();
    const int breaker = StartBothSeats(kDialogsTable);
    ASSERT_NE(breaker, 0);
    Send(2, Exit("1002", kDialogsTable));
    auto over = ReceivedAs<proto::GameOver>(3, proto::mSG_GAMEOVER_RECEIVE);
    ASSERT_EQ(over.size(), 1u) << "the lobby hears the rack's end";
    EXPECT_EQ(over[0].winSeat, 0);
    EXPECT_EQ(over[0].conceded, 1);
    EXPECT_EQ(ReceivedAs<proto::GameOver>(1, proto::mSG_GAMEOVER_RECEIVE).size(), 1u) << "the winner hears it";
    // The player who stays hears the exit as a stand, carrying the leaver's uid and the seat he
    // gave up.
    const auto stands = ReceivedAs<proto::TableSeat>(1, proto::mSG_TABLE_STAND_RECEIVE);
    ASSERT_EQ(stands.size(), 1u);
    EXPECT_EQ(stands[0].uid, "1002");
    EXPECT_EQ(stands[0].seat, 1);
    const DevServer::Table& tb = server->table(kDialogsTable);
    EXPECT_EQ(tb.seat[1], -1) << "the seat is free";
    EXPECT_EQ(tb.seat[0], 1);
    EXPECT_FALSE(tb.inPlay);
    EXPECT_TRUE(Logged("leaves a match in play at table 5: the match goes to seat 0"));
}

TEST_F(DevServerDialogs, LeavingWithoutAGameInPlayDecidesNoRack) {
    struct Case {
        const char* what;
        bool start;
        int leaver;
    };
    for (const Case& c : {Case{"before the start", false, 1}, Case{"a watcher leaves a game", true, 3}}) {
        SeatTwo();
        if (c.start) {
            ASSERT_NE(StartBothSeats(kDialogsTable), 0);
        }
        // Carol joins with seat -1, as a watcher, once the game is on; her exit must not count as
        // a player's.
        if (c.leaver == 3) Join(3, "1003", kDialogsTable, -1);
        Clear();
        Send(c.leaver, Exit(c.leaver == 1 ? "1001" : "1003", kDialogsTable));
        // Bob is the one to ask in both cases: he stays seated while Alice or Carol leaves, so a
        // rack decided by the exit would reach him.
        EXPECT_TRUE(Received(2, proto::mSG_GAMEOVER_RECEIVE).empty()) << c.what;
        // Both cases run on one server, so everyone is dropped before SeatTwo logs the same three
        // in again.
        for (int conn : {1, 2, 3}) server->Disconnected(conn);
        Clear();
    }
}

TEST_F(DevServerDialogs, APushShotAnsweredAfterItsRackEndedIsIgnored) {
    SeatTwo();
    Send(1, Msg(proto::mSG_TABLE_DETAILS_SEND, proto::TableSetup{kDialogsTable, false, 2, 1}));
    const int breaker = StartBothSeats(kDialogsTable);
    ASSERT_NE(breaker, 0);
    // Connections 1 and 2 hold seats 0 and 1, so 3 minus one connection gives the other, and a
    // connection less one is its seat: breaker 2 makes the opponent 1 and the conceding seat 1.
    const int other = 3 - breaker;
    // The breaker's opponent is asked "Play Push Shot?" but the rack ends (a concession)
    // before the answer arrives.
    Send(breaker, Msg(proto::mSG_PRESSED_CONCEDE_SEND, proto::TableNumber{kDialogsTable, breaker - 1}));
    // This must hold before the late answer is sent, or the answer would be tried against a rack
    // still in play.
    ASSERT_EQ(Received(other, proto::mSG_GAMEOVER_RECEIVE).size(), 1u);
    Clear();
    // The answer carries the table's number alone and nothing about the rack it was meant for, so
    // the server has to judge it by the table's present state.
    Send(other, TableOnly(proto::mSG_GAME_PUSHSHOT_SEND, kDialogsTable));
    for (int conn : {1, 2}) EXPECT_TRUE(Received(conn, proto::mSG_GAME_PUSHSHOT_RECEIVE).empty()) << conn;
    EXPECT_TRUE(Logged("push shot ignored"));
    // A late answer must leave no push state behind on the table, besides sending nothing to
    // either player.
    EXPECT_EQ(server->table(kDialogsTable).push, DevServer::Push::None);
}
