// The development server against clients that lie or misbehave, through in-memory
// connections: administrator rights, the text that enters the room, the log's fields, rest
// states no table could hold, and the server's own shot clock on a clock the test moves.
#include "DevServerFixture.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kAbuseTable = 3;
constexpr std::int64_t kShotClockMs = 60000;

class DevServerAbuse : public DevServerFixture {
protected:
    void SetUp() override {
        DevServer::Options o = options();
        o.shotClockMs = kShotClockMs;
        o.now = [this] { return now; };
        server = std::make_unique<DevServer>(o, sendFn(), logFn());
    }
    // Alice (seat 0, conn 1) and Bob (seat 1, conn 2) in a game at kTable.
    void StartGame() {
        Login(1, "Alice", "1001");
        Login(2, "Bob", "1002");
        Join(1, "1001", kAbuseTable, 0);
        Join(2, "1002", kAbuseTable, 1);
        breaker = StartBothSeats(kAbuseTable);
        ASSERT_NE(breaker, 0);
        other = 3 - breaker;
    }
    // A rest-state report with one entry: ball `index` with `flags` at (x, y).
    static MyByteArray BallsAt(std::int32_t simEndIdx, bool turn1P, std::int32_t index, std::int32_t flags, double x,
                               double y) {
        proto::RestState m;
        m.simEndIdx = simEndIdx;
        m.table = kAbuseTable;
        m.turn1P = turn1P ? 1 : 0;
        m.domino = -1;
        m.rulesValue = 1;
        m.balls = {{index, index, flags, 0, -1, x, y}};
        return Msg(proto::mSG_GAME_BALLS_SEND, m);
    }
    std::size_t TimeUps(int conn) { return Received(conn, proto::mSG_GAME_TIME_UP_RECEIVE).size(); }
    void Advance(std::int64_t ms) {
        now += ms;
        server->Tick();
    }

    std::int64_t now = 1000;
    int breaker = 0, other = 0;
};

// -- administrators -------------------------------------------------------------------------------

// A guest who names the administrator's uid first does not keep it from him.
TEST_F(DevServerAbuse, AGuestNamingTheAdministratorsUidCannotSquatIt) {
    Login(1, "Squatter", "900", 0, "");
    ASSERT_TRUE(server->uidOf(1));
    EXPECT_NE(*server->uidOf(1), "900");
    EXPECT_TRUE(Logged("uid \"900\" is reserved and not proved"));
    Login(2, "Root", "900", 0, "secret-password");
    EXPECT_EQ(server->uidOf(2), std::optional<std::string>("900"));
    EXPECT_TRUE(Logged("as an administrator"));
    // His second login (a new connection of his own) takes the uid over; the first is closed.
    Login(3, "Root", "900", 0, "secret-password");
    EXPECT_EQ(server->uidOf(3), std::optional<std::string>("900"));
    EXPECT_FALSE(server->uidOf(2)) << "the earlier connection is logged out";
}

// Wrong passwords cost the guessing connection: refused each, closed after a few. A connection
// may try again after a refusal, and the right password on it still works before that.
TEST_F(DevServerAbuse, AConnectionIsClosedAfterAFewWrongAdministratorPasswords) {
    server->Connected(1, "127.0.0.1");
    auto guess = [&](const std::string& password) {
        Send(1, Msg(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"t", "Root", password, "900", "male", 0}));
    };
    guess("wrong-1");
    guess("wrong-2");
    EXPECT_EQ(ReceivedAs<proto::LoginResult>(1, proto::mSG_LOGIN_RESULT).size(), 2u);
    EXPECT_TRUE(Logged("administrator login failed for uid 900 from 127.0.0.1 (2 on this connection)"));
    guess("wrong-3");
    EXPECT_TRUE(Logged("closed after 3 failed administrator logins"));
    guess("secret-password");
    EXPECT_FALSE(server->uidOf(1)) << "the connection is gone";
    server->Connected(2, "127.0.0.1");
    guess("unused");
    Send(2, Msg(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"t", "Root", "wrong-4", "900", "male", 0}));
    Send(2, Msg(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"t", "Root", "secret-password", "900", "male", 0}));
    EXPECT_EQ(server->uidOf(2), std::optional<std::string>("900"));
    for (const auto& line : log) EXPECT_EQ(line.find("wrong-"), std::string::npos) << line;
}

// 3,000 wrong passwords from one address, each sent once the last was answered, a new
// connection whenever the server closed one: the guesses are compared no faster than the
// budget allows, and the right password, sent after all of them, still logs the
// administrator in.
TEST_F(DevServerAbuse, TheRightPasswordLogsInAfter3000WrongOnesFromTheSameAddress) {
    constexpr int kGuesses = 3000;
    const std::int64_t start = now;
    int conn = 100;
    server->Connected(conn, "127.0.0.1");
    for (int i = 0, onConn = 0; i < kGuesses; ++i) {
        Send(conn, Msg(proto::mSG_LOGIN_DETAILS,
                       proto::LoginDetails{"t", "Root", "guess-" + std::to_string(i), "900", "male", 0}));
        while (ReceivedAs<proto::LoginResult>(conn, proto::mSG_LOGIN_RESULT).size() <= static_cast<std::size_t>(onConn))
            Advance(100);
        if (++onConn == 3) {
            ASSERT_TRUE(Logged("#" + std::to_string(conn) + ": closed after 3 failed administrator logins"));
            server->Connected(++conn, "127.0.0.1");
            onConn = 0;
        }
    }
    EXPECT_GE(now - start, (kGuesses / 10 - 1) * 1000) << "no more than 10 guesses a second";
    const int admin = 99;
    server->Connected(admin, "127.0.0.1");
    Send(admin, Msg(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"t", "Root", "secret-password", "900", "male", 0}));
    for (int step = 0; step < 20 && !server->uidOf(admin); ++step) Advance(100);
    ASSERT_EQ(server->uidOf(admin), std::optional<std::string>("900")) << "never let in";
    EXPECT_TRUE(Logged("logged in as \"Root\" (client t) as an administrator"));
    // Every guess was compared, none faster than 10 a second.
    int failed = 0;
    for (const auto& line : log) {
        const std::string head = "administrator logins: ";
        const auto at = line.find(head);
        if (at == std::string::npos) continue;
        const int n = std::stoi(line.substr(at + head.size()));
        EXPECT_LE(n, 10) << line;
        failed += n;
    }
    EXPECT_EQ(failed, kGuesses);
    for (const auto& line : log) EXPECT_EQ(line.find("guess-"), std::string::npos) << line;
}

TEST_F(DevServerAbuse, OnlyALoginWithTheAdministratorPasswordIsAnAdministrator) {
    struct Case {
        const char* what;
        std::string uid, password;
        const char* given;  // the uid the login is given; null: refused
        bool admin;
    };
    const Case cases[] = {
        {"guest with an administrator's uid: not his to keep", "900", "", "guest", false},
        {"administrator's uid, wrong password", "900", "secret-passwore", nullptr, false},
        {"administrator's uid, the password and more", "900", "secret-password!", nullptr, false},
        {"the password, but not an administrator's uid", "1005", "secret-password", "1005", false},
        {"administrator's uid and the password", "900", "secret-password", "900", true},
    };
    for (const Case& c : cases) {
        SetUp();
        Clear();
        Login(1, "Alice", "1001", 0, "");
        Login(2, "Bob", "1002", 0, "");
        Login(3, "Root", c.uid, 0, c.password);
        // "guest": a uid the server issued in its place.
        const auto given = server->uidOf(3);
        if (c.given && std::string(c.given) == "guest")
            ASSERT_TRUE(given && given->starts_with("guest") && *given != c.uid) << c.what << ": " << given.value_or("none");
        else
            ASSERT_EQ(given, c.given ? std::optional<std::string>(c.given) : std::nullopt) << c.what;
        if (!c.given) {
            const auto refused = ReceivedAs<proto::LoginResult>(3, proto::mSG_LOGIN_RESULT);
            ASSERT_EQ(refused.size(), 1u) << c.what;
            EXPECT_EQ(refused[0].reason, "Wrong administrator password") << c.what;
            continue;
        }
        Send(3, Msg(proto::mSG_BROADCAST, proto::OneText{"maintenance soon"}));
        EXPECT_EQ(Received(1, proto::mSG_MSGROOM_RECEIVE).size(), c.admin ? 1u : 0u) << c.what;
        Send(3, Msg(proto::mSG_KICK, proto::OneText{"1002"}));
        EXPECT_EQ(server->uidOf(2).has_value(), !c.admin) << c.what;
        Send(3, Msg(proto::mSG_LOCK));
        Login(4, "Late", "1004", 0, "");
        EXPECT_EQ(server->uidOf(4).has_value(), !c.admin) << c.what;
        for (const auto& line : log) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}

TEST_F(DevServerAbuse, WithoutAnAdministratorPasswordNobodyIsAnAdministrator) {
    DevServer::Options o = options();
    o.adminPassword.clear();
    server = std::make_unique<DevServer>(o, sendFn(), logFn());
    Login(1, "Alice", "1001");
    Login(2, "Root", "900", 0, "");
    Send(2, Msg(proto::mSG_BROADCAST, proto::OneText{"hello"}));
    EXPECT_TRUE(Received(1, proto::mSG_MSGROOM_RECEIVE).empty());
    EXPECT_TRUE(Logged("not an administrator"));
}

// -- text and the log -------------------------------------------------------------------------------

TEST_F(DevServerAbuse, ChatAndNamesReachOthersAsValidUtf8WithoutControls) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    struct Case {
        const char* what;
        std::string sent, relayed;
    };
    const std::string bad = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"plain and accented text passes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB1", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB1"},
        {"a stray continuation byte", "a\x80z", "a" + bad + "z"},
        {"a lead byte cut short", "a\xC3", "a" + bad},
        {"an overlong slash", "a\xC0\xAFz", "a" + bad + bad + "z"},
        {"an encoded surrogate", "a\xED\xA0\x80z", "a" + bad + bad + bad + "z"},
        {"past U+10FFFF", "a\xF4\x90\x80\x80z", "a" + bad + bad + bad + bad + "z"},
        {"C0, DEL and C1 controls", "a\nb\x7F" "c\xC2\x85" "d", "abcd"},
    };
    for (const Case& c : cases) {
        Clear();
        Chat(1, 0, c.sent, "000000");
        auto lines = ReceivedAs<proto::RoomChat>(2, proto::mSG_MSGROOM_RECEIVE);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].text, c.relayed) << c.what;
    }
    // A name is cleaned the same way before the room hears of it.
    Clear();
    Login(3, "Ev\xFF" "e", "1003");
    auto arrivals = ReceivedAs<proto::UserRecord>(1, proto::mSG_USER_LOGIN);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].name, "Ev" + bad + "e");
}

TEST_F(DevServerAbuse, TheClientVersionIsLoggedOnOneLineAndBounded) {
    const std::string version = "1.6\nfake: #9 admin logged in\r\x1B[2J" + std::string(100000, 'v');
    Login(1, "Alice", "1001", 0, "", version);
    ASSERT_TRUE(server->uidOf(1));
    const auto line = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.find("logged in as") != std::string::npos; });
    ASSERT_NE(line, log.end());
    EXPECT_EQ(line->find('\n'), std::string::npos);
    EXPECT_EQ(line->find('\r'), std::string::npos);
    EXPECT_EQ(line->find('\x1B'), std::string::npos);
    EXPECT_NE(line->find("1.6\\x0Afake"), std::string::npos) << *line;
    EXPECT_LT(line->size(), 300u);
    EXPECT_NE(line->find(std::to_string(version.size()) + " bytes"), std::string::npos) << "the cut says how long it was";
}

// -- rest states --------------------------------------------------------------------------------------

TEST_F(DevServerAbuse, ARestStateOffTheTableIsNeitherRelayedNorTheEndOfTheShot) {
    StartGame();
    const std::int32_t active = 1, potted = 64;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::int32_t flags;
        double x, y;
        bool relayed;
    };
    const Case cases[] = {
        {"ball in play at (1e30, -1e30)", active, 1e30, -1e30, false},
        {"ball in play left of the table", active, -5, 600, false},
        {"ball in play below the table", active, 1200, 1500, false},
        {"ball in play at infinity", active, inf, 600, false},
        {"potted ball at no place", potted, std::nan(""), 0, false},
        {"potted ball off the cloth", potted, -300, -300, true},
        {"ball in play on the cloth", active, 1200, 600, true},
        {"ball in play in a corner pocket's mouth", active, 40, 40, true},
    };
    std::int32_t simEndIdx = 0;
    for (const Case& c : cases) {
        Clear();
        // Whoever the server's rules gave the turn after the last shot strikes.
        const int striker = server->table(kAbuseTable).turn1P ? 1 : 2;
        Send(striker, Strike(*server->uidOf(striker), kAbuseTable, 0));
        ASSERT_FALSE(server->table(kAbuseTable).simEnd) << c.what;
        Send(striker, BallsAt(++simEndIdx, striker == 1, 3, c.flags, c.x, c.y));
        EXPECT_EQ(Received(3 - striker, proto::mSG_GAME_BALLS_RECEIVE).size(), c.relayed ? 1u : 0u) << c.what;
        if (!c.relayed) {
            EXPECT_TRUE(Logged("balls ignored: ball 3")) << c.what;
            EXPECT_FALSE(server->table(kAbuseTable).simEnd) << c.what << ": the shot is still waiting for its rest";
            // The striker's true rest still ends the shot.
            Send(striker, BallsAt(simEndIdx, striker == 1, 3, active, 1200, 600));
            EXPECT_EQ(Received(3 - striker, proto::mSG_GAME_BALLS_RECEIVE).size(), 1u) << c.what;
        }
    }
}

// -- the server's shot clock ----------------------------------------------------------------------------

TEST_F(DevServerAbuse, TheServerCallsTimeOnASilentShooterOnceAndPassesTheTurn) {
    StartGame();
    const bool breakerIsSeat0 = breaker == 1;
    Advance(kShotClockMs - 1);
    EXPECT_EQ(TimeUps(breaker), 0u) << "not before the clock runs out";
    Advance(1);
    for (int conn : {1, 2}) EXPECT_EQ(TimeUps(conn), 1u) << "conn " << conn;
    EXPECT_EQ(server->table(kAbuseTable).turn1P, !breakerIsSeat0) << "the turn passed";
    EXPECT_TRUE(Logged("called by the server"));
    // The frozen shooter's own time-up comes late: the same shot's, refused.
    Clear();
    Send(breaker, TableOnly(proto::mSG_GAME_TIME_UP_SEND, kAbuseTable));
    EXPECT_EQ(TimeUps(other), 0u);
    // The next shooter has a whole clock of his own.
    Advance(kShotClockMs - 1);
    EXPECT_EQ(TimeUps(other), 0u);
    Advance(1);
    EXPECT_EQ(TimeUps(other), 1u);
    EXPECT_EQ(server->table(kAbuseTable).turn1P, breakerIsSeat0);
}

TEST_F(DevServerAbuse, AClientsTimeUpRestartsTheServersClock) {
    StartGame();
    Advance(kShotClockMs / 2);
    Send(breaker, TableOnly(proto::mSG_GAME_TIME_UP_SEND, kAbuseTable));
    ASSERT_EQ(TimeUps(other), 1u);
    Clear();
    // The first shot's deadline passes: that shot's time was called already.
    Advance(kShotClockMs / 2);
    EXPECT_EQ(TimeUps(other), 0u);
    Advance(kShotClockMs / 2);
    EXPECT_EQ(TimeUps(other), 1u);
}

TEST_F(DevServerAbuse, TheClockStandsWhileTheBallsRollAndRestartsOnTheirRest) {
    StartGame();
    Advance(kShotClockMs - 10);
    Send(breaker, Strike(*server->uidOf(breaker), kAbuseTable, 0));
    Advance(kShotClockMs * 3);
    EXPECT_EQ(TimeUps(other), 0u) << "no clock while the balls roll";
    Send(breaker, Balls(kAbuseTable, 1, breaker == 1));
    ASSERT_EQ(Received(other, proto::mSG_GAME_BALLS_RECEIVE).size(), 1u);
    Advance(kShotClockMs - 1);
    EXPECT_EQ(TimeUps(other), 0u);
    Advance(1);
    EXPECT_EQ(TimeUps(other), 1u);
    // The breaker's scratch gave the other seat the shot the server called time on; his own
    // late time-up of it is not that shot's second, and it crossed the server's: no fault.
    Clear();
    Send(other, TableOnly(proto::mSG_GAME_TIME_UP_SEND, kAbuseTable));
    EXPECT_EQ(TimeUps(breaker), 0u);
    EXPECT_TRUE(Logged("time up at table 3 from seat " + std::to_string(other - 1) + " crossed the server's time-up"));
    EXPECT_FALSE(Logged("ignored"));
    EXPECT_EQ(server->table(kAbuseTable).turn1P, breaker == 1);
}

TEST_F(DevServerAbuse, NoClockRunsWithoutAGameBetweenTwoSeats) {
    StartGame();
    MyByteArray concede = Concede(kAbuseTable, other - 1);
    Send(other, concede);
    ASSERT_FALSE(server->table(kAbuseTable).inPlay);
    Clear();
    Advance(kShotClockMs * 2);
    EXPECT_EQ(TimeUps(breaker), 0u);
}

} // namespace
