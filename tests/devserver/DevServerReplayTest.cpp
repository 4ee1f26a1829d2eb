// The development server follows every shot it relays on its own copy of the table and says
// whether the seats' reports agree with the rest state it reached. The clients here are
// independent play controllers fed only by what their connections received, each kept as
// the client keeps its table: racked from the start and game-over messages, every relayed
// strike replayed, the rest report made where a seated client makes it, every relayed rest
// state and cue-ball placement applied, and each rest state judged by the rules library, as
// honest clients judge it: the seat those rules name strikes next.
#include "DevServerFixture.h"
#include "DevServerReplay.h"

#include "kit/Trace.h"
#include "sim/HeadlessTable.h"
#include "rules/Judgement.h"
#include "sim/RestRecord.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr std::int32_t kReplayTable = 7;

// Reads a message as it came, from its start.
template <class T>
T Read(MyByteArray m) {
    m.setPosition(0);
    proto::Header::Read(m);
    return T::Read(m);
}

class ClientTable {
public:
    ClientTable(const ClientTable&) = delete;
    ClientTable& operator=(const ClientTable&) = delete;
    explicit ClientTable(int seat) {
        table.host.tableIdx = kReplayTable;
        table.host.seatIdx = seat;
        table.host.onReport = [this](const RestEvent& rest) {
            report = {};
            report.simEndIdx = table.host.simEndIdx;
            report.table = kReplayTable;
            // The shot is not judged yet: the rules still name its striker.
            report.turn1P = rules.turn1P ? 1 : 0;
            report.rulesValue = rules.ReportedValue();
            report.domino = rest.balls.domino;
            report.balls = rest.balls.balls;
        };
    }
    void Rack(std::int32_t gameType, std::int32_t seed, bool turn1P) {
        table.Rack(gameType, seed, turn1P);
        rules = rules::NewRack(gameType, turn1P);
    }
    // A rack won: the table record's game is reset, its count of rest states with it.
    void NextRack(std::int32_t gameType, std::int32_t seed, bool turn1P) {
        table.host.simEndIdx = 0;
        Rack(gameType, seed, turn1P);
    }
    // False when the play controller refused the strike.
    bool Replay(const MyByteArray& relayed) {
        const RelayedStrike strike = Read<RelayedStrike>(relayed);
        calledPocket = strike.calledPocket;
        if (!table.Strike(strike)) return false;
        return table.RunToRest() > 0;
    }
    void ApplyRest(const MyByteArray& relayed) {
        const proto::RestState state = Read<proto::RestState>(relayed);
        ASSERT_EQ(restrecord::Problem(table.console, state.balls), "");
        restrecord::Apply(table.console, state.domino, state.balls);
        table.host.simEndIdx = state.simEndIdx;
        table.console.SimStage = 0;
        // The rules judge it, and make their re-spots.
        rules::Judge(rules, table.console, rules::ShotFacts{practice, false, calledPocket});
    }
    bool Potted(int i) const { return Ball::TestFlag(ball(i).m_flags, Ball::Flg_BALL_POTTED); }
    void PlaceCueBall(const MyByteArray& relayed) {
        const proto::CueBallPlace place = Read<proto::CueBallPlace>(relayed);
        table.console.ball(0)->Init(place.x, place.y, 0, 0);
    }
    const Ball& ball(int i) const { return *table.console.ball(i); }

    HeadlessTable table;
    proto::RestState report;
    rules::RackState rules;
    bool practice = false;
    std::int32_t calledPocket = -1;
};

struct Aim {
    float px, py;  // the point the cue ball travels towards
    float power;
    float side = 0, height = 0;
};

// Alice (conn 1, seat 0) and Bob (conn 2, seat 1) play at table 7; Carol (conn 3) watches.
class DevServerReplayTest : public DevServerFixture {
protected:
    void SetUp() override {
        previous_ = kit::setTraceSink([](const kit::TraceLine&) {});
        DevServerFixture::SetUp();
    }
    void TearDown() override { kit::setTraceSink(previous_); }

    void StartGame(std::int32_t raceTo = 1, std::int32_t gameType = 0) {
        server = std::make_unique<DevServer>(options(), sendFn(), logFn());
        decoders.clear();
        Clear();
        MakeSeats();
        SeatTwoAndAWatcher(kReplayTable);
        Send(1, Setup(kReplayTable, false, raceTo, gameType));
        PressStart(1, kReplayTable, 0);
        PressStart(2, kReplayTable, 1);
        ASSERT_TRUE(server->table(kReplayTable).inPlay);
        const proto::PressedStart start = ReceivedAs<proto::PressedStart>(1, proto::mSG_PRESSED_START_RECEIVE).back();
        for (auto& seat : seats) seat->Rack(gameType, start.rackIdx, start.turn1P == 1);
        breaker = start.turn1P == 1 ? 1 : 2;
        Clear();
    }

    // Both seats press Start for the next match; its start, as the clients hear it.
    proto::PressedStart StartAgain() {
        Clear();
        PressStart(1, kReplayTable, 0);
        PressStart(2, kReplayTable, 1);
        EXPECT_TRUE(server->table(kReplayTable).inPlay);
        const auto starts = ReceivedAs<proto::PressedStart>(1, proto::mSG_PRESSED_START_RECEIVE);
        return starts.empty() ? proto::PressedStart{} : starts.back();
    }

    // The strike of the player on conn `conn`, aimed from where its own table has the cue
    // ball, naming its own simulation index.
    MyByteArray StrikeFrom(int conn, const Aim& aim) {
        const ClientTable& mine = Of(conn);
        proto::GameStrikeSend m{*server->uidOf(conn), {}};
        RelayedStrike& r = m.strike;
        r.tableIdx = kReplayTable;
        r.ballIdx = 0;
        r.simEndIdx = mine.table.host.simEndIdx;
        r.P[0] = aim.px;
        r.P[1] = aim.py;
        r.Q[0] = static_cast<float>(mine.ball(0).m_P.x);
        r.Q[1] = static_cast<float>(mine.ball(0).m_P.y);
        r.R[0] = aim.side;
        r.R[1] = aim.height;
        r.aimError = 0.4f;
        r.power = aim.power;
        return Msg(proto::mSG_GAME_STRIKE_SEND, m);
    }

    // Conn `striker` strikes; both seats replay what was relayed to them. True when both ran
    // the shot to rest.
    bool Strike(int striker, const Aim& aim) {
        Clear();
        Send(striker, StrikeFrom(striker, aim));
        bool rested = true;
        for (int conn : {1, 2}) {
            auto relayed = Received(conn, proto::mSG_GAME_STRIKE_RECEIVE);
            EXPECT_EQ(relayed.size(), 1u) << "conn " << conn;
            if (relayed.size() != 1) return false;
            rested = Of(conn).Replay(relayed[0]) && rested;
        }
        return rested;
    }

    // The seats report (in this order), and both apply the rest state relayed to them.
    void Report(std::initializer_list<int> order, const std::function<void(int conn, proto::RestState&)>& alter = {}) {
        for (int conn : order) {
            proto::RestState report = Of(conn).report;
            if (alter) alter(conn, report);
            Send(conn, Msg(proto::mSG_GAME_BALLS_SEND, report));
        }
        for (int conn : {1, 2}) {
            auto relayed = Received(conn, proto::mSG_GAME_BALLS_RECEIVE);
            ASSERT_EQ(relayed.size(), 1u) << "the striker's report reaches conn " << conn;
            Of(conn).ApplyRest(relayed[0]);
        }
    }

    // A whole shot by conn `striker`, the other seat reporting first when `otherFirst`.
    void Shot(int striker, const Aim& aim, bool otherFirst = false) {
        ASSERT_TRUE(Strike(striker, aim));
        if (otherFirst) Report({3 - striker, striker});
        else Report({striker, 3 - striker});
    }

    // The conn the seats' rules give the next shot.
    int OnTurn() const { return Of(1).rules.turn1P ? 1 : 2; }

    // Aimed at the lowest-numbered object ball still on the cloth of conn's table.
    Aim AtNextBall(int conn, float power) const {
        const ClientTable& mine = Of(conn);
        for (int i = 1; i < mine.table.console.ball_count; ++i) {
            const Ball& b = mine.ball(i);
            if (Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE))
                return {static_cast<float>(b.m_P.x), static_cast<float>(b.m_P.y), power};
        }
        return {695, 710, power};
    }

    std::vector<std::string> LinesWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    // The print the server logged for its own rest state, or empty.
    std::string ServerPrint() const {
        const auto lines = LinesWith("reached by the server: ");
        if (lines.size() != 1) return {};
        return lines[0].substr(lines[0].rfind(' ') + 1);
    }

    void MakeSeats() {
        seats.clear();
        for (int seat : {0, 1}) seats.push_back(std::make_unique<ClientTable>(seat));
    }
    ClientTable& Of(int conn) { return *seats.at(static_cast<std::size_t>(conn - 1)); }
    const ClientTable& Of(int conn) const { return *seats.at(static_cast<std::size_t>(conn - 1)); }
    // A report's cue ball put on its spot in the kitchen, at rest on the cloth.
    static void CueBallOnSpot(proto::RestState& r) {
        r.balls[0].x = 1961;
        r.balls[0].y = 617;
        r.balls[0].flags = Ball::Flg_BALL_ACTIVE;
        r.balls[0].pocket = -1;
    }

    std::vector<std::unique_ptr<ClientTable>> seats;
    int breaker = 0;
    static constexpr Aim kBreak{695, 710, 100};

private:
    kit::TraceSink previous_;
};

} // namespace

TEST_F(DevServerReplayTest, AWholeMatchReachesEveryRestStateTheSeatsReport) {
    StartGame(2);
    std::vector<std::string> prints;
    // Each shot: the server logs its own print once, at the first report, and it is both
    // seats' print.
    auto checkShot = [&](const std::string& what) {
        SCOPED_TRACE(what);
        const std::string print = ServerPrint();
        ASSERT_FALSE(print.empty()) << "one line of the server's own print";
        EXPECT_EQ(print, RestFingerprint(Of(1).report));
        EXPECT_EQ(print, RestFingerprint(Of(2).report));
        EXPECT_TRUE(LinesWith("disagrees").empty());
        EXPECT_TRUE(LinesWith("not followed").empty());
        prints.push_back(print);
    };
    Shot(breaker, kBreak);
    checkShot("the break");
    // Whoever the rules give the turn, the striker's report coming second, then first again:
    // every order of reports the server relays.
    Shot(OnTurn(), AtNextBall(OnTurn(), 70), true);
    checkShot("the second shot");
    Shot(OnTurn(), AtNextBall(OnTurn(), 45));
    checkShot("the third shot");

    // The seat on turn concedes, which ends the match; both start the next one.
    Clear();
    Send(OnTurn(), Concede(kReplayTable, OnTurn() - 1));
    ASSERT_EQ(ReceivedAs<proto::GameOver>(1, proto::mSG_GAMEOVER_RECEIVE).size(), 1u);
    ASSERT_FALSE(server->table(kReplayTable).inPlay) << "a concession gives up the match";
    const proto::PressedStart next = StartAgain();
    for (auto& seat : seats) seat->NextRack(0, next.rackIdx, next.turn1P == 1);
    const int nextBreaker = next.turn1P == 1 ? 1 : 2;
    Shot(nextBreaker, {700, 700, 85, 0.3f, 0.2f});
    checkShot("the next rack's break");
    Shot(OnTurn(), AtNextBall(OnTurn(), 60), true);
    checkShot("the next rack's second shot");

    // No two shots came to rest alike: each print is of its own shot.
    for (std::size_t i = 0; i < prints.size(); ++i)
        for (std::size_t j = i + 1; j < prints.size(); ++j) EXPECT_NE(prints[i], prints[j]) << i << " and " << j;
}

TEST_F(DevServerReplayTest, AReportThatDiffersFromTheServersCopyIsLoggedOnceNamingTheSeat) {
    struct Case {
        const char* what;
        std::function<void(proto::RestState&)> alter;
        bool positionsDiffer;  // the positions, flags or first contact differ
        bool rulesDiffer;      // the sender's rules differ from the server's
    };
    const Case cases[] = {
        {"a ball a hair away",
         [](proto::RestState& r) { r.balls[3].x = std::nextafter(static_cast<float>(r.balls[3].x), 1e9f); }, true,
         false},
        {"a ball's flags", [](proto::RestState& r) { r.balls[5].flags ^= Ball::Flg_BALL_POTTED; }, true, false},
        {"a ball's cushion count", [](proto::RestState& r) { r.balls[0].hitCushion += 1; }, true, false},
        {"the first ball hit", [](proto::RestState& r) { r.domino = r.domino == 2 ? 3 : 2; }, true, false},
        {"the rules' value", [](proto::RestState& r) { r.rulesValue = 1; }, false, true},
        {"a ball left out", [](proto::RestState& r) { r.balls.pop_back(); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame();
        const int other = 3 - breaker;
        ASSERT_TRUE(Strike(breaker, kBreak));
        Report({breaker, other}, [&](int conn, proto::RestState& r) {
            if (conn == other) c.alter(r);
        });
        const std::string print = ServerPrint();
        ASSERT_EQ(print, RestFingerprint(Of(1).report)) << "the honest report agrees";
        const auto lines = LinesWith("disagrees with the server: ");
        ASSERT_EQ(lines.size(), c.positionsDiffer ? 1u : 0u);
        if (c.positionsDiffer) {
            EXPECT_NE(lines[0].find("seat " + std::to_string(other - 1) + " disagrees"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(print), std::string::npos) << lines[0];
            proto::RestState altered = Of(other).report;
            c.alter(altered);
            EXPECT_NE(lines[0].find(RestFingerprint(altered)), std::string::npos) << lines[0];
        }
        const auto rulesLines = LinesWith("disagrees with the server's rules");
        ASSERT_EQ(rulesLines.size(), c.rulesDiffer ? 1u : 0u);
        if (c.rulesDiffer) {
            EXPECT_NE(rulesLines[0].find("seat " + std::to_string(other - 1) +
                                         " disagrees with the server's rules: it reported rules value 1 "),
                      std::string::npos)
                << rulesLines[0];
        }
    }
}

TEST_F(DevServerReplayTest, AStrikersReportThatDiffersIsNotRelayedTheCopysIsAndEveryTableGoesOnFromIt) {
    StartGame();
    const int other = 3 - breaker;
    ASSERT_TRUE(Strike(breaker, kBreak));
    // The striker's client puts its cue ball elsewhere; everyone applies what is relayed.
    const proto::RestState honest = Of(breaker).report;
    Report({other, breaker}, [&](int conn, proto::RestState& r) {
        if (conn == breaker) CueBallOnSpot(r);
    });
    const auto lines = LinesWith("disagrees");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("seat " + std::to_string(breaker - 1) + " disagrees"), std::string::npos) << lines[0];
    EXPECT_EQ(LinesWith("the server relays its own").size(), 1u);
    for (int conn : {1, 2}) {
        EXPECT_EQ(Of(conn).ball(0).m_P.x, static_cast<double>(static_cast<float>(honest.balls[0].x))) << conn;
        EXPECT_EQ(Of(conn).ball(0).m_P.y, static_cast<double>(static_cast<float>(honest.balls[0].y))) << conn;
    }

    // The next shot starts from the server's cue ball on every table, the server's included.
    Shot(OnTurn(), AtNextBall(OnTurn(), 60));
    EXPECT_EQ(ServerPrint(), RestFingerprint(Of(1).report));
    EXPECT_TRUE(LinesWith("disagrees").empty());
}

TEST_F(DevServerReplayTest, ACueBallPlacedInHandIsWhereTheNextStrikeStartsOnTheServersCopy) {
    StartGame();
    Shot(breaker, kBreak);
    // The player on turn lets his clock run out: the other holds ball in hand.
    const int placer = 3 - OnTurn();
    Send(OnTurn(), TableOnly(proto::mSG_GAME_TIME_UP_SEND, kReplayTable));
    ASSERT_EQ(Received(placer, proto::mSG_GAME_TIME_UP_RECEIVE).size(), 1u);
    for (auto& seat : seats) rules::TimeExpired(seat->rules, false);
    // A control table that never hears of the placement: the place must matter.
    ClientTable unplaced(placer - 1);
    unplaced.Rack(0, 0, true);
    unplaced.ApplyRest(Msg(proto::mSG_GAME_BALLS_RECEIVE, Of(1).report));

    // In hand: a place with more digits than the wire keeps, in the kitchen.
    Clear();
    const double x = 1961.123456789, y = 600.987654321;
    Send(placer, Msg(proto::mSG_GAME_CUEBALL_SEND, proto::CueBallPlace{kReplayTable, "all", x, y}));
    auto placed = Received(breaker, proto::mSG_GAME_CUEBALL_RECEIVE);
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_TRUE(Received(placer, proto::mSG_GAME_CUEBALL_RECEIVE).empty()) << "the placer holds its place already";
    ClientTable& placerTable = Of(placer);
    ClientTable& otherTable = Of(3 - placer);
    otherTable.PlaceCueBall(placed[0]);
    // The placer's own table keeps the ball where the pointer left it, narrowed as the
    // message carries it.
    Ball* held = placerTable.table.console.ball(0);
    held->m_P.x = static_cast<float>(x);
    held->m_P.y = static_cast<float>(y);
    ASSERT_EQ(otherTable.ball(0).m_P.x, static_cast<double>(static_cast<float>(x)));

    const Aim aim = AtNextBall(placer, 75);
    ASSERT_TRUE(Strike(placer, aim));
    ASSERT_TRUE(unplaced.Replay(Received(placer, proto::mSG_GAME_STRIKE_RECEIVE).at(0)));
    Report({placer, 3 - placer});
    EXPECT_EQ(ServerPrint(), RestFingerprint(otherTable.report));
    EXPECT_EQ(ServerPrint(), RestFingerprint(placerTable.report));
    EXPECT_TRUE(LinesWith("disagrees").empty());
    EXPECT_NE(ServerPrint(), RestFingerprint(unplaced.report)) << "a strike from the unplaced cue ball ends elsewhere";
}

TEST_F(DevServerReplayTest, AStrikeTheCopyRefusesIsNotRelayedAndTheTrueOneIsFollowed) {
    StartGame();
    Shot(breaker, kBreak);
    const int striker = OnTurn();
    // A stale simulation index: every play controller refuses the strike, and so does the
    // server's copy, before anything is relayed.
    MyByteArray stale = StrikeFrom(striker, AtNextBall(striker, 50));
    {
        proto::GameStrikeSend m = Read<proto::GameStrikeSend>(stale);
        m.strike.simEndIdx += 3;
        stale = Msg(proto::mSG_GAME_STRIKE_SEND, m);
    }
    Clear();
    Send(striker, stale);
    for (int conn : {1, 2, 3}) EXPECT_TRUE(Received(conn, proto::mSG_GAME_STRIKE_RECEIVE).empty()) << conn;
    EXPECT_EQ(LinesWith("refused: the server's copy refuses it").size(), 1u);
    EXPECT_TRUE(server->table(kReplayTable).simEnd) << "the balls still rest";

    // The striker's true strike is played, and the copy is still in step with the seats.
    Shot(striker, AtNextBall(striker, 50));
    EXPECT_EQ(ServerPrint(), RestFingerprint(Of(1).report));
    EXPECT_TRUE(LinesWith("disagrees").empty());
}

TEST_F(DevServerReplayTest, APracticeTablesShotsAreFollowed) {
    MakeSeats();
    Login(1, "Alice", "1001");
    Join(1, "1001", kReplayTable, 0);
    Send(1, Setup(kReplayTable, false, 1, 1));
    Clear();
    Send(1, Msg(proto::mSG_PRESSED_PRACTICE_SEND, proto::TableNumber{kReplayTable, 1}));
    const proto::TableDetails details = ReceivedAs<proto::TableDetails>(1, proto::mSG_TABLE_DETAILS_RECEIVE).back();
    ASSERT_EQ(details.practice, 1);
    Of(1).Rack(details.gameType, details.rackIdx, details.turn1P == 1);
    Of(1).practice = true;

    Clear();
    Send(1, StrikeFrom(1, kBreak));
    ASSERT_TRUE(Of(1).Replay(Received(1, proto::mSG_GAME_STRIKE_RECEIVE).at(0)));
    Send(1, Msg(proto::mSG_GAME_BALLS_SEND, Of(1).report));
    EXPECT_EQ(ServerPrint(), RestFingerprint(Of(1).report));
    EXPECT_TRUE(LinesWith("disagrees").empty());

}

TEST_F(DevServerReplayTest, AShotStillRollingAtTheFrameLimitIsLoggedOnceAndComparedWithNothing) {
    std::vector<std::string> lines;
    DevServerReplay replay([&](int, const std::string& line) { lines.push_back(line); }, 3);
    replay.Rack(kReplayTable, 0, 42, true, 0);
    RelayedStrike s;
    s.tableIdx = kReplayTable;
    s.Q[0] = 1961;
    s.Q[1] = 617;
    s.P[0] = 695;
    s.P[1] = 710;
    s.power = 100;
    s.errorFactor = 1;
    EXPECT_TRUE(replay.Strike(1, kReplayTable, 0, Msg(proto::mSG_GAME_STRIKE_RECEIVE, s)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("still moved after 3 frames"), std::string::npos) << lines[0];

    proto::RestState report;
    report.table = kReplayTable;
    report.simEndIdx = 1;
    // The rules as honest seats report them at this break: open groups, seat 0 to play.
    report.rulesValue = -1;
    report.turn1P = 1;
    report.balls = {{0, 0, Ball::Flg_BALL_ACTIVE, 0, -1, 1000.0, 600.0}};
    replay.Report(1, 0, report);
    replay.Report(2, 1, report);
    EXPECT_EQ(lines.size(), 1u) << "nothing to compare the reports with";
}

// A rest state may set a ball down behind a cushion line (within the table's extent, so every
// client takes it); a shot that leaves it there, or takes it off there, ends with a ball off
// the cloth, and the copy says so at the strike, ball by ball.
TEST_F(DevServerReplayTest, AShotThatLeavesABallOffTheClothIsLoggedAtItsStrike) {
    std::vector<std::string> lines;
    DevServerReplay replay([&](int, const std::string& line) { lines.push_back(line); });
    replay.Rack(kReplayTable, 0, 42, true, 0);
    proto::RestState rest;
    rest.table = kReplayTable;
    rest.simEndIdx = 0;
    rest.domino = -1;
    rest.rules = 1;
    rest.target = "all";
    rest.turn1P = 1;
    rest.balls = {{0, 0, Ball::Flg_BALL_ACTIVE, 0, -1, 1961.0, 617.0},
                  {1, 1, Ball::Flg_BALL_ACTIVE, 0, -1, 1200.0, 300.0},
                  {2, 2, Ball::Flg_BALL_ACTIVE, 0, -1, 95.0, 600.0},
                  {3, 3, Ball::Flg_BALL_ACTIVE, 0, -1, 90.0, 900.0}};
    ASSERT_TRUE(replay.RestRelayed(1, kReplayTable, Msg(proto::mSG_GAME_BALLS_RECEIVE, rest), false));
    lines.clear();
    RelayedStrike s;
    s.tableIdx = kReplayTable;
    s.Q[0] = 1961;
    s.Q[1] = 617;
    s.P[0] = 1800;
    s.P[1] = 1000;
    s.power = 20;
    s.errorFactor = 1;
    EXPECT_TRUE(replay.Strike(1, kReplayTable, 0, Msg(proto::mSG_GAME_STRIKE_RECEIVE, s)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("ends with ball 2 at rest off the cloth at (95.000, 600.000)"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("ends with ball 3 taken off off the cloth at (90.000, 900.000)"), std::string::npos)
        << lines[1];

    // A shot that leaves every ball on the cloth says nothing.
    lines.clear();
    rest.simEndIdx = 1;
    rest.balls = {{0, 0, Ball::Flg_BALL_ACTIVE, 0, -1, 1961.0, 617.0}, {1, 1, Ball::Flg_BALL_ACTIVE, 0, -1, 1200.0, 300.0}};
    ASSERT_TRUE(replay.RestRelayed(1, kReplayTable, Msg(proto::mSG_GAME_BALLS_RECEIVE, rest), false));
    lines.clear();
    s.simEndIdx = 1;
    EXPECT_TRUE(replay.Strike(1, kReplayTable, 0, Msg(proto::mSG_GAME_STRIKE_RECEIVE, s)));
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(DevServerReplayTest, ALateReportIsComparedWithItsOwnRestStateEvenAfterTheRackWasWon) {
    StartGame(2);
    const int slow = 3 - breaker;
    // The break: the slow seat's client is still rolling when the striker's report is relayed.
    ASSERT_TRUE(Strike(breaker, kBreak));
    Report({breaker});
    const proto::RestState lateBreak = Of(slow).report;
    EXPECT_TRUE(LinesWith("disagrees").empty());

    // The next shot is struck and reported before the slow seat's report of the break comes.
    const int second = OnTurn();
    ASSERT_TRUE(Strike(second, AtNextBall(second, 55)));
    Send(slow, Msg(proto::mSG_GAME_BALLS_SEND, lateBreak));
    Report({second});
    EXPECT_EQ(ServerPrint(), RestFingerprint(Of(second).report));
    const int slowAgain = 3 - second;
    const proto::RestState lateSecond = Of(slowAgain).report;

    // The rack ends after that shot (the seat on turn concedes the match and both start the
    // next); the slow report comes after the new rack was set up.
    Send(OnTurn(), Concede(kReplayTable, OnTurn() - 1));
    ASSERT_FALSE(server->table(kReplayTable).inPlay) << "a concession gives up the match";
    const proto::PressedStart next = StartAgain();
    Send(slowAgain, Msg(proto::mSG_GAME_BALLS_SEND, lateSecond));
    EXPECT_TRUE(LinesWith("disagrees").empty());
    // A report naming a rest state the copy never reached is compared with nothing.
    proto::RestState unknown = lateSecond;
    unknown.simEndIdx = 40;
    unknown.balls[0].x += 1;
    Send(slowAgain, Msg(proto::mSG_GAME_BALLS_SEND, unknown));
    EXPECT_TRUE(LinesWith("disagrees").empty());

    // The next rack counts its rest states from the start again, on every table.
    for (auto& seat : seats) seat->NextRack(0, next.rackIdx, next.turn1P == 1);
    const int nextBreaker = next.turn1P == 1 ? 1 : 2;
    Shot(nextBreaker, kBreak, true);
    EXPECT_EQ(ServerPrint(), RestFingerprint(Of(1).report));
    EXPECT_EQ(Of(1).report.simEndIdx, 1);
    EXPECT_TRUE(LinesWith("not followed").empty());
    EXPECT_TRUE(LinesWith("disagrees").empty());
}

TEST_F(DevServerReplayTest, TheServersCopyAddsNoTraceLinesToTheServersOutput) {
    StartGame();
    std::vector<kit::TraceLine> traced;
    const kit::TraceSink before = kit::setTraceSink([&](const kit::TraceLine& l) { traced.push_back(l); });
    Shot(breaker, kBreak);
    kit::setTraceSink(before);
    EXPECT_FALSE(ServerPrint().empty());
    // The test's own client tables trace their shots; none of the server's copy may.
    const auto fromConsole = std::count_if(traced.begin(), traced.end(), [](const kit::TraceLine& l) {
        return l.cls == "Console" && l.text.find("Sim End - 1") != std::string::npos;
    });
    EXPECT_EQ(fromConsole, 2) << "one end of the shot on each client table, none on the server's copy";
}

TEST_F(DevServerReplayTest, TheNextShotStartsFromTheRulesReSpotsOnTheServersCopyToo) {
    struct Case {
        const char* what;
        std::int32_t gameType;
        std::vector<int> potted;  // in the striker's report
    };
    const Case cases[] = {
        {"a scratch in 8-ball", 0, {0}},
        {"the 8 on the break", 0, {8}},
        {"a scratch in 9-ball", 1, {0}},
        {"the 9 potted with the cue ball", 1, {0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame(1, c.gameType);
        const int other = 3 - breaker;
        ASSERT_TRUE(Strike(breaker, kBreak));
        // The striker's client saw the ball drop (its report is the one every client judges).
        Report({other, breaker}, [&](int conn, proto::RestState& r) {
            if (conn != breaker) return;
            for (int k : c.potted) {
                r.balls[static_cast<std::size_t>(k)].flags = Ball::Flg_BALL_POTTED;
                r.balls[static_cast<std::size_t>(k)].pocket = 2;
            }
        });
        for (int k : c.potted) ASSERT_FALSE(Of(1).Potted(k)) << "the rules put ball " << k << " back";
        // Struck by the seat on turn from where the rules left the cue ball, at the last ball
        // put back (or the 1): no ball in hand is placed.
        const int next = OnTurn();
        const Ball& target = Of(next).ball(c.potted.back() == 0 ? 1 : c.potted.back());
        Shot(next, {static_cast<float>(target.m_P.x), static_cast<float>(target.m_P.y), 80});
        EXPECT_EQ(ServerPrint(), RestFingerprint(Of(1).report));
        EXPECT_TRUE(LinesWith("disagrees").empty());
    }
}
