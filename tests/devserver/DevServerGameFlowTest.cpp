// The development server's side of a game's flow: one rest state per shot, whose turn it is,
// the 9-ball push-out, time-up, racks and matches won or conceded, the host's settings and
// the seats that free themselves. Every refusal is a log line and nothing relayed.
#include "DevServerFixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr int kTable = 5;

// Alice (seat 0, conn 1) and Bob (seat 1, conn 2) at table 5, Carol (conn 3) watching; Dave
// (conn 4) in the lobby.
class DevServerGameFlow : public DevServerFixture {
protected:
    void SeatEveryone() {
        SeatTwoAndAWatcher(kTable);
        Login(4, "Dave", "1004");
    }
    // The game started with `raceTo` and `gameType` set by Alice, the host.
    void StartGame(std::int32_t raceTo = 1, std::int32_t gameType = 0) {
        SeatEveryone();
        Send(1, Setup(kTable, false, raceTo, gameType));
        breaker = StartBothSeats(kTable);
        ASSERT_NE(breaker, 0);
        other = 3 - breaker;
    }
    static int SeatOf(int conn) { return conn - 1; }
    std::string UidOf(int conn) { return *server->uidOf(conn); }
    // A whole shot: the strike, then the striker's rest state, a foul (see Balls).
    void Shot(int conn) {
        Send(conn, Strike(UidOf(conn), kTable, 0));
        Send(conn, Balls(kTable, ++simEndIdx, SeatOf(conn) == 0));
    }
    std::size_t Count(int conn, std::int32_t id) { return Received(conn, id).size(); }
    int breaker = 0, other = 0;
    std::int32_t simEndIdx = 0;
};

} // namespace

// -- one rest state per shot -----------------------------------------------------------------------

TEST_F(DevServerGameFlow, OnlyTheStrikersRestStateIsRelayedAndOnlyOnce) {
    StartGame();
    Send(breaker, Strike(UidOf(breaker), kTable, 0));
    Clear();
    // The other player's copy of the same rest state, arriving first, is not relayed.
    Send(other, Balls(kTable, 1, SeatOf(breaker) == 0));
    for (int conn : {1, 2, 3}) EXPECT_EQ(Count(conn, proto::mSG_GAME_BALLS_RECEIVE), 0u) << conn;
    EXPECT_FALSE(server->table(kTable).simEnd);

    struct Case {
        const char* what;
        MyByteArray balls;
        const char* logPart;
    };
    Case refused[] = {
        {"not judged", Balls(kTable, 1, SeatOf(breaker) == 0, false), "is judged"},
        {"the turn names the other seat", Balls(kTable, 1, SeatOf(breaker) != 0), "did not strike"},
        {"another table", Balls(kTable + 1, 1, SeatOf(breaker) == 0), "not seated"},
    };
    for (Case& c : refused) {
        Clear();
        Send(breaker, c.balls);
        EXPECT_EQ(Count(other, proto::mSG_GAME_BALLS_RECEIVE), 0u) << c.what;
        EXPECT_TRUE(Logged(c.logPart)) << c.what;
    }

    Clear();
    Send(breaker, Balls(kTable, 1, SeatOf(breaker) == 0));
    for (int conn : {1, 2, 3}) EXPECT_EQ(Count(conn, proto::mSG_GAME_BALLS_RECEIVE), 1u) << conn;
    EXPECT_EQ(Count(4, proto::mSG_GAME_BALLS_RECEIVE), 0u) << "the lobby does not hear a table's shots";
    EXPECT_TRUE(server->table(kTable).simEnd);
    EXPECT_EQ(server->table(kTable).simEndIdx, 1);

    // A second report of the same shot would have every client judge it twice.
    Clear();
    Send(breaker, Balls(kTable, 1, SeatOf(breaker) == 0));
    for (int conn : {1, 2, 3}) EXPECT_EQ(Count(conn, proto::mSG_GAME_BALLS_RECEIVE), 0u) << conn;
}

TEST_F(DevServerGameFlow, TheHostsPositionsForANewcomerGoToHimAloneAndAreNeverJudged) {
    StartGame();
    Shot(breaker);
    // Eve comes to watch the rack in progress; Carol was there before it began.
    Login(5, "Eve", "1005");
    Join(5, "1005", kTable, -1);
    Clear();
    // Alice hosts.
    Send(2, Balls(kTable, 1, true, false, "1005"));
    EXPECT_EQ(Count(5, proto::mSG_GAME_BALLS_RECEIVE), 0u) << "only the host sends the table to a newcomer";
    Send(1, Balls(kTable, 1, true, true, "1005"));
    EXPECT_EQ(Count(5, proto::mSG_GAME_BALLS_RECEIVE), 0u) << "positions for a newcomer are never judged";
    Send(1, Balls(kTable, 1, true, false, "1004"));
    EXPECT_EQ(Count(4, proto::mSG_GAME_BALLS_RECEIVE), 0u) << "Dave is not at the table";
    struct Case {
        const char* who;
        int conn;
    };
    for (const Case& c : {Case{"1002", 2}, Case{"1003", 3}}) {
        Send(1, Balls(kTable, 1, true, false, c.who));
        EXPECT_EQ(Count(c.conn, proto::mSG_GAME_BALLS_RECEIVE), 0u) << c.who << ": seated, or here before the rack began";
    }
    EXPECT_TRUE(Logged("is no newcomer to this rack"));
    Send(1, Balls(kTable, 1, true, false, "1005"));
    EXPECT_EQ(Count(5, proto::mSG_GAME_BALLS_RECEIVE), 1u);
    EXPECT_EQ(Count(2, proto::mSG_GAME_BALLS_RECEIVE), 0u);
    Send(1, Balls(kTable, 1, true, false, "1005"));
    EXPECT_EQ(Count(5, proto::mSG_GAME_BALLS_RECEIVE), 1u) << "once";
}

// -- whose turn it is ------------------------------------------------------------------------------

TEST_F(DevServerGameFlow, AfterARestStateTheServersVerdictSaysWhoPlays) {
    StartGame();
    Send(other, Strike(UidOf(other), kTable, 0));
    EXPECT_EQ(Count(breaker, proto::mSG_GAME_STRIKE_RECEIVE), 0u) << "the server chose the breaker";
    // The breaker scratches: the turn and ball in hand pass, whoever speaks first.
    Shot(breaker);
    EXPECT_EQ(server->table(kTable).turn1P, SeatOf(other) == 0);
    EXPECT_EQ(server->table(kTable).ballInHand, SeatOf(other));
    EXPECT_TRUE(Logged("judged by the server: seat " + std::to_string(SeatOf(other)) + " to play with ball in hand"));

    Clear();
    Send(breaker, Msg(proto::mSG_GAME_CUEBALL_SEND, proto::CueBallPlace{kTable, "all", 1500.0, 300.0}));
    Send(breaker, Strike(UidOf(breaker), kTable, 0));
    EXPECT_EQ(Count(other, proto::mSG_GAME_CUEBALL_RECEIVE) + Count(other, proto::mSG_GAME_STRIKE_RECEIVE), 0u);
    EXPECT_TRUE(Logged("not the sender's turn"));
    EXPECT_TRUE(Logged("seat " + std::to_string(SeatOf(breaker)) + " disagrees with the server's rules"));
    Send(other, Msg(proto::mSG_GAME_CUEBALL_SEND, proto::CueBallPlace{kTable, "all", 1500.0, 300.0}));
    EXPECT_EQ(Count(breaker, proto::mSG_GAME_CUEBALL_RECEIVE), 1u);
    Send(other, Strike(UidOf(other), kTable, 0));
    EXPECT_EQ(Count(breaker, proto::mSG_GAME_STRIKE_RECEIVE), 1u);
}

// The aiming's cue state and cancel go to the table's other clients only, from the player on
// turn; after a rest state they take no turn (the shooter's own client cancels its aim when its
// shot comes to rest), so the player the verdict names still can, and his aim is shown at once.
TEST_F(DevServerGameFlow, CueAndCancelReachTheOthersFromThePlayerOnTurnAndTakeNoTurn) {
    StartGame();
    const MyByteArray cue = Msg(proto::mSG_GAME_CUE_SEND, proto::CueAim{kTable, 45.0, 50.0, 0.1, 3, 0});
    const MyByteArray cancel = TableOnly(proto::mSG_GAME_CANCEL_SHOT_SEND, kTable);
    Send(breaker, cue);
    Send(breaker, cancel);
    for (int conn : {other, 3}) {
        const auto cues = ReceivedAs<proto::CueAim>(conn, proto::mSG_GAME_CUE_RECEIVE);
        ASSERT_EQ(cues.size(), 1u) << conn;
        EXPECT_EQ(cues[0].angle, 45.0);
        EXPECT_EQ(cues[0].ball, 0);
        EXPECT_EQ(Count(conn, proto::mSG_GAME_CANCEL_SHOT_RECEIVE), 1u) << conn;
    }
    EXPECT_EQ(Count(breaker, proto::mSG_GAME_CUE_RECEIVE), 0u) << "not back to the sender";
    EXPECT_EQ(Count(breaker, proto::mSG_GAME_CANCEL_SHOT_RECEIVE), 0u);
    EXPECT_EQ(Count(4, proto::mSG_GAME_CUE_RECEIVE), 0u) << "the lobby does not see the table's cue";

    Clear();
    Send(other, cue);
    Send(other, cancel);
    EXPECT_EQ(Count(3, proto::mSG_GAME_CUE_RECEIVE) + Count(3, proto::mSG_GAME_CANCEL_SHOT_RECEIVE), 0u)
        << "not the sender's turn";

    Shot(breaker);
    Clear();
    Send(breaker, cancel);  // the breaker's client, at the end of its own shot
    Send(breaker, cue);     // and a late aim of his: the turn has passed
    EXPECT_EQ(Count(3, proto::mSG_GAME_CANCEL_SHOT_RECEIVE), 0u);
    EXPECT_EQ(Count(3, proto::mSG_GAME_CUE_RECEIVE), 0u);
    EXPECT_TRUE(Logged("no aim of the sender's is shown; nothing to hide")) << "his own shot's end: no fault";
    EXPECT_TRUE(Logged("cue ignored: not the sender's turn"));
    EXPECT_EQ(server->table(kTable).turn1P, SeatOf(other) == 0) << "a cancel takes no turn";
    Send(other, cue);
    Send(other, cancel);
    EXPECT_EQ(Count(3, proto::mSG_GAME_CUE_RECEIVE), 1u) << "his aim is shown before he has done anything else";
    EXPECT_EQ(Count(3, proto::mSG_GAME_CANCEL_SHOT_RECEIVE), 1u);
    EXPECT_EQ(Count(breaker, proto::mSG_GAME_CUE_RECEIVE), 1u) << "the last shooter sees it too";
    Send(other, Strike(UidOf(other), kTable, 0));
    EXPECT_EQ(Count(breaker, proto::mSG_GAME_STRIKE_RECEIVE), 1u) << "the verdict's player strikes";

    Clear();
    Send(other, Msg(proto::mSG_GAME_CUE_SEND, proto::CueAim{kTable + 1, 45.0, 50.0, 0.1, 3, 0}));
    Send(other, Msg(proto::mSG_GAME_CUE_SEND, proto::CueAim{kTable, 45.0, 50.0, 0.1, 3, 16}));
    Send(other, Msg(proto::mSG_GAME_CUE_SEND, proto::CueAim{kTable, std::nan(""), 50.0, 0.1, 3, 0}));
    EXPECT_EQ(Count(3, proto::mSG_GAME_CUE_RECEIVE), 0u) << "another table, a bad ball, no number";
}

// (A concession does not wait: it ends the rolling shot on the server's copy first.)
TEST_F(DevServerGameFlow, TurnBoundMessagesWaitForTheBallsToRest) {
    StartGame();
    Send(breaker, Strike(UidOf(breaker), kTable, 0));
    struct Case {
        const char* what;
        MyByteArray message;
        std::int32_t relayedId;
        const char* logged;
    };
    Case cases[] = {
        {"strike", Strike(UidOf(breaker), kTable, 0), proto::mSG_GAME_STRIKE_RECEIVE, "ignored"},
        {"time up", TableOnly(proto::mSG_GAME_TIME_UP_SEND, kTable), proto::mSG_GAME_TIME_UP_RECEIVE, "ignored"},
        // His strike hid his aim: a cancel has nothing left to hide.
        {"cancel shot", TableOnly(proto::mSG_GAME_CANCEL_SHOT_SEND, kTable), proto::mSG_GAME_CANCEL_SHOT_RECEIVE,
         "nothing to hide"},
        {"game over", GameOver(kTable, SeatOf(breaker)), proto::mSG_GAMEOVER_RECEIVE, "ignored"},
    };
    for (Case& c : cases) {
        Clear();
        Send(breaker, c.message);
        EXPECT_EQ(Count(3, c.relayedId), 0u) << c.what;
        EXPECT_TRUE(Logged(c.logged)) << c.what;
    }
}

// Whoever has no seat at the table (a watcher, or a player whose client cancels as he leaves)
// has no aim shown there: his cancel is relayed to nobody and is no fault.
TEST_F(DevServerGameFlow, ACancelFromNoSeatHidesNothingAndIsNoFault) {
    StartGame();
    Clear();
    Send(3, TableOnly(proto::mSG_GAME_CANCEL_SHOT_SEND, kTable));
    for (int conn : {1, 2}) EXPECT_EQ(Count(conn, proto::mSG_GAME_CANCEL_SHOT_RECEIVE), 0u) << conn;
    EXPECT_TRUE(Logged("nothing to hide"));
    EXPECT_FALSE(Logged("ignored"));
}

TEST_F(DevServerGameFlow, TimeUpReachesEveryoneAtTheTableAndPassesTheTurn) {
    StartGame();
    Send(other, TableOnly(proto::mSG_GAME_TIME_UP_SEND, kTable));
    EXPECT_EQ(Count(3, proto::mSG_GAME_TIME_UP_RECEIVE), 0u) << "only the clock of the player to play runs out";

    Send(breaker, TableOnly(proto::mSG_GAME_TIME_UP_SEND, kTable));
    for (int conn : {1, 2, 3}) {
        auto up = ReceivedAs<proto::OneNumber>(conn, proto::mSG_GAME_TIME_UP_RECEIVE);
        ASSERT_EQ(up.size(), 1u) << conn;
        EXPECT_EQ(up[0].value, kTable);
    }
    EXPECT_EQ(server->table(kTable).turn1P, SeatOf(other) == 0);
    Clear();
    Send(breaker, Strike(UidOf(breaker), kTable, 0));
    EXPECT_EQ(Count(other, proto::mSG_GAME_STRIKE_RECEIVE), 0u) << "the turn passed";
}

// -- a message that crossed the server's time-up -------------------------------------------------
//
// The server's own clock called time on a silent shooter; his client, not yet reached by that
// time-up, sent a turn-bound message of the turn it passed. The server plays nothing of it and
// does not take it for a fault: no refusal line, no disagreement. What the time-up began goes
// on: the turn stays passed, the new shooter's strike is relayed.

namespace {

constexpr std::int64_t kClockMs = 80000;

class DevServerClockCrossing : public DevServerGameFlow {
protected:
    void SetUp() override {
        DevServer::Options o = options();
        o.shotClockMs = kClockMs;
        o.now = [this] { return now; };
        server = std::make_unique<DevServer>(o, sendFn(), logFn());
    }
    void Advance(std::int64_t ms) {
        now += ms;
        server->Tick();
    }
    // The server's clock runs out on the seat to play; his conn comes back.
    int ServerCallsTime() {
        const int shooter = server->table(kTable).turn1P ? 1 : 2;
        Advance(kClockMs);
        EXPECT_TRUE(Logged("called by the server")) << "the server's clock did not run out";
        EXPECT_EQ(server->table(kTable).turn1P, shooter == 2) << "the server's time-up did not pass the turn";
        Clear();
        return shooter;
    }
    bool LoggedFault() const { return Logged("ignored") || Logged("disagrees"); }
    std::string LogText() const {
        std::string all;
        for (const auto& l : log) all += l + "\n";
        return all;
    }
    std::int64_t now = 1000;
};

struct CrossingCase {
    const char* what;
    std::int32_t relayedId;  // what the table would have heard of it
    std::function<MyByteArray(int conn)> message;
};

} // namespace

TEST_F(DevServerClockCrossing, AMessageOfTheTurnTheServersClockPassedIsACrossingNotAFault) {
    const CrossingCase cases[] = {
        {"strike", proto::mSG_GAME_STRIKE_RECEIVE,
         [this](int conn) { return Strike(UidOf(conn), kTable, 0); }},
        {"time up", proto::mSG_GAME_TIME_UP_RECEIVE,
         [](int) { return TableOnly(proto::mSG_GAME_TIME_UP_SEND, kTable); }},
        {"cue", proto::mSG_GAME_CUE_RECEIVE,
         [](int) { return Msg(proto::mSG_GAME_CUE_SEND, proto::CueAim{kTable, 30.0, 50.0, 0.0, 0, 0}); }},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        StartGame();
        const int late = ServerCallsTime(), onTurn = 3 - late;
        const bool turn1P = server->table(kTable).turn1P;

        Send(late, c.message(late));
        for (int conn : {1, 2, 3}) EXPECT_EQ(Count(conn, c.relayedId), 0u) << "conn " << conn << " heard it";
        EXPECT_FALSE(LoggedFault()) << LogText();
        EXPECT_TRUE(Logged(std::string(c.what) + " at table 5 from seat " + std::to_string(SeatOf(late)) +
                           " crossed the server's time-up"))
            << LogText();
        EXPECT_EQ(server->table(kTable).turn1P, turn1P) << "the crossing moved the turn";
        EXPECT_TRUE(server->table(kTable).simEnd);

        // The time-up stands: the new shooter plays.
        Clear();
        Send(onTurn, Strike(UidOf(onTurn), kTable, 0));
        EXPECT_EQ(Count(late, proto::mSG_GAME_STRIKE_RECEIVE), 1u) << LogText();
    }
}

// Only the turn the server's own clock passed, and only until that turn is taken up: a strike
// after the sender's own time-up, or after the next shot, is out of turn as ever.
TEST_F(DevServerClockCrossing, AStrikeAfterTheSendersOwnTimeUpOrAfterTheNextShotIsOutOfTurn) {
    StartGame();
    Send(breaker, TableOnly(proto::mSG_GAME_TIME_UP_SEND, kTable));
    ASSERT_EQ(Count(other, proto::mSG_GAME_TIME_UP_RECEIVE), 1u);
    Clear();
    Send(breaker, Strike(UidOf(breaker), kTable, 0));
    EXPECT_EQ(Count(other, proto::mSG_GAME_STRIKE_RECEIVE), 0u);
    EXPECT_TRUE(Logged("strike ignored: not the sender's turn")) << LogText();
    EXPECT_TRUE(Logged("disagrees")) << "the sender's client knew of its own time-up";

    // The server's clock passes the turn back; the breaker plays (a foul: the turn passes to
    // the seat the clock passed it from), and his next strike is his rules' fault again.
    ASSERT_EQ(ServerCallsTime(), other);
    Shot(breaker);
    ASSERT_EQ(Count(other, proto::mSG_GAME_STRIKE_RECEIVE), 1u) << LogText();
    ASSERT_EQ(server->table(kTable).turn1P, SeatOf(other) == 0);
    Clear();
    Send(breaker, Strike(UidOf(breaker), kTable, 0));
    EXPECT_EQ(Count(other, proto::mSG_GAME_STRIKE_RECEIVE), 0u);
    EXPECT_TRUE(Logged("strike ignored: not the sender's turn")) << LogText();
    EXPECT_FALSE(Logged("crossed")) << LogText();
}

// -- the 9-ball push-out ---------------------------------------------------------------------------

TEST_F(DevServerGameFlow, PushOutRunsOverTheServerForEveryClientTheSenderIncluded) {
    StartGame(1, 1);
    Send(breaker, TableOnly(proto::mSG_GAME_PUSHSHOT_SEND, kTable));
    EXPECT_EQ(Count(3, proto::mSG_GAME_PUSHSHOT_RECEIVE), 0u) << "only after the break";
    Shot(breaker);

    // After the break, say the other player is on turn and pushes.
    Clear();
    Send(other, PlayerTurn(kTable, SeatOf(breaker) == 0));
    EXPECT_EQ(Count(3, proto::mSG_GAME_PLAYERTURN_RECEIVE), 0u) << "no push shot to answer yet";
    Send(other, TableOnly(proto::mSG_GAME_PUSHSHOT_SEND, kTable));
    for (int conn : {1, 2, 3}) EXPECT_EQ(Count(conn, proto::mSG_GAME_PUSHSHOT_RECEIVE), 1u) << conn;
    Send(breaker, Strike(UidOf(breaker), kTable, 0));
    EXPECT_EQ(Count(other, proto::mSG_GAME_STRIKE_RECEIVE), 0u) << "the pusher holds the turn";
    Shot(other);

    // The breaker, now on turn, may only hand the shot back to the pusher.
    Clear();
    Send(breaker, PlayerTurn(kTable, SeatOf(breaker) == 0));
    EXPECT_EQ(Count(3, proto::mSG_GAME_PLAYERTURN_RECEIVE), 0u);
    EXPECT_TRUE(Logged("must hand the shot to the other seat"));
    Send(breaker, PlayerTurn(kTable, SeatOf(other) == 0));
    for (int conn : {1, 2, 3}) {
        auto turn = ReceivedAs<proto::TableNumber>(conn, proto::mSG_GAME_PLAYERTURN_RECEIVE);
        ASSERT_EQ(turn.size(), 1u) << conn;
        EXPECT_EQ(turn[0].table, kTable);
        EXPECT_EQ(turn[0].value, SeatOf(other) == 0 ? 1 : 0);
    }
    Clear();
    Send(other, Strike(UidOf(other), kTable, 0));
    EXPECT_EQ(Count(breaker, proto::mSG_GAME_STRIKE_RECEIVE), 1u) << "the pusher plays again";
    Send(other, Balls(kTable, ++simEndIdx, SeatOf(other) == 0));

    Clear();
    Send(other, TableOnly(proto::mSG_GAME_PUSHSHOT_SEND, kTable));
    Send(breaker, TableOnly(proto::mSG_GAME_PUSHSHOT_SEND, kTable));
    EXPECT_EQ(Count(3, proto::mSG_GAME_PUSHSHOT_RECEIVE), 0u) << "one push-out a rack, after the break only";
}

TEST_F(DevServerGameFlow, PushShotIsA9BallMove) {
    StartGame(1, 0);
    Shot(breaker);
    Clear();
    Send(other, TableOnly(proto::mSG_GAME_PUSHSHOT_SEND, kTable));
    EXPECT_EQ(Count(3, proto::mSG_GAME_PUSHSHOT_RECEIVE), 0u);
    EXPECT_TRUE(Logged("not a 9-ball game"));
}

// -- racks and matches -----------------------------------------------------------------------------

TEST_F(DevServerGameFlow, RacksAreCountedToTheRaceAndTheMatchEndsThere) {
    StartGame(2, 1);
    const int firstRack = server->table(kTable).rackIdx;
    const std::optional<bool> runout = PlayWinningBreak(kTable, SeatOf(breaker));
    ASSERT_TRUE(runout);
    Clear();
    Send(breaker, GameOver(kTable, SeatOf(breaker), 1, 1));
    auto over = Received(4, proto::mSG_GAMEOVER_RECEIVE);
    ASSERT_EQ(over.size(), 1u) << "the whole room hears of a rack";
    proto::GameOver g = proto::GameOver::Read(over[0]);
    ASSERT_TRUE(g.p1.has_value());
    EXPECT_EQ(g.table, kTable);
    EXPECT_EQ(g.winSeat, SeatOf(breaker));
    EXPECT_EQ(g.conceded, 0) << "only the loser concedes";
    EXPECT_EQ(g.runout, *runout ? 1 : 0) << "the server's verdict, whatever the claim";
    EXPECT_EQ(g.racksP1 + g.racksP2, 1);
    EXPECT_EQ(SeatOf(breaker) == 0 ? g.racksP1 : g.racksP2, 1);
    EXPECT_EQ(g.raceTo, 2);
    EXPECT_EQ(g.turn1P, SeatOf(breaker) == 0 ? 1 : 0) << "the winner breaks the next rack";
    EXPECT_EQ(g.rackIdx, server->table(kTable).rackIdx);
    EXPECT_NE(g.rackIdx, firstRack);
    EXPECT_EQ(g.p1->uid, "1001");
    EXPECT_EQ(g.p1->name, "Alice");
    const bool aliceWon = breaker == 1;
    EXPECT_EQ(g.p1->wins, aliceWon ? 1 : 0);
    EXPECT_EQ(g.p1->losses, aliceWon ? 0 : 1);
    EXPECT_EQ(g.p1->rating, aliceWon ? 1210 : 1190);
    EXPECT_EQ(g.p1->runouts, aliceWon && *runout ? 1 : 0);
    EXPECT_TRUE(server->table(kTable).inPlay) << "the next rack starts without a Start press";

    // The same win reported again (a client judging one shot twice) counts nothing.
    Clear();
    Send(breaker, GameOver(kTable, SeatOf(breaker)));
    EXPECT_EQ(Count(4, proto::mSG_GAMEOVER_RECEIVE), 0u);

    // The winner breaks; the other player wins the second rack; the third ends the match.
    Send(other, Strike(UidOf(other), kTable, 0));
    EXPECT_EQ(Count(breaker, proto::mSG_GAME_STRIKE_RECEIVE), 0u);
    WinRack(kTable, SeatOf(other));
    ASSERT_TRUE(PlayWinningBreak(kTable, SeatOf(other)));
    Clear();
    Send(other, GameOver(kTable, SeatOf(other)));
    over = Received(3, proto::mSG_GAMEOVER_RECEIVE);
    ASSERT_EQ(over.size(), 1u);
    g = proto::GameOver::Read(over[0]);
    EXPECT_EQ(g.racksP1, SeatOf(other) == 0 ? 2 : 1);
    EXPECT_EQ(g.racksP2, SeatOf(other) == 0 ? 1 : 2);
    const DevServer::Table& tb = server->table(kTable);
    EXPECT_FALSE(tb.inPlay);
    EXPECT_FALSE(tb.started[0] || tb.started[1]) << "both must press Start again";
    EXPECT_EQ(tb.racksP1 + tb.racksP2, 0);
    Clear();
    Send(other, Strike(UidOf(other), kTable, 0));
    EXPECT_EQ(Count(breaker, proto::mSG_GAME_STRIKE_RECEIVE), 0u) << "no game after the match";
}

TEST_F(DevServerGameFlow, AConcessionGivesTheRackToTheOtherSeat) {
    StartGame();
    struct Case {
        const char* what;
        int conn;
        std::int32_t seat;
    };
    for (const Case& c : {Case{"a watcher", 3, 0}, Case{"another seat than the sender's", breaker, SeatOf(other)}}) {
        Clear();
        Send(c.conn, Concede(kTable, c.seat));
        EXPECT_EQ(Count(4, proto::mSG_GAMEOVER_RECEIVE), 0u) << c.what;
        EXPECT_TRUE(Logged("concede ignored")) << c.what;
    }
    Clear();
    Send(other, Concede(kTable, SeatOf(other)));
    auto over = Received(4, proto::mSG_GAMEOVER_RECEIVE);
    ASSERT_EQ(over.size(), 1u);
    const proto::GameOver g = proto::GameOver::Read(over[0]);
    EXPECT_EQ(g.winSeat, SeatOf(breaker));
    EXPECT_EQ(g.conceded, 1);
    EXPECT_FALSE(server->table(kTable).inPlay) << "race to 1";
}

// -- the host's settings ---------------------------------------------------------------------------

TEST_F(DevServerGameFlow, OnlyTheHostSetsTheTableUpAndOnlyBeforeTheGame) {
    SeatEveryone();
    Clear();
    Send(2, Setup(kTable, true, 3, 1));
    EXPECT_EQ(Count(4, proto::mSG_TABLE_DETAILS_RECEIVE), 0u);
    EXPECT_TRUE(Logged("not the table's host"));
    for (auto [raceTo, gameType] : {std::pair{0, 0}, std::pair{100, 0}, std::pair{3, 4}, std::pair{3, -1}}) {
        Clear();
        Send(1, Setup(kTable, true, raceTo, gameType));
        EXPECT_EQ(Count(4, proto::mSG_TABLE_DETAILS_RECEIVE), 0u) << raceTo << " " << gameType;
    }

    // A press under the old settings does not hold under new ones.
    PressStart(2, kTable, 1);
    Clear();
    Send(1, Setup(kTable, true, 3, 1));
    auto details = ReceivedAs<proto::TableDetails>(4, proto::mSG_TABLE_DETAILS_RECEIVE);
    ASSERT_EQ(details.size(), 1u) << "the whole room sees a table's set-up";
    const proto::TableDetails& d = details[0];
    EXPECT_EQ(d.table, kTable);
    EXPECT_EQ(d.practice, 0);
    EXPECT_EQ(d.callShots, 1);
    EXPECT_EQ(d.raceTo, 3);
    EXPECT_EQ(d.gameType, 1);  // 9-ball
    EXPECT_EQ(d.start1, 0);    // seat 0 has not pressed
    EXPECT_EQ(d.start2, 0) << "seat 1's press fell with the change";
    EXPECT_EQ(d.setupChanged, 1) << "set-up changed";

    Clear();
    Send(1, Setup(kTable, true, 3, 1));
    details = ReceivedAs<proto::TableDetails>(4, proto::mSG_TABLE_DETAILS_RECEIVE);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].setupChanged, 0) << "the same settings again change nothing";

    PressStart(1, kTable, 0);
    PressStart(2, kTable, 1);
    ASSERT_TRUE(server->table(kTable).inPlay);
    Clear();
    Send(1, Setup(kTable, false, 1, 0));
    EXPECT_EQ(Count(4, proto::mSG_TABLE_DETAILS_RECEIVE), 0u);
    EXPECT_TRUE(Logged("a game is on"));
    EXPECT_EQ(server->table(kTable).gameType, 1);
}

// -- seats that free themselves --------------------------------------------------------------------

TEST_F(DevServerGameFlow, APlayerWhoLeavesStandsFirstAndTakesTheStartPressesWithHim) {
    SeatEveryone();
    PressStart(1, kTable, 0);
    PressStart(2, kTable, 1);
    ASSERT_TRUE(server->table(kTable).inPlay);
    Clear();
    Send(2, Msg(proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{"1002", kTable}));

    // The room hears the rack given to the player who stays (and the match's end), then the
    // stand, then the exit, then the table as it now is.
    std::vector<std::int32_t> order;
    for (MyByteArray m : inbox[4]) {
        m.setPosition(0);
        order.push_back(proto::Header::Read(m).id);
    }
    EXPECT_EQ(order, (std::vector<std::int32_t>{proto::mSG_GAMEOVER_RECEIVE, proto::mSG_TABLE_DETAILS_RECEIVE,
                                                proto::mSG_TABLE_STAND_RECEIVE, proto::mSG_TABLE_EXIT_RECEIVE,
                                                proto::mSG_TABLE_DETAILS_RECEIVE}));
    auto stand = ReceivedAs<proto::TableSeat>(4, proto::mSG_TABLE_STAND_RECEIVE);
    ASSERT_EQ(stand.size(), 1u);
    EXPECT_EQ(stand[0].uid, "1002");
    EXPECT_EQ(stand[0].table, kTable);
    EXPECT_EQ(stand[0].seat, 1);
    const DevServer::Table& tb = server->table(kTable);
    EXPECT_FALSE(tb.inPlay);
    EXPECT_FALSE(tb.started[0]) << "clients reset the match on a stand, Alice's press included";

    // Dave takes the seat and presses: the game waits for Alice's new press, as every client does.
    Join(4, "1004", kTable, 1);
    PressStart(4, kTable, 1);
    EXPECT_FALSE(server->table(kTable).inPlay);
    PressStart(1, kTable, 0);
    EXPECT_TRUE(server->table(kTable).inPlay);
}

// The cue ball after ball in hand: from the player who holds it, to the others only, and
// only a finite place on the table.
TEST_F(DevServerGameFlow, ACueBallPlaceGoesToTheOthersOnlyAndOnlyWhereTheRulesAllow) {
    StartGame();
    Send(other, Strike(UidOf(other), kTable, 0));
    Shot(breaker);
    ASSERT_EQ(server->table(kTable).ballInHand, SeatOf(other));
    // The rack still stands where it was racked (the break went wide of it).
    const auto rack = ReceivedAs<proto::RestState>(other, proto::mSG_GAME_BALLS_RECEIVE);
    ASSERT_EQ(rack.size(), 1u);
    const proto::RestState::BallRecord* one = nullptr;
    for (const auto& b : rack[0].balls)
        if (b.index == 1) one = &b;
    ASSERT_NE(one, nullptr);
    struct Bad {
        double x, y;
        const char* logged;
    };
    const Bad bad[] = {{-1, 600, "outside the cue ball's region"},
                       {2400, 0, "outside the cue ball's region"},
                       {0, 0, "outside the cue ball's region"},
                       {2470, 600, "outside the cue ball's region"},
                       {600, 1290, "outside the cue ball's region"},
                       {600, 1285.5, "outside the cue ball's region"},  // overlapping the bottom cushion
                       {one->x + 30, one->y, "on ball 1"},
                       {std::nan(""), 600, "not finite"},
                       {600, std::numeric_limits<double>::infinity(), "not finite"}};
    for (const Bad& b : bad) {
        Clear();
        Send(other, Msg(proto::mSG_GAME_CUEBALL_SEND, proto::CueBallPlace{kTable, "all", b.x, b.y}));
        EXPECT_EQ(Count(breaker, proto::mSG_GAME_CUEBALL_RECEIVE), 0u) << b.x << "," << b.y;
        EXPECT_TRUE(Logged(b.logged)) << b.x << "," << b.y;
    }
    EXPECT_EQ(server->table(kTable).ballInHand, SeatOf(other)) << "a refused place changes nothing";
    Clear();
    Send(other, Msg(proto::mSG_GAME_CUEBALL_SEND, proto::CueBallPlace{kTable, "all", 2462.0, 152.0}));
    const auto places = ReceivedAs<proto::CueBallPlace>(breaker, proto::mSG_GAME_CUEBALL_RECEIVE);
    ASSERT_EQ(places.size(), 1u) << "the region's corner is still in it";
    EXPECT_EQ(places[0].x, 2462.0);
    EXPECT_EQ(Count(other, proto::mSG_GAME_CUEBALL_RECEIVE), 0u) << "the placer is not told its own place";
    EXPECT_TRUE(Logged("cue ball at table"));
}
