// The development server's tables and game: joins, starts and the strike relay with its checks.
#include "DevServerFixture.h"

#include <cmath>

namespace {

// Drives the server through numbered connections and checks three things after each message: what
// each connection received, what was logged and the state of the table. Most tests start with
// logins and joins or with StartGame, clear what has gathered so far, then send the message under
// test, so that the checks see only its effects. StartGame leaves connection numbers in onTurn and
// offTurn, because the server chooses who begins and a test cannot assume a seat. A shot takes two
// steps here: the strike is relayed, then the striker's rest state must arrive before the turn can
// pass.
class DevServerTable : public DevServerFixture {
protected:
    // Alice (seat 0) and Bob (seat 1) at table 5 with the game started; Carol watches.
    void StartGame(std::int32_t gameType = 0) {
        Login(1, "Alice", "1001");
        Login(2, "Bob", "1002");
        Login(3, "Carol", "1003");
        Join(1, "1001", 5, 0);
        Join(2, "1002", 5, 1);
        Join(3, "1003", 5, -1);
        // The setup has to go out before either start is pressed, so that the game begins with the
        // chosen type; 0 sends none and keeps the table's own.
        if (gameType != 0) Send(1, Setup(5, false, 1, gameType));
        PressStart(1, 5, 0);
        PressStart(2, 5, 1);
        // The fatal assertion needs a function returning void, so the turn is passed on through
        // members.
        ASSERT_TRUE(server->table(5).inPlay);
        // Connection 1 holds seat 0 and connection 2 seat 1. If turn1P is false, onTurn is 2 and
        // offTurn is 3 - 2 = 1.
        onTurn = server->table(5).turn1P ? 1 : 2;
        offTurn = 3 - onTurn;
        Clear();
    }
    std::string UidOf(int conn) { return *server->uidOf(conn); }
    // Connection numbers, not seats: the seat is the number minus 1. Both are 0 until StartGame
    // has run.
    int onTurn = 0, offTurn = 0;
};

} // namespace

TEST_F(DevServerTable, JoinIsToldToTheRoomAndATakenSeatIsRefused) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    Clear();
    Join(1, "1001", 7, 0);
    // Bob sits at no table, so his copy shows that joins go to the whole room.
    auto joins = ReceivedAs<proto::TableJoin>(2, proto::mSG_TABLE_JOIN_RECEIVE);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].uid, "1001");
    EXPECT_EQ(joins[0].table, 7);
    EXPECT_EQ(joins[0].seat, 0);
    EXPECT_EQ(joins[0].host, "1001") << "the first at a table hosts it";

    Clear();
    Join(2, "1002", 7, 0);
    auto fails = ReceivedAs<proto::UserNumber>(2, proto::mSG_TABLE_JOINFAIL_RECEIVE);
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0].value, 0) << "seat already taken";
    // Alice's own join was cleared above, so anything found here would come from Bob's refused
    // one.
    EXPECT_TRUE(Received(1, proto::mSG_TABLE_JOIN_RECEIVE).empty());
}

TEST_F(DevServerTable, JoinsThatAreIgnored) {
    Login(1, "Alice", "1001");
    struct Case {
        const char* what;
        std::string uid;
        std::int32_t table, seat;
    };
    // Each case breaks a single rule and is otherwise a good join; connection 1 is logged in as
    // 1001, so 1002 is not its own uid.
    for (const Case& c : {Case{"table 50", "1001", 50, 0}, Case{"table -1", "1001", -1, 0},
                          Case{"seat 2", "1001", 3, 2}, Case{"another user's uid", "1002", 3, 0}}) {
        Clear();
        Join(1, c.uid, c.table, c.seat);
        EXPECT_TRUE(Received(1, proto::mSG_TABLE_JOIN_RECEIVE).empty()) << c.what;
        EXPECT_TRUE(Logged("ignored")) << c.what;
    }
}

TEST_F(DevServerTable, BothStartsBeginTheGameWithTheSameRackForEveryone) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    Join(1, "1001", 5, 0);
    Join(2, "1002", 5, 1);
    Clear();
    PressStart(1, 5, 0);
    EXPECT_FALSE(server->table(5).inPlay);
    PressStart(2, 5, 1);
    EXPECT_TRUE(server->table(5).inPlay);
    // Connection 1 hears both presses, its own first, so starts[1] is the one that began the game.
    auto starts = ReceivedAs<proto::PressedStart>(1, proto::mSG_PRESSED_START_RECEIVE);
    ASSERT_EQ(starts.size(), 2u);
    const proto::PressedStart& last = starts[1];
    EXPECT_EQ(last.table, 5);
    EXPECT_EQ(last.seat, 1);
    EXPECT_EQ(last.turn1P, server->table(5).turn1P ? 1 : 0);
    EXPECT_EQ(last.state, 1);
    EXPECT_EQ(last.rackIdx, server->table(5).rackIdx);
}

TEST_F(DevServerTable, StrikeOnTurnReachesEveryoneAtTheTableWithAnErrorFactor) {
    StartGame();
    Send(onTurn, Strike(UidOf(onTurn), 5, 0));
    for (int conn : {1, 2, 3}) {
        auto strikes = Received(conn, proto::mSG_GAME_STRIKE_RECEIVE);
        ASSERT_EQ(strikes.size(), 1u) << conn;
        // A reference, so that the check for leftover bytes below looks at the same array the
        // strike was read from.
        MyByteArray& m = strikes[0];
        const RelayedStrike s = RelayedStrike::Read(m);
        EXPECT_EQ(s.tableIdx, 5);
        EXPECT_EQ(s.ballIdx, 0);
        EXPECT_EQ(s.simEndIdx, 0) << "the rack's first shot";
        EXPECT_EQ(s.P[0], 10.0f);
        EXPECT_EQ(s.aimError, 2.0f) << "aim error";
        EXPECT_EQ(s.power, 80.0f) << "power";
        EXPECT_GE(s.errorFactor, 0.5f) << "error factor";
        EXPECT_LT(s.errorFactor, 1.5f) << "error factor";
        EXPECT_EQ(s.calledPocket, 4) << "called pocket";
        EXPECT_EQ(m.bytesAvailable(), 0u);
    }
}

TEST_F(DevServerTable, StrikesThatAreIgnored) {
    StartGame();
    struct Case {
        const char* what;
        int conn;  // 0: the player on turn, -1: off turn, else that connection
        std::int32_t table, ball;
        double aimError;
        const char* logPart;
    };
    const Case cases[] = {
        {"player not on turn", -1, 5, 0, 2.0, "not the sender's turn"},
        {"watcher", 3, 5, 0, 2.0, "not seated"},
        {"another table", 0, 6, 0, 2.0, "not seated"},
        {"table out of range", 0, 50, 0, 2.0, "out of range"},
        {"ball out of range", 0, 5, 16, 2.0, "out of range"},
        {"negative ball", 0, 5, -1, 2.0, "out of range"},
        {"non-finite real", 0, 5, 0, NAN, "not finite"},
    };
    // All cases share one started game. That works only because each strike is refused: an
    // accepted one would leave the server waiting for a rest state, and later cases would fail for
    // another reason.
    for (const Case& c : cases) {
        Clear();
        // With onTurn 2, a conn of 0 gives connection 2, -1 gives connection 1, and 3 stays the
        // watcher.
        const int conn = c.conn == 0 ? onTurn : c.conn == -1 ? offTurn : c.conn;
        Send(conn, Strike(UidOf(conn), c.table, c.ball, c.aimError));
        for (int k : {1, 2, 3}) EXPECT_TRUE(Received(k, proto::mSG_GAME_STRIKE_RECEIVE).empty()) << c.what;
        EXPECT_TRUE(Logged(c.logPart)) << c.what;
    }
    // A strike naming someone else's uid, even from the right seat.
    Clear();
    Send(onTurn, Strike(UidOf(offTurn), 5, 0));
    EXPECT_TRUE(Received(offTurn, proto::mSG_GAME_STRIKE_RECEIVE).empty());
}

TEST_F(DevServerTable, TheNextStrikeWaitsForTheStrikersRestState) {
    StartGame();
    Send(onTurn, Strike(UidOf(onTurn), 5, 0));
    const auto struck = Received(onTurn, proto::mSG_GAME_STRIKE_RECEIVE);
    ASSERT_EQ(struck.size(), 1u);
    // Reading moves the array's position, so it is done on a copy of the const result.
    MyByteArray first = struck[0];
    const RelayedStrike relayed = RelayedStrike::Read(first);
    Clear();
    // The same player strikes again before any rest state was sent, so nothing may reach the
    // opponent.
    Send(onTurn, Strike(UidOf(onTurn), 5, 0));
    EXPECT_TRUE(Received(offTurn, proto::mSG_GAME_STRIKE_RECEIVE).empty());

    // The striker's rest state, the one the server reached too, is relayed as it came to
    // everyone at the table, the striker included: each client judges the shot on it.
    MyByteArray balls = Msg(proto::mSG_GAME_BALLS_SEND, TrueRestOfFirstShot(5, relayed, onTurn - 1));
    Clear();
    Send(onTurn, balls);
    for (int conn : {1, 2, 3}) {
        auto relayedRest = Received(conn, proto::mSG_GAME_BALLS_RECEIVE);
        ASSERT_EQ(relayedRest.size(), 1u) << conn;
        EXPECT_EQ(relayedRest[0].length(), balls.length()) << "the same layout both ways";
        // The first strike carried index 0; its rest state carries 1.
        EXPECT_EQ(proto::RestState::Read(relayedRest[0]).simEndIdx, 1);
    }

    // The server's verdict of it names who plays next: the other seat.
    Clear();
    Send(offTurn, Strike(UidOf(offTurn), 5, 0));
    EXPECT_EQ(Received(onTurn, proto::mSG_GAME_STRIKE_RECEIVE).size(), 1u) << "now the other player is on turn";
}

TEST_F(DevServerTable, TheSameSeedGivesTheSameErrorFactors) {
    DevServer a(options(), {}, {}), b(options(), {}, {});
    DevServer::Options other = options();
    // Must differ from the seed in options(), or c would repeat the sequence of a.
    other.seed = 8;
    DevServer c(other, {}, {});
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        const float fa = a.NextErrorFactor();
        EXPECT_EQ(fa, b.NextErrorFactor());
        // c draws in every round, which keeps the sequences in step. Single factors may coincide;
        // one difference in twenty is enough.
        differs |= fa != c.NextErrorFactor();
    }
    EXPECT_TRUE(differs);
}

TEST_F(DevServerTable, OnlyTheWinnerReportsAWin) {
    StartGame(1);
    // The player on turn breaks and wins. With onTurn 2, winSeat is 1 and the first report below
    // names seat 0.
    const int winSeat = onTurn == 1 ? 0 : 1;
    ASSERT_TRUE(PlayWinningBreak(5, winSeat));
    // The winner's connection names the loser's seat: the report is not relayed and the game goes
    // on, so the correct report can still follow.
    Send(onTurn, GameOver(5, 1 - winSeat));
    EXPECT_TRUE(Received(3, proto::mSG_GAMEOVER_RECEIVE).empty());
    EXPECT_TRUE(server->table(5).inPlay);

    Send(onTurn, GameOver(5, winSeat, 0, 1));
    auto over = ReceivedAs<proto::GameOver>(3, proto::mSG_GAMEOVER_RECEIVE);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0].table, 5);
    EXPECT_EQ(over[0].winSeat, winSeat);
    EXPECT_FALSE(server->table(5).inPlay) << "race to 1: the match is over";
}
