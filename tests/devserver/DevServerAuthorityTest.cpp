// The development server as the authority over a table, through its real sockets on loopback
// with scripted peers: who may place the cue ball, strikes no client can replay, a striker who
// freezes before reporting his shot's rest, the money a bet moves, and the server's own
// verdict of every shot holding the players to the turn and to the racks they really won.
//
// The server (PosixServer, the one baize-devserver runs) turns on a thread of its own; the
// peers are LoopbackClients. Every wait is for a message or a log line.
#include "DevServerOptions.h"
#include "DevServerReplay.h"
#include "LoopbackClient.h"
#include "PosixServer.h"
#include "ServerTable.h"
#include "sim/CueBallPlace.h"
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"
#include "rules/Judgement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kAddend = 4321;
constexpr std::int32_t kCode = 77;
constexpr std::int32_t kTable = 0;
// Where a rack leaves the cue ball; a break from there towards the rack.
constexpr float kCueX = 1961, kCueY = 617;

// The server on a free loopback port, its log kept for the test.
class ServerOnLoopback {
public:
    explicit ServerOnLoopback(DevServer::Options options)
        : server_(std::move(options), [this](const std::string& line) {
              const std::lock_guard lock(mutex_);
              log_.push_back(line);
          }) {
        std::string error;
        listening_ = server_.Listen(0, 0, error);
        if (listening_) thread_ = std::thread([this] {
            while (!stop_) server_.RunOnce(10);
        });
    }
    ~ServerOnLoopback() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    bool listening() const { return listening_; }
    int port() const { return server_.gamePort(); }
    std::string Log() const {
        const std::lock_guard lock(mutex_);
        std::string all;
        for (const auto& l : log_) all += l + "\n";
        return all;
    }
    bool Logged(const std::string& part) const { return Log().find(part) != std::string::npos; }
    // Waits until the log holds `part`.
    bool WaitForLog(const std::string& part, int seconds = 60) const {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            if (Logged(part)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    PosixServer server_;
    bool listening_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
};

// The table as an honest client keeps it: racked as the server racked it, each strike run to
// rest on it, reported as a seated client reports it and judged as every client judges it.
class HonestTable {
public:
    HonestTable(std::int32_t gameType, const proto::PressedStart& start)
        : rules(rules::NewRack(gameType, start.turn1P == 1)) {
        table_.Rack(gameType, start.rackIdx, start.turn1P == 1, 0);
    }
    // The striker's report of `s` (struck exactly as aimed); the rules move on past it.
    proto::RestState Play(RelayedStrike s) {
        s.errorFactor = 0;
        EXPECT_EQ(table_.Simulate(s), ServerTable::Run::Rested);
        proto::RestState r = table_.Report();
        r.rules = 1;
        r.target = "all";
        r.turn1P = rules.turn1P ? 1 : 0;
        r.rulesValue = rules.ReportedValue();
        // Every client applies the report as the wire carries it, its places narrowed.
        MyByteArray wire;
        r.Write(wire);
        wire.setPosition(0);
        EXPECT_EQ(table_.Apply(proto::RestState::Read(wire)), "");
        verdict = table_.Judge(rules, rules::ShotFacts{false, false, s.calledPocket});
        return r;
    }
    std::int32_t simEndIdx() const { return table_.simEndIdx(); }
    const Console& console() const { return table_.console(); }

    rules::RackState rules;
    rules::Verdict verdict;

private:
    ServerTable table_{kTable};
};

// A peer seated at table 0.
struct Seat {
    std::unique_ptr<LoopbackClient> client;
    std::string uid;
    int seat = -1;
    template <class Body>
    void Send(std::int32_t id, const Body& body) {
        client->Send(client->Msg(id, body));
    }
};

class DevServerAuthority : public ::testing::Test {
protected:
    static DevServer::Options Options() {
        DevServer::Options o;
        o.frameAddend = kAddend;
        o.messageCode = kCode;
        // Every shot goes where it was aimed, so the test's own copy reaches the server's rest.
        o.exactShots = true;
        o.startingLevel = 5;
        return o;
    }
    void Serve(const DevServer::Options& o = Options()) {
        server = std::make_unique<ServerOnLoopback>(o);
        ASSERT_TRUE(server->listening());
    }
    Seat Login(const std::string& name, const std::string& uid) {
        Seat s{std::make_unique<LoopbackClient>(server->port(), kAddend, kCode), uid, -1};
        EXPECT_GE(s.client->Login(name, uid).value_or(-1), 0);
        return s;
    }
    void Join(Seat& s, int seat) {
        s.Send(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{s.uid, kTable, seat});
        s.seat = seat;
        ASSERT_TRUE(s.client->WaitFor(proto::mSG_TABLE_DETAILS_RECEIVE));
    }
    // Alice in seat 0, Bob in seat 1; the host (Alice) sets the game type first.
    void SeatBoth(std::int32_t gameType = 0) {
        alice = Login("Alice", "1001");
        bob = Login("Bob", "1002");
        Join(alice, 0);
        Join(bob, 1);
        if (gameType != 0) alice.Send(proto::mSG_TABLE_DETAILS_SEND, proto::TableSetup{kTable, false, 1, gameType});
    }
    // Both press Start; breaker and other point at the seats.
    void Start() {
        alice.Send(proto::mSG_PRESSED_START_SEND, proto::SeatNumber{kTable, 0, 1});
        bob.Send(proto::mSG_PRESSED_START_SEND, proto::SeatNumber{kTable, 1, 1});
        auto started = alice.client->WaitFor(proto::mSG_PRESSED_START_RECEIVE, 60, [](MyByteArray m) {
            return proto::PressedStart::Read(m).seat == 1;
        });
        ASSERT_TRUE(started);
        start = proto::PressedStart::Read(*started);
        breaker = start.turn1P == 1 ? &alice : &bob;
        other = start.turn1P == 1 ? &bob : &alice;
        ASSERT_TRUE(bob.client->WaitFor(proto::mSG_PRESSED_START_RECEIVE, 60,
                                        [](MyByteArray m) { return proto::PressedStart::Read(m).seat == 1; }));
    }

public:
    // The break of the rack: the cue ball from its spot into the rack.
    static RelayedStrike Break() {
        RelayedStrike s;
        s.tableIdx = kTable;
        s.P[0] = 1200;
        s.P[1] = 600;
        s.Q[0] = kCueX;
        s.Q[1] = kCueY;
        s.power = 50;
        s.calledPocket = -1;
        return s;
    }

protected:
    void Strike(Seat& s, const RelayedStrike& strike) {
        s.Send(proto::mSG_GAME_STRIKE_SEND, proto::GameStrikeSend{s.uid, strike});
    }
    // The rest state a client reaches from this rack and the break, reported as a seated
    // client reports it (the striker's seat in the turn flag).
    proto::RestState RestOfBreak(std::int32_t gameType = 0) const {
        ServerTable table(kTable);
        table.Rack(gameType, start.rackIdx, start.turn1P == 1, 0);
        RelayedStrike s = Break();
        s.errorFactor = 0;
        EXPECT_EQ(table.Simulate(s), ServerTable::Run::Rested);
        proto::RestState r = table.Report();
        r.rules = 1;
        r.target = "all";
        r.turn1P = start.turn1P;
        r.rulesValue = -1;
        return r;
    }
    // Sends `s`'s message and makes sure the server handled it and relayed whatever it would
    // to `to` before this returns: the sender's echo comes after its message, the receiver's
    // after any relay.
    static void Settle(Seat& from, Seat& to) {
        ASSERT_TRUE(from.client->RoundTrip("sent by " + from.uid));
        ASSERT_TRUE(to.client->RoundTrip("seen by " + to.uid));
    }
    static std::size_t Placements(Seat& s) { return s.client->Count(proto::mSG_GAME_CUEBALL_RECEIVE); }
    void Place(Seat& s, double x, double y) { s.Send(proto::mSG_GAME_CUEBALL_SEND, proto::CueBallPlace{kTable, "all", x, y}); }

    std::unique_ptr<ServerOnLoopback> server;
    Seat alice, bob;
    Seat *breaker = nullptr, *other = nullptr;
    proto::PressedStart start;
};

// -- ball in hand --------------------------------------------------------------------------------

TEST_F(DevServerAuthority, ACueBallPlacementIsRelayedOnlyFromTheSeatHoldingBallInHand) {
    Serve();
    SeatBoth();
    Start();

    // The break: only the breaker places the cue ball.
    Place(*other, 1900, 500);
    Settle(*other, *breaker);
    EXPECT_EQ(Placements(*breaker), 0u) << server->Log();
    Place(*breaker, kCueX, kCueY);
    ASSERT_TRUE(other->client->WaitFor(proto::mSG_GAME_CUEBALL_RECEIVE));

    Strike(*breaker, Break());
    ASSERT_TRUE(other->client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE));
    HonestTable own(0, start);
    breaker->Send(proto::mSG_GAME_BALLS_SEND, own.Play(Break()));
    ASSERT_TRUE(other->client->WaitFor(proto::mSG_GAME_BALLS_RECEIVE));

    // The rules name the player to shoot, and whether the break's foul gave him ball in hand.
    Seat& next = own.rules.turn1P ? alice : bob;
    Seat& waiting = own.rules.turn1P ? bob : alice;
    Place(waiting, 1000, 400);
    Settle(waiting, next);
    EXPECT_EQ(Placements(next), 0u) << "not his shot";
    Place(next, 1000, 400);
    Settle(next, waiting);
    EXPECT_EQ(Placements(waiting), own.rules.inHand ? 1u : 0u) << server->Log();
    EXPECT_TRUE(server->Logged("does not hold ball in hand")) << server->Log();

    // His clock runs out: the turn, and ball in hand, pass to the other seat, who holds it
    // until he strikes.
    next.Send(proto::mSG_GAME_TIME_UP_SEND, proto::OneNumber{kTable});
    ASSERT_TRUE(next.client->WaitFor(proto::mSG_GAME_TIME_UP_RECEIVE));
    const std::size_t placedBefore = Placements(waiting);
    Place(next, 1020, 420);
    Settle(next, waiting);
    EXPECT_EQ(Placements(waiting), placedBefore) << "his time ran out";
    Place(waiting, 1030, 430);
    ASSERT_TRUE(next.client->WaitFor(proto::mSG_GAME_CUEBALL_RECEIVE));
    Place(waiting, 1040, 440);
    EXPECT_TRUE(next.client->WaitFor(proto::mSG_GAME_CUEBALL_RECEIVE));
}

// -- strikes the copy refuses ---------------------------------------------------------------------

TEST_F(DevServerAuthority, AStrikeNoClientCanReplayIsNotRelayedAndTheStrikerStrikesAgain) {
    Serve();
    SeatBoth(1);  // 9-ball: balls 10 to 15 are not in the rack
    Start();
    struct Case {
        const char* what;
        void (*forge)(RelayedStrike&);
    };
    const Case cases[] = {
        {"power above 100", [](RelayedStrike& s) { s.power = 150; }},
        {"power below 0", [](RelayedStrike& s) { s.power = -1; }},
        {"tip beyond 1", [](RelayedStrike& s) { s.R[0] = 2; }},
        {"aim point beyond 1e5", [](RelayedStrike& s) { s.P[0] = 2e5f; }},
        {"cue ball beyond 1e5", [](RelayedStrike& s) { s.Q[1] = -3e5f; }},
        {"a stale simulation index", [](RelayedStrike& s) { s.simEndIdx = 5; }},
        {"a ball outside the rack", [](RelayedStrike& s) { s.ballIdx = 12; }},
    };
    for (const Case& c : cases) {
        RelayedStrike s = Break();
        c.forge(s);
        Strike(*breaker, s);
        Settle(*breaker, *other);
        EXPECT_EQ(other->client->Count(proto::mSG_GAME_STRIKE_RECEIVE), 0u) << c.what;
        EXPECT_EQ(breaker->client->Count(proto::mSG_GAME_STRIKE_RECEIVE), 0u) << c.what;
    }
    // Only the ones the server's own checks pass reach the copy; those the copy refuses say so.
    EXPECT_TRUE(server->Logged("refused: the server's copy refuses it")) << server->Log();

    // The table is not wedged: the breaker is still on turn and his true break is played.
    Strike(*other, Break());
    Settle(*other, *breaker);
    EXPECT_EQ(breaker->client->Count(proto::mSG_GAME_STRIKE_RECEIVE), 0u) << "still the breaker's turn";
    Strike(*breaker, Break());
    EXPECT_TRUE(other->client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE)) << server->Log();
}

// -- a frozen striker -----------------------------------------------------------------------------

class DevServerFrozenStriker : public DevServerAuthority {
protected:
    // A server waiting `graceMs` for a striker's report; the break is struck and has reached
    // both seats.
    void BreakStruck(std::int64_t graceMs) {
        DevServer::Options o = Options();
        o.restGraceMs = graceMs;
        Serve(o);
        SeatBoth();
        Start();
        Strike(*breaker, Break());
        for (Seat* s : {breaker, other}) ASSERT_TRUE(s->client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE));
    }
};

TEST_F(DevServerFrozenStriker, HisShotEndsOnTheOtherSeatsAgreedReportAfterTheGrace) {
    BreakStruck(200);

    // The other seat reports first a rest state the server's copy did not reach, then the
    // true one; the striker's client has frozen and reports nothing.
    const proto::RestState rest = RestOfBreak();
    proto::RestState wrong = rest;
    wrong.balls.at(0).x += 3;
    other->Send(proto::mSG_GAME_BALLS_SEND, wrong);
    other->Send(proto::mSG_GAME_BALLS_SEND, rest);

    for (Seat* s : {breaker, other}) {
        auto relayed = s->client->WaitFor(proto::mSG_GAME_BALLS_RECEIVE);
        ASSERT_TRUE(relayed) << server->Log();
        EXPECT_EQ(RestFingerprint(proto::RestState::Read(*relayed)), RestFingerprint(rest)) << "the agreed one";
    }
    EXPECT_TRUE(server->Logged("taken from the other seat")) << server->Log();

    // The striker wakes: his late report of the same shot is not relayed a second time.
    breaker->Send(proto::mSG_GAME_BALLS_SEND, rest);
    Settle(*breaker, *other);
    EXPECT_EQ(other->client->Count(proto::mSG_GAME_BALLS_RECEIVE), 0u);
}

TEST_F(DevServerFrozenStriker, TheStrikersOwnReportWithinTheGraceIsTheOneRelayed) {
    BreakStruck(60000);
    const proto::RestState rest = RestOfBreak();
    other->Send(proto::mSG_GAME_BALLS_SEND, rest);
    Settle(*other, *breaker);
    EXPECT_EQ(breaker->client->Count(proto::mSG_GAME_BALLS_RECEIVE), 0u) << "the striker still has time";
    breaker->Send(proto::mSG_GAME_BALLS_SEND, rest);
    ASSERT_TRUE(other->client->WaitFor(proto::mSG_GAME_BALLS_RECEIVE));
    EXPECT_FALSE(server->Logged("taken from the other seat"));
}

// The grace on the command line: whole seconds, a few by default, 0 to wait for the striker alone.
TEST(DevServerRestGraceOption, TakesWholeSeconds) {
    EXPECT_EQ(DevServerOptions::parse({}).restGraceSeconds, 5);
    const DevServerOptions set = DevServerOptions::parse({"--rest-grace", "0"});
    EXPECT_TRUE(set.error.empty()) << set.error;
    EXPECT_EQ(set.restGraceSeconds, 0);
    for (const char* bad : {"-1", "2.5", "3601"})
        EXPECT_FALSE(DevServerOptions::parse({"--rest-grace", bad}).error.empty()) << bad;
}

// -- money ----------------------------------------------------------------------------------------

class DevServerAuthorityBets : public DevServerAuthority {
protected:
    // Alice offers `amount` from seat 0 and Bob accepts it.
    void AgreeBet(std::int32_t amount) {
        alice.Send(proto::mSG_GAME_PROPOSEBET_SEND, proto::SeatNumber{kTable, 0, amount});
        ASSERT_TRUE(bob.client->WaitFor(proto::mSG_GAME_PROPOSEBET_RECEIVE));
        bob.Send(proto::mSG_GAME_BET_SEND, proto::SeatNumber{kTable, 1, amount});
        ASSERT_TRUE(alice.client->WaitFor(proto::mSG_GAME_PROPOSEBET_RECEIVE, 60, [&](MyByteArray m) {
            const proto::ProposeBet r = proto::ProposeBet::Read(m);
            return r.kind == 1 && r.amount == amount;
        })) << server->Log();
    }
    // Bob concedes the match (race to 1); the game over's player blocks.
    proto::GameOver BobConcedes() {
        bob.Send(proto::mSG_PRESSED_CONCEDE_SEND, proto::TableNumber{kTable, 1});
        auto over = alice.client->WaitFor(proto::mSG_GAMEOVER_RECEIVE);
        EXPECT_TRUE(over) << server->Log();
        return over ? proto::GameOver::Read(*over) : proto::GameOver{};
    }
};

TEST_F(DevServerAuthorityBets, ALoserWhoSpendsDuringTheMatchStillPaysTheWholeBet) {
    Serve();
    SeatBoth();
    AgreeBet(40000);
    Start();
    // Bob spends what he can while the match runs: the stake is not his to spend.
    bob.Send(proto::mSG_GAME_CHANGE_CUE_SEND, proto::ChangeItemSend{14, 50000});
    bob.Send(proto::mSG_GAME_CHANGE_CUE_SEND, proto::ChangeItemSend{13, 25000});
    ASSERT_TRUE(bob.client->RoundTrip("spent"));
    const proto::GameOver over = BobConcedes();
    ASSERT_TRUE(over.p1 && over.p2);
    EXPECT_EQ(over.p1->vcash, 100000 + 40000) << server->Log();
    EXPECT_EQ(over.p2->vcash, 100000 - 40000 - 50000) << "the second cue was beyond what he had left";
}

TEST_F(DevServerAuthorityBets, AWinNearTheTopOfTheRangeKeepsTheMostCashThereIs) {
    DevServer::Options o = Options();
    o.startingCash = INT_MAX - 1000;
    Serve(o);
    SeatBoth();
    AgreeBet(40000);
    Start();
    const proto::GameOver over = BobConcedes();
    ASSERT_TRUE(over.p1 && over.p2);
    EXPECT_EQ(over.p1->vcash, INT_MAX) << server->Log();
    EXPECT_EQ(over.p2->vcash, INT_MAX - 1000 - 40000);
}

TEST_F(DevServerAuthorityBets, AnOfferEndsWhenThePlayerItWasMadeToLeavesTheSeat) {
    Serve();
    SeatBoth();
    Seat carol = Login("Carol", "1003");
    Join(carol, -1);
    alice.Send(proto::mSG_GAME_PROPOSEBET_SEND, proto::SeatNumber{kTable, 0, 40000});
    ASSERT_TRUE(bob.client->WaitFor(proto::mSG_GAME_PROPOSEBET_RECEIVE));
    bob.Send(proto::mSG_TABLE_STAND_SEND, proto::TableSeat{bob.uid, kTable, 1});
    ASSERT_TRUE(carol.client->WaitFor(proto::mSG_TABLE_STAND_RECEIVE));
    carol.Send(proto::mSG_TABLE_SIT_SEND, proto::TableSeat{carol.uid, kTable, 1});
    ASSERT_TRUE(carol.client->WaitFor(proto::mSG_TABLE_SIT_RECEIVE));
    // Carol never saw the offer; an answer to it is not an acceptance.
    carol.Send(proto::mSG_GAME_BET_SEND, proto::SeatNumber{kTable, 1, 40000});
    Settle(carol, alice);
    const auto accepted = [](MyByteArray m) {
        const proto::ProposeBet r = proto::ProposeBet::Read(m);
        return r.kind == 1 && r.amount == 40000;
    };
    EXPECT_EQ(alice.client->Count(proto::mSG_GAME_PROPOSEBET_RECEIVE, accepted), 0u) << server->Log();
    EXPECT_TRUE(server->Logged("bet offer ends")) << server->Log();
}

// -- the server's verdict -------------------------------------------------------------------------

class DevServerVerdict : public DevServerAuthorityBets {
protected:
    static constexpr std::int32_t kBet = 30000;
    // A bet of kBet agreed and the game of `gameType` started; `own` follows the table.
    void BetAndStart(std::int32_t gameType) {
        Serve();
        SeatBoth(gameType);
        AgreeBet(kBet);
        Start();
    }
    // The break struck and its rest reported by the breaker, both seats having seen it relayed.
    void PlayBreak(HonestTable& own, const RelayedStrike& s = Break()) {
        Strike(*breaker, s);
        for (Seat* seat : {breaker, other}) ASSERT_TRUE(seat->client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE));
        breaker->Send(proto::mSG_GAME_BALLS_SEND, own.Play(s));
        for (Seat* seat : {breaker, other}) ASSERT_TRUE(seat->client->WaitFor(proto::mSG_GAME_BALLS_RECEIVE));
    }
    // A gentle shot from where the cue ball lies on `own`, at the 1 (or wherever it lies).
    static RelayedStrike NextShot(const HonestTable& own) {
        RelayedStrike s;
        s.tableIdx = kTable;
        s.simEndIdx = own.simEndIdx();
        const Ball* cue = own.console().ball(0);
        const Ball* one = own.console().ball(1);
        s.Q[0] = static_cast<float>(cue->m_P.x);
        s.Q[1] = static_cast<float>(cue->m_P.y);
        s.P[0] = static_cast<float>(one->m_P.x);
        s.P[1] = static_cast<float>(one->m_P.y);
        s.power = 30;
        s.calledPocket = -1;
        return s;
    }
    // The game over of the rack the breaker won on `own`'s verdict reaches the other seat,
    // the bet paid to him.
    void ExpectTheBreakerPaid(const HonestTable& own) {
        auto over = other->client->WaitFor(proto::mSG_GAMEOVER_RECEIVE);
        ASSERT_TRUE(over) << server->Log();
        const proto::GameOver g = proto::GameOver::Read(*over);
        ASSERT_TRUE(g.p1 && g.p2);
        EXPECT_EQ(g.winSeat, breaker->seat);
        EXPECT_EQ(g.runout, own.verdict.runout ? 1 : 0);
        const auto& winner = breaker->seat == 0 ? g.p1 : g.p2;
        const auto& loser = breaker->seat == 0 ? g.p2 : g.p1;
        EXPECT_EQ(winner->vcash, 100000 + kBet);
        EXPECT_EQ(loser->vcash, 100000 - kBet);
    }
    static std::function<bool(MyByteArray)> StrikeOf(std::int32_t simEndIdx) {
        return [simEndIdx](MyByteArray m) { return RelayedStrike::Read(m).simEndIdx == simEndIdx; };
    }
};

// The first attack, before the server judged shots: after any shot at rest, either seat
// reported "I won" and was paid the rack and the bet.
TEST_F(DevServerVerdict, AForgedGameOverAfterAnOrdinaryShotIsRefusedAndTheGameGoesOn) {
    BetAndStart(0);
    HonestTable own(0, start);
    PlayBreak(own);
    ASSERT_FALSE(own.verdict.winnerSeat) << "an 8-ball break wins no rack";

    for (Seat* s : {&alice, &bob}) s->Send(proto::mSG_GAMEOVER_SEND, proto::GameOverSend{kTable, s->seat, 0, 1});
    Settle(alice, bob);
    Settle(bob, alice);
    for (Seat* s : {&alice, &bob}) EXPECT_EQ(s->client->Count(proto::mSG_GAMEOVER_RECEIVE), 0u) << s->uid;
    const std::string toPlay = "seat " + std::to_string(own.rules.turn1P ? 0 : 1) + " to play";
    EXPECT_TRUE(server->Logged("game over refused: the server's verdict of rest state 1 is no rack won, " + toPlay))
        << server->Log();
    for (int seat : {0, 1})
        EXPECT_TRUE(server->Logged("seat " + std::to_string(seat) + " disagrees with the server's rules: it claims the rack"))
            << server->Log();

    // The honest game goes on: the seat the rules name plays the next shot.
    Seat& next = own.rules.turn1P ? alice : bob;
    Seat& waiting = own.rules.turn1P ? bob : alice;
    const RelayedStrike shot = NextShot(own);
    Strike(next, shot);
    ASSERT_TRUE(waiting.client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE, 60, StrikeOf(shot.simEndIdx))) << server->Log();
    ASSERT_TRUE(next.client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE, 60, StrikeOf(shot.simEndIdx)));
    next.Send(proto::mSG_GAME_BALLS_SEND, own.Play(shot));
    ASSERT_TRUE(waiting.client->WaitFor(proto::mSG_GAME_BALLS_RECEIVE));

    // No cash moved for the claims: the match (a race to 1) was still on, and its one payment
    // is the bet, once, when Bob concedes it.
    const proto::GameOver over = BobConcedes();
    ASSERT_TRUE(over.p1 && over.p2);
    EXPECT_EQ(over.winSeat, 0);
    EXPECT_EQ(over.p1->vcash, 100000 + kBet) << server->Log();
    EXPECT_EQ(over.p2->vcash, 100000 - kBet);
    // The two claims were the only disagreements: the honest shots agree with the server.
    const std::string log = server->Log();
    std::size_t disagreements = 0;
    for (std::size_t at = 0; (at = log.find("disagrees", at)) != std::string::npos; ++at) ++disagreements;
    EXPECT_EQ(disagreements, 2u) << log;
}

// The second attack, before the server judged shots: after a rest state, the first seat to
// strike took the turn.
TEST_F(DevServerVerdict, AStrikeOutOfTurnAfterARestStateIsRefusedAndTheRightSeatsIsRelayed) {
    Serve();
    SeatBoth();
    Start();
    HonestTable own(0, start);
    PlayBreak(own);

    Seat& next = own.rules.turn1P ? alice : bob;
    Seat& waiting = own.rules.turn1P ? bob : alice;
    const RelayedStrike shot = NextShot(own);
    Strike(waiting, shot);
    Settle(waiting, next);
    EXPECT_EQ(next.client->Count(proto::mSG_GAME_STRIKE_RECEIVE), 0u) << server->Log();
    EXPECT_EQ(waiting.client->Count(proto::mSG_GAME_STRIKE_RECEIVE), 0u);
    EXPECT_TRUE(server->Logged("strike ignored: not the sender's turn")) << server->Log();
    EXPECT_TRUE(server->Logged("seat " + std::to_string(waiting.seat) +
                               " disagrees with the server's rules: it strikes as the seat to play, the server's "
                               "rules give the turn to seat " + std::to_string(next.seat)))
        << server->Log();

    Strike(next, shot);
    EXPECT_TRUE(waiting.client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE, 60, StrikeOf(shot.simEndIdx))) << server->Log();
}

// A 9-ball break that pots the 9 after hitting the 1 first, found on the honest table.
std::optional<RelayedStrike> WinningBreak(const proto::PressedStart& start, int breakerSeat) {
    for (int dy = -30; dy <= 30; dy += 2) {
        for (float side : {0.0f, 0.2f, -0.2f, 0.4f, -0.4f}) {
            HonestTable trial(1, start);
            RelayedStrike s = DevServerAuthority::Break();
            s.P[0] = static_cast<float>(trial.console().ball(1)->m_P.x);
            s.P[1] = static_cast<float>(trial.console().ball(1)->m_P.y) + static_cast<float>(dy);
            s.R[0] = side;
            s.power = 100;
            trial.Play(s);
            if (trial.verdict.winnerSeat == breakerSeat) return s;
        }
    }
    return std::nullopt;
}

// A rack the server's own verdict says was won is paid, the bet with it, and nobody disagrees.
TEST_F(DevServerVerdict, ARackReallyWonIsStillPaid) {
    BetAndStart(1);
    const std::optional<RelayedStrike> golden = WinningBreak(start, breaker->seat);
    ASSERT_TRUE(golden) << "no winning break found for rack " << start.rackIdx;

    HonestTable own(1, start);
    PlayBreak(own, *golden);
    ASSERT_EQ(own.verdict.winnerSeat, breaker->seat);
    breaker->Send(proto::mSG_GAMEOVER_SEND,
                  proto::GameOverSend{kTable, breaker->seat, 0, own.verdict.runout ? 1 : 0});
    ExpectTheBreakerPaid(own);
    EXPECT_FALSE(server->Logged("disagrees")) << server->Log();
}

// -- the copy's rest state, not the striker's word ---------------------------------------------

// The forgery measured against the server: a 9-ball breaker strikes an ordinary break and
// reports all nine balls potted, then claims the rack as a run-out. The report is not
// relayed: the other seat and the watchers get the server's own rest state, nothing is paid
// or counted, and the game goes on as the true break left it.
TEST_F(DevServerVerdict, AForgedRestReportIsNotRelayedTheCopysIsAndNothingIsPaid) {
    Serve();
    SeatBoth(1);
    Seat carol = Login("Carol", "1003");
    Join(carol, -1);
    AgreeBet(kBet);
    Start();
    HonestTable own(1, start);
    Strike(*breaker, Break());
    for (Seat* s : {breaker, other, &carol}) ASSERT_TRUE(s->client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE));
    const proto::RestState honest = own.Play(Break());
    ASSERT_FALSE(own.verdict.winnerSeat) << "an ordinary break";
    proto::RestState forged = honest;
    for (auto& b : forged.balls)
        if (b.index >= 1 && b.index <= 9) {
            b.flags = Ball::Flg_BALL_POTTED;
            b.pocket = 0;
        }
    forged.domino = 1;
    breaker->Send(proto::mSG_GAME_BALLS_SEND, forged);
    breaker->Send(proto::mSG_GAMEOVER_SEND, proto::GameOverSend{kTable, breaker->seat, 0, 1});

    for (Seat* s : {other, &carol, breaker}) {
        auto relayed = s->client->WaitFor(proto::mSG_GAME_BALLS_RECEIVE);
        ASSERT_TRUE(relayed) << server->Log();
        EXPECT_EQ(RestFingerprint(proto::RestState::Read(*relayed)), RestFingerprint(honest)) << s->uid;
    }
    Settle(*breaker, *other);
    Settle(carol, *other);
    for (Seat* s : {other, &carol, breaker}) EXPECT_EQ(s->client->Count(proto::mSG_GAMEOVER_RECEIVE), 0u) << s->uid;
    EXPECT_TRUE(server->Logged("seat " + std::to_string(breaker->seat) + " disagrees with the server: it reported " +
                               RestFingerprint(forged)))
        << server->Log();
    EXPECT_TRUE(server->Logged("the server relays its own"));
    EXPECT_FALSE(server->Logged("wins a rack")) << server->Log();

    // The game goes on from the true break: the seat the honest verdict names strikes.
    Seat& next = own.rules.turn1P ? alice : bob;
    const RelayedStrike shot = NextShot(own);
    Strike(next, shot);
    ASSERT_TRUE(carol.client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE, 60, StrikeOf(shot.simEndIdx))) << server->Log();
    next.Send(proto::mSG_GAME_BALLS_SEND, own.Play(shot));
    ASSERT_TRUE(carol.client->WaitFor(proto::mSG_GAME_BALLS_RECEIVE)) << server->Log();
    // The bet is paid once, on the concession, and no run-out was counted for the forgery.
    const proto::GameOver over = BobConcedes();
    ASSERT_TRUE(over.p1 && over.p2);
    EXPECT_EQ(over.p1->vcash, 100000 + kBet) << server->Log();
    EXPECT_EQ(over.p2->vcash, 100000 - kBet);
    EXPECT_EQ(over.p1->runouts + over.p2->runouts, 0);
}

// The rules' value a report carries (8-ball's groups) is checked like its positions: a report
// whose positions are true but whose rules' value is not is replaced by the server's.
TEST_F(DevServerVerdict, AForgedRulesValueIsRefused) {
    Serve();
    SeatBoth();
    Start();
    HonestTable own(0, start);
    Strike(*breaker, Break());
    for (Seat* s : {breaker, other}) ASSERT_TRUE(s->client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE));
    const proto::RestState honest = own.Play(Break());
    proto::RestState forged = honest;
    forged.rulesValue = breaker->seat == 0 ? 1 : 0;  // "the spots are mine" before the shot is judged
    ASSERT_NE(forged.rulesValue, honest.rulesValue);
    breaker->Send(proto::mSG_GAME_BALLS_SEND, forged);
    auto relayed = other->client->WaitFor(proto::mSG_GAME_BALLS_RECEIVE);
    ASSERT_TRUE(relayed) << server->Log();
    const proto::RestState r = proto::RestState::Read(*relayed);
    EXPECT_EQ(r.rulesValue, honest.rulesValue);
    EXPECT_EQ(RestFingerprint(r), RestFingerprint(honest));
    EXPECT_TRUE(server->Logged("seat " + std::to_string(breaker->seat) + " disagrees with the server's rules: it reported rules value " +
                               std::to_string(forged.rulesValue)))
        << server->Log();
}

// A won rack waits for its winner's report only for the rest grace: a winner whose client
// stays silent does not hang the table, and the rack is paid on the server's verdict.
TEST_F(DevServerVerdict, AWonRackWaitEndsByItself) {
    DevServer::Options o = Options();
    o.restGraceMs = 300;
    Serve(o);
    SeatBoth(1);
    AgreeBet(kBet);
    Start();
    const std::optional<RelayedStrike> golden = WinningBreak(start, breaker->seat);
    ASSERT_TRUE(golden) << "no winning break found for rack " << start.rackIdx;
    HonestTable own(1, start);
    PlayBreak(own, *golden);
    ASSERT_EQ(own.verdict.winnerSeat, breaker->seat);
    // The winner reports nothing.
    ExpectTheBreakerPaid(own);
    EXPECT_TRUE(server->Logged("ends on the server's verdict: the winner's report did not come within 300 ms"))
        << server->Log();
    // His client's late report counts nothing more.
    breaker->Send(proto::mSG_GAMEOVER_SEND, proto::GameOverSend{kTable, breaker->seat, 0, 1});
    Settle(*breaker, *other);
    EXPECT_EQ(other->client->Count(proto::mSG_GAMEOVER_RECEIVE), 0u);
}

// -- leaving while a won rack waits for its winner's report ----------------------------------------

// The rack is won on the server's verdict and the table waits for the winner's report; then a
// player leaves, stands, drops or concedes. The rack stays its winner's, run-out and all; only
// what is left of the match is conceded.
class DevServerWonRackWait : public DevServerVerdict {
protected:
    enum class Way { Exit, Stand, Drop, Concede };
    static void Leave(Seat& s, Way way) {
        switch (way) {
        case Way::Exit: s.Send(proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{s.uid, kTable}); break;
        case Way::Stand: s.Send(proto::mSG_TABLE_STAND_SEND, proto::TableSeat{s.uid, kTable, s.seat}); break;
        case Way::Drop: s.client.reset(); break;
        case Way::Concede: s.Send(proto::mSG_PRESSED_CONCEDE_SEND, proto::TableNumber{kTable, s.seat}); break;
        }
    }
    // A 9-ball race to `raceTo` with a bet, its first rack won by the breaker's break; the
    // winner's report is waited for long enough that only the test ends the wait.
    void WinTheFirstRack(std::int32_t raceTo) {
        DevServer::Options o = Options();
        o.restGraceMs = 600000;
        Serve(o);
        SeatBoth(1);
        alice.Send(proto::mSG_TABLE_DETAILS_SEND, proto::TableSetup{kTable, false, raceTo, 1});
        AgreeBet(kBet);
        Start();
        const std::optional<RelayedStrike> golden = WinningBreak(start, breaker->seat);
        ASSERT_TRUE(golden) << "no winning break found for rack " << start.rackIdx;
        own = std::make_unique<HonestTable>(1, start);
        PlayBreak(*own, *golden);
        ASSERT_EQ(own->verdict.winnerSeat, breaker->seat);
        runout = own->verdict.runout ? 1 : 0;
    }
    // The game overs the other seat's client hears, in order, until the match is over.
    std::vector<proto::GameOver> OversUntilTheMatchEnds(Seat& watcher) {
        std::vector<proto::GameOver> overs;
        while (true) {
            auto m = watcher.client->WaitFor(proto::mSG_GAMEOVER_RECEIVE);
            if (!m) {
                ADD_FAILURE() << "no game over ended the match\n" << server->Log();
                return overs;
            }
            overs.push_back(proto::GameOver::Read(*m));
            if (overs.back().racksP1 >= overs.back().raceTo || overs.back().racksP2 >= overs.back().raceTo) return overs;
        }
    }
    std::unique_ptr<HonestTable> own;
    // The server's verdict of the won rack: whether it was a run-out.
    int runout = 0;
};

// The winner of the deciding rack goes before his client reports it: the match, the rack's
// run-out and the bet are his all the same.
TEST_F(DevServerWonRackWait, TheWinnerWhoLeavesStandsOrDropsKeepsTheDecidingRackAndTheBet) {
    const struct {
        const char* what;
        Way way;
    } cases[] = {{"leaving the table", Way::Exit}, {"standing up", Way::Stand}, {"a dropped connection", Way::Drop}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(WinTheFirstRack(1));
        Leave(*breaker, c.way);
        const std::vector<proto::GameOver> overs = OversUntilTheMatchEnds(*other);
        ASSERT_EQ(overs.size(), 1u);
        const proto::GameOver& g = overs[0];
        EXPECT_EQ(g.winSeat, breaker->seat) << server->Log();
        EXPECT_EQ(g.conceded, 0) << "won by play, not by the other's concession";
        EXPECT_EQ(g.runout, runout);
        ASSERT_TRUE(g.p1 && g.p2);
        const auto& winner = breaker->seat == 0 ? g.p1 : g.p2;
        const auto& loser = breaker->seat == 0 ? g.p2 : g.p1;
        EXPECT_EQ(winner->vcash, 100000 + kBet);
        EXPECT_EQ(loser->vcash, 100000 - kBet);
        EXPECT_EQ(winner->runouts, runout);
        EXPECT_EQ(winner->wins, 1);
        EXPECT_EQ(loser->losses, 1);
        EXPECT_TRUE(server->Logged("ends on the server's verdict: seat " + std::to_string(breaker->seat) +
                                   " leaves the match first"))
            << server->Log();
        EXPECT_FALSE(server->Logged("leaves a match in play")) << "nothing was left of the match to concede";
        server.reset();
        alice = Seat{};
        bob = Seat{};
    }
}

// In a longer race the won rack is counted for its winner, then what is left of the match goes
// to whoever stays: the winner who leaves concedes the rest of it, and a loser who concedes in
// the wait leaves the winner's rack and run-out counted before the match goes to him.
TEST_F(DevServerWonRackWait, InALongerRaceTheRackIsCountedAndOnlyTheRestIsConceded) {
    const struct {
        const char* what;
        bool winnerGoes;
        Way way;
    } cases[] = {{"the winner leaves", true, Way::Exit},
                 {"the winner drops", true, Way::Drop},
                 {"the loser concedes", false, Way::Concede},
                 {"the loser stands", false, Way::Stand}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(WinTheFirstRack(3));
        Seat& goer = c.winnerGoes ? *breaker : *other;
        Seat& stayer = c.winnerGoes ? *other : *breaker;
        const int rackWinner = breaker->seat;
        const int matchWinner = stayer.seat;
        Leave(goer, c.way);
        const std::vector<proto::GameOver> overs = OversUntilTheMatchEnds(stayer);
        ASSERT_EQ(overs.size(), 2u) << server->Log();
        EXPECT_EQ(overs[0].winSeat, rackWinner) << "the won rack first";
        EXPECT_EQ(overs[0].conceded, 0);
        EXPECT_EQ(overs[0].runout, runout) << "the server's verdict of the rack";
        EXPECT_EQ(rackWinner == 0 ? overs[0].racksP1 : overs[0].racksP2, 1);
        EXPECT_EQ(overs[1].winSeat, matchWinner) << "then the rest of the match, conceded";
        EXPECT_EQ(overs[1].conceded, 1);
        ASSERT_TRUE(overs[1].p1 && overs[1].p2);
        const auto& rackOwner = rackWinner == 0 ? overs[1].p1 : overs[1].p2;
        EXPECT_EQ(rackOwner->runouts, runout) << "the rack's run-out stays as the server judged it";
        EXPECT_EQ(rackOwner->wins, matchWinner == rackWinner ? 2 : 1) << "the won rack is counted";
        EXPECT_EQ((matchWinner == 0 ? overs[1].p1 : overs[1].p2)->vcash, 100000 + kBet);
        EXPECT_EQ((matchWinner == 0 ? overs[1].p2 : overs[1].p1)->vcash, 100000 - kBet);
        server.reset();
        alice = Seat{};
        bob = Seat{};
    }
}

// -- leaving while a shot rolls --------------------------------------------------------------------

// A strike is relayed and no report of its rest has come when a player leaves, stands, drops or
// concedes. The shot ends where the server's copy ends it, as if an overdue report had come:
// the one who stays hears that rest state, then a rack it won goes to its winner (whoever of
// the two it is), and only what is left of the match is conceded.
class DevServerShotInTheAir : public DevServerWonRackWait {
protected:
    // A race to `raceTo` of `gameType` with a bet, started; nobody's report is taken from the
    // other seat in place of the striker's while the test runs.
    void BetAndStartRace(std::int32_t gameType, std::int32_t raceTo) {
        DevServer::Options o = Options();
        o.restGraceMs = 600000;
        Serve(o);
        SeatBoth(gameType);
        alice.Send(proto::mSG_TABLE_DETAILS_SEND, proto::TableSetup{kTable, false, raceTo, gameType});
        AgreeBet(kBet);
        Start();
        own = std::make_unique<HonestTable>(gameType, start);
    }
    // The breaker's 9-ball break that wins the rack, struck: it rolls.
    void StrikeAWinningBreak() {
        const std::optional<RelayedStrike> golden = WinningBreak(start, breaker->seat);
        ASSERT_TRUE(golden) << "no winning break found for rack " << start.rackIdx;
        Roll(*breaker, *golden);
    }
    // An 8-ball break played, then a shot of the seat on turn that sends the 8 down on the open
    // table, struck: it rolls, and the rack is the other seat's.
    void StrikeALosingShot() {
        PlayBreak(*own);
        const int shooter = own->rules.turn1P ? 0 : 1;
        // Found on a copy played as this one was: aimed at the 8 from where the cue ball lies,
        // thin to full on either side, until one sends the 8 down.
        std::optional<RelayedStrike> losing;
        for (float power : {70.0f, 100.0f, 45.0f}) {
            for (int step = -60; step <= 60 && !losing; ++step) {
                HonestTable trial(0, start);
                trial.Play(Break());
                RelayedStrike s = NextShot(trial);
                const Ball* eight = nullptr;
                for (int i = 1; i <= 15; ++i)
                    if (const Ball* b = trial.console().ball(i); b && b->m_colour == 8) eight = b;
                ASSERT_TRUE(eight);
                const double dx = eight->m_P.x - s.Q[0], dy = eight->m_P.y - s.Q[1];
                const double d = std::hypot(dx, dy);
                // Across the 8 from edge to edge (two radii either way), a step a sixtieth of it.
                const double across = step / 60.0 * 2 * Ball::BALL_RADIUS;
                s.P[0] = static_cast<float>(eight->m_P.x - dy / d * across);
                s.P[1] = static_cast<float>(eight->m_P.y + dx / d * across);
                s.power = power;
                trial.Play(s);
                if (trial.verdict.winnerSeat == 1 - shooter) losing = s;
            }
            if (losing) break;
        }
        ASSERT_TRUE(losing) << "no shot found that loses rack " << start.rackIdx;
        Roll(shooter == 0 ? alice : bob, *losing);
    }
    // `s` struck by `striker` and relayed to both seats; the copy's rest of it is `rest`, and
    // `verdict` what every client will judge of it.
    void Roll(Seat& striker, const RelayedStrike& s) {
        striker_ = &striker;
        Strike(striker, s);
        for (Seat* seat : {&alice, &bob}) ASSERT_TRUE(seat->client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE));
        rest = own->Play(s);
        ASSERT_TRUE(own->verdict.winnerSeat) << "the shot wins or loses the rack";
        rackWinner = *own->verdict.winnerSeat;
        runout = own->verdict.runout ? 1 : 0;
    }
    Seat& Striker() { return *striker_; }
    Seat& NotStriker() { return striker_ == &alice ? bob : alice; }
    void Reset() {
        server.reset();
        alice = Seat{};
        bob = Seat{};
        own.reset();
    }
    // What the one who stays heard, and what the server did: the rolling shot's rest as the
    // copy reached it, the rack to its winner by play, then (when the race is not over with
    // it) the rest of the match to the stayer, conceded; the bet to the match's winner.
    void ExpectTheShotJudgedFirst(Seat& stayer, std::int32_t raceTo) {
        const std::vector<proto::GameOver> overs = OversUntilTheMatchEnds(stayer);
        const int matchWinner = raceTo == 1 ? rackWinner : stayer.seat;
        ASSERT_EQ(overs.size(), raceTo == 1 ? 1u : 2u) << server->Log();
        EXPECT_EQ(overs[0].winSeat, rackWinner) << "the shot's rack first";
        EXPECT_EQ(overs[0].conceded, 0) << "won by play";
        EXPECT_EQ(overs[0].runout, runout);
        EXPECT_EQ(rackWinner == 0 ? overs[0].racksP1 : overs[0].racksP2, 1);
        if (raceTo > 1) {
            EXPECT_EQ(overs[1].winSeat, matchWinner) << "then the rest of the match, conceded";
            EXPECT_EQ(overs[1].conceded, 1);
        }
        const proto::GameOver& last = overs.back();
        ASSERT_TRUE(last.p1 && last.p2);
        EXPECT_EQ((matchWinner == 0 ? last.p1 : last.p2)->vcash, 100000 + kBet) << server->Log();
        EXPECT_EQ((matchWinner == 0 ? last.p2 : last.p1)->vcash, 100000 - kBet);
        EXPECT_EQ((rackWinner == 0 ? last.p1 : last.p2)->runouts, runout);
        // It came before the game overs, and waits in the inbox.
        auto relayed = stayer.client->WaitFor(proto::mSG_GAME_BALLS_RECEIVE, 1);
        ASSERT_TRUE(relayed) << "the stayer hears where the shot ended\n" << server->Log();
        EXPECT_EQ(RestFingerprint(proto::RestState::Read(*relayed)), RestFingerprint(rest)) << "the copy's rest state";
        EXPECT_EQ(stayer.client->Count(proto::mSG_GAME_BALLS_RECEIVE), 0u) << "one rest state for the shot";
        EXPECT_TRUE(server->Logged("taken from the server's copy (")) << server->Log();
        EXPECT_FALSE(server->Logged("disagrees")) << server->Log();
    }

    proto::RestState rest;
    int rackWinner = -1;
    Seat* striker_ = nullptr;
};

// A shot that decides the rack is rolling when a player goes, the striker or the other, by
// any way: a 9-ball break that wins it is the breaker's rack; an 8-ball shot that sends the 8
// down on the open table is the other seat's. In a longer race what is left of the match is
// then the stayer's.
TEST_F(DevServerShotInTheAir, ARackDecidedInTheAirGoesAsTheShotDecidesWhoeverGoes) {
    const struct {
        const char* what;
        bool winningBreak;  // else the losing 8-ball shot
        bool strikerGoes;
        Way way;
        std::int32_t raceTo;
    } cases[] = {
        {"winning break: the striker drops", true, true, Way::Drop, 1},
        {"winning break: the striker leaves the table", true, true, Way::Exit, 1},
        {"winning break: the striker stands up", true, true, Way::Stand, 1},
        {"winning break: the striker concedes", true, true, Way::Concede, 1},
        {"winning break: the other drops", true, false, Way::Drop, 1},
        {"winning break: the other leaves the table", true, false, Way::Exit, 1},
        {"winning break: the other stands up", true, false, Way::Stand, 1},
        {"winning break: the other concedes", true, false, Way::Concede, 1},
        {"winning break: the striker drops, race to 3", true, true, Way::Drop, 3},
        {"winning break: the other concedes, race to 3", true, false, Way::Concede, 3},
        {"losing shot: the other drops: the rack and the match are his", false, false, Way::Drop, 1},
        {"losing shot: the other leaves the table", false, false, Way::Exit, 1},
        {"losing shot: the striker drops", false, true, Way::Drop, 1},
        {"losing shot: the striker concedes", false, true, Way::Concede, 1},
        {"losing shot: the other drops, race to 2: his rack, then the match to the striker", false, false,
         Way::Drop, 2},
        {"losing shot: the other stands up, race to 2", false, false, Way::Stand, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.winningBreak) {
            ASSERT_NO_FATAL_FAILURE(BetAndStartRace(1, c.raceTo));
            ASSERT_NO_FATAL_FAILURE(StrikeAWinningBreak());
            ASSERT_EQ(rackWinner, Striker().seat);
        } else {
            ASSERT_NO_FATAL_FAILURE(BetAndStartRace(0, c.raceTo));
            ASSERT_NO_FATAL_FAILURE(StrikeALosingShot());
            ASSERT_EQ(rackWinner, NotStriker().seat);
        }
        Seat& goer = c.strikerGoes ? Striker() : NotStriker();
        Seat& stayer = c.strikerGoes ? NotStriker() : Striker();
        Leave(goer, c.way);
        ExpectTheShotJudgedFirst(stayer, c.raceTo);
        Reset();
    }
}

// A shot that decides nothing is rolling when its striker drops: it still ends where the copy
// ends it, and every client hears that before the match is conceded.
TEST_F(DevServerShotInTheAir, AnOrdinaryShotInTheAirEndsBeforeTheConcession) {
    ASSERT_NO_FATAL_FAILURE(BetAndStartRace(0, 1));
    Strike(*breaker, Break());
    for (Seat* seat : {&alice, &bob}) ASSERT_TRUE(seat->client->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE));
    rest = own->Play(Break());
    ASSERT_FALSE(own->verdict.winnerSeat);
    Seat& stayer = *other;
    Leave(*breaker, Way::Drop);
    const std::vector<proto::GameOver> overs = OversUntilTheMatchEnds(stayer);
    ASSERT_EQ(overs.size(), 1u) << server->Log();
    EXPECT_EQ(overs[0].winSeat, stayer.seat);
    EXPECT_EQ(overs[0].conceded, 1);
    ASSERT_TRUE(overs[0].p1 && overs[0].p2);
    EXPECT_EQ((stayer.seat == 0 ? overs[0].p1 : overs[0].p2)->vcash, 100000 + kBet);
    auto relayed = stayer.client->WaitFor(proto::mSG_GAME_BALLS_RECEIVE, 1);
    ASSERT_TRUE(relayed) << "the stayer hears where the shot ended\n" << server->Log();
    EXPECT_EQ(RestFingerprint(proto::RestState::Read(*relayed)), RestFingerprint(rest));
}

// The stayer who struck the winning shot has his client report the rack once it has played the
// shot out, after the server ended it: counted once, and no fault of his.
TEST_F(DevServerShotInTheAir, TheStayingWinnersOwnLateReportIsNoFault) {
    ASSERT_NO_FATAL_FAILURE(BetAndStartRace(1, 1));
    ASSERT_NO_FATAL_FAILURE(StrikeAWinningBreak());
    Seat& winner = Striker();
    Leave(NotStriker(), Way::Stand);
    ASSERT_EQ(OversUntilTheMatchEnds(winner).size(), 1u);
    winner.Send(proto::mSG_GAME_BALLS_SEND, rest);
    winner.Send(proto::mSG_GAMEOVER_SEND, proto::GameOverSend{kTable, winner.seat, 0, runout});
    ASSERT_TRUE(winner.client->RoundTrip("after the report"));
    EXPECT_EQ(winner.client->Count(proto::mSG_GAMEOVER_RECEIVE), 0u) << "counted once";
    EXPECT_TRUE(server->Logged("reports the rack the server ended on its verdict before")) << server->Log();
    EXPECT_FALSE(server->Logged("game over ignored")) << server->Log();
    EXPECT_FALSE(server->Logged("game over refused")) << server->Log();
}

// -- the cue ball's place ------------------------------------------------------------------------

TEST_F(DevServerVerdict, APlacementTheRulesRefuseIsNotRelayedALegalOneIs) {
    Serve();
    SeatBoth();
    Start();
    HonestTable own(0, start);
    // The break: the breaker holds ball in hand, in the break area only.
    struct Case {
        double x, y;
        const char* why;
    };
    for (const Case& c : {Case{1000, 600, "outside the break area on the break"},
                          Case{0, 0, "outside the break area on the break"}}) {
        Place(*breaker, c.x, c.y);
        Settle(*breaker, *other);
        EXPECT_EQ(Placements(*other), 0u) << c.why;
        EXPECT_TRUE(server->Logged(std::string("cue ball ignored: ") + c.why)) << server->Log();
    }
    Place(*breaker, 1990, 640);
    ASSERT_TRUE(other->client->WaitFor(proto::mSG_GAME_CUEBALL_RECEIVE)) << server->Log();
    Place(*breaker, kCueX, kCueY);
    ASSERT_TRUE(other->client->WaitFor(proto::mSG_GAME_CUEBALL_RECEIVE)) << "the holder may place again";

    PlayBreak(own);
    // The player on turn lets his clock run out: the other holds ball in hand anywhere.
    Seat& late = own.rules.turn1P ? alice : bob;
    Seat& holder = own.rules.turn1P ? bob : alice;
    late.Send(proto::mSG_GAME_TIME_UP_SEND, proto::OneNumber{kTable});
    ASSERT_TRUE(holder.client->WaitFor(proto::mSG_GAME_TIME_UP_RECEIVE));
    const Ball* one = own.console().ball(1);
    for (const Case& c : {Case{one->m_P.x + 40, one->m_P.y, "on ball 1"}, Case{2400, 0, "outside the cue ball's region"},
                          Case{60, 1250, "outside the cue ball's region"}}) {
        Place(holder, c.x, c.y);
        Settle(holder, late);
        EXPECT_EQ(Placements(late), 0u) << c.why;
        EXPECT_TRUE(server->Logged(std::string("cue ball ignored: ") + c.why)) << server->Log();
    }
    // A free place on the cloth, as the holder's own table finds it.
    std::optional<std::pair<double, double>> free;
    for (double x = 300; x < 2400 && !free; x += 97)
        for (double y = 200; y < 1250 && !free; y += 89)
            if (cueplace::Problem(own.console(), x, y, false).empty()) free = {{x, y}};
    ASSERT_TRUE(free);
    Place(holder, free->first, free->second);
    auto placed = late.client->WaitFor(proto::mSG_GAME_CUEBALL_RECEIVE);
    ASSERT_TRUE(placed) << server->Log();
    EXPECT_EQ(proto::CueBallPlace::Read(*placed).x, static_cast<double>(static_cast<float>(free->first)));
}

// -- positions for a newcomer --------------------------------------------------------------------

// The host, here a watcher who opened the table, may send positions (rules flag 0) to a
// newcomer only: never to a player seated in the game, nor to a watcher who saw the rack begin.
TEST_F(DevServerVerdict, PositionsReachANewcomerOnlyNeverASeatedPlayer) {
    Serve();
    Seat carol = Login("Carol", "1003");
    Join(carol, -1);  // the first at the table hosts it
    alice = Login("Alice", "1001");
    bob = Login("Bob", "1002");
    Join(alice, 0);
    Join(bob, 1);
    Start();
    HonestTable own(0, start);
    PlayBreak(own);
    proto::RestState positions = own.Play(NextShot(own));  // a table no shot reached
    positions.rules = 0;
    for (Seat* seated : {&alice, &bob}) {
        positions.target = seated->uid;
        carol.Send(proto::mSG_GAME_BALLS_SEND, positions);
        Settle(carol, *seated);
        EXPECT_EQ(seated->client->Count(proto::mSG_GAME_BALLS_RECEIVE), 0u) << seated->uid;
    }
    EXPECT_TRUE(server->Logged("is no newcomer to this rack")) << server->Log();
    Seat dave = Login("Dave", "1004");
    Join(dave, -1);
    positions.target = dave.uid;
    carol.Send(proto::mSG_GAME_BALLS_SEND, positions);
    auto got = dave.client->WaitFor(proto::mSG_GAME_BALLS_RECEIVE);
    ASSERT_TRUE(got) << server->Log();
    EXPECT_EQ(proto::RestState::Read(*got).rules, 0);
}

} // namespace
