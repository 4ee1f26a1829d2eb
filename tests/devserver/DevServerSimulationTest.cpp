// The development server and the clients move a table with the same simulation library: a
// strike the server relays, replayed by the server's own copy of the table and by a client's
// independent play controller, ends in the same rest state to the bit. A strike the play
// controller refuses is refused on the server's copy too, and a relayed strike cut short is
// not read at all.
#include "DevServerFixture.h"
#include "ServerTable.h"

#include "kit/Trace.h"
#include "sim/Ball.h"

#include <cstring>

namespace {

struct Shot {
    const char* name;
    float px, py;               // the point the cue ball travels towards
    float side, height, raise;  // cue tip
    float aimError, power;
};

// Table 5 with the game started between Alice (seat 0) and Bob (seat 1); Carol watches. Each
// client keeps the rack number its start message carried, as the real client does.
class DevServerSimulation : public DevServerFixture {
protected:
    void SetUp() override {
        previous_ = kit::setTraceSink([](const kit::TraceLine&) {});
        DevServerFixture::SetUp();
    }
    void TearDown() override {
        kit::setTraceSink(previous_);
    }

    void StartGame() {
        server = std::make_unique<DevServer>(options(), sendFn(), logFn());
        decoders.clear();
        Clear();
        SeatTwoAndAWatcher(kTable);
        PressStart(1, kTable, 0);
        PressStart(2, kTable, 1);
        ASSERT_TRUE(server->table(kTable).inPlay);
        onTurn = server->table(kTable).turn1P ? 1 : 2;
        auto starts = ReceivedAs<proto::PressedStart>(onTurn, proto::mSG_PRESSED_START_RECEIVE);
        ASSERT_FALSE(starts.empty());
        const proto::PressedStart& last = starts.back();
        ASSERT_EQ(last.table, kTable);
        clientTurn1P = last.turn1P == 1;
        clientSeed = last.rackIdx;
        Clear();
    }

    // The striker's message, in the client's own field order: the target point, the cue
    // ball's place, the cue tip, the aim error and the power.
    MyByteArray StrikeMessage(const Shot& s, std::int32_t simIdx) {
        proto::GameStrikeSend m{*server->uidOf(onTurn), {}};
        RelayedStrike& r = m.strike;
        r.tableIdx = kTable;
        r.ballIdx = 0;
        r.simEndIdx = simIdx;
        const float P[3] = {s.px, s.py, 0.0f}, Q[3] = {kCueX, kCueY, 0.0f}, R[3] = {s.side, s.height, s.raise};
        std::copy(P, P + 3, r.P);
        std::copy(Q, Q + 3, r.Q);
        std::copy(R, R + 3, r.R);
        r.aimError = s.aimError;
        r.power = s.power;
        r.calledPocket = -1;
        return Msg(proto::mSG_GAME_STRIKE_SEND, m);
    }

    // The relayed strike as the client reads it.
    static RelayedStrike ClientReads(MyByteArray m) { return RelayedStrike::Read(m); }

    static bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    static constexpr std::int32_t kTable = 5;
    static constexpr float kCueX = 1961, kCueY = 617;
    int onTurn = 0;
    bool clientTurn1P = true;
    std::int32_t clientSeed = -1;

private:
    kit::TraceSink previous_;
};

} // namespace

TEST_F(DevServerSimulation, ServerAndClientReachTheSameRestStateForEachRelayedStrike) {
    // clang-format off
    const Shot shots[] = {
        {"break, full power",            695, 710, 0,     0,     0,    0.12f, 100},
        {"break, half power",            695, 710, 0,     0,     0,    0.12f, 50},
        {"break with side, follow, raise", 700, 700, 0.4f, 0.3f, 0.5f, 0.05f, 85},
        {"break with draw",              695, 705, -0.2f, -0.5f, 0,    0.3f,  60},
    };
    // clang-format on
    std::vector<std::uint64_t> hashes;
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        StartGame();
        const DevServer::Table& tb = server->table(kTable);
        Send(onTurn, StrikeMessage(shot, tb.simEndIdx));
        auto atWatcher = Received(3, proto::mSG_GAME_STRIKE_RECEIVE);
        auto atStriker = Received(onTurn, proto::mSG_GAME_STRIKE_RECEIVE);
        ASSERT_EQ(atWatcher.size(), 1u);
        ASSERT_EQ(atStriker.size(), 1u);

        // The server's copy: racked from its own table record, struck with what it relayed.
        ServerTable onServer(kTable);
        onServer.Rack(tb.gameType, tb.rackIdx, tb.turn1P, tb.simEndIdx);
        const auto relayed = ServerTable::ReadRelayed(atWatcher[0]);
        ASSERT_TRUE(relayed.has_value());
        ASSERT_EQ(onServer.Simulate(*relayed), ServerTable::Run::Rested);

        // The striker's client: its own play controller (3D view on, as every client plays),
        // racked from its start message.
        HeadlessTable client;
        client.host.tableIdx = kTable;
        client.Rack(tb.gameType, clientSeed, clientTurn1P);
        ASSERT_TRUE(client.console.ReplayStrike(ClientReads(atStriker[0]), client.host.simEndIdx));
        ASSERT_GT(client.RunToRest(), 0);

        const Console& a = onServer.console();
        const Console& b = client.console;
        ASSERT_EQ(a.ball_count, b.ball_count);
        for (int i = 0; i < a.ball_count; ++i) {
            const Ball& x = *a.ball(i);
            const Ball& y = *b.ball(i);
            EXPECT_TRUE(SameBits(x.m_P.x, y.m_P.x) && SameBits(x.m_P.y, y.m_P.y) && SameBits(x.m_P.z, y.m_P.z))
                << "ball " << i << ": " << x.m_P.x << "," << x.m_P.y << " vs " << y.m_P.x << "," << y.m_P.y;
            EXPECT_EQ(x.m_flags, y.m_flags) << "ball " << i;
            EXPECT_EQ(x.m_InsidePocketIdx, y.m_InsidePocketIdx) << "ball " << i;
            EXPECT_EQ(x.m_hitCushion, y.m_hitCushion) << "ball " << i;
        }
        EXPECT_FALSE(a.ball(0)->m_P.x == kCueX && a.ball(0)->m_P.y == kCueY) << "the cue ball was struck";
        EXPECT_EQ(a.m_dominoHit1st, b.m_dominoHit1st);
        EXPECT_EQ(a.bNothingPotted, b.bNothingPotted);
        EXPECT_EQ(onServer.RestHash(), client.RestHash());
        hashes.push_back(onServer.RestHash());
    }
    // Each strike's own values reached both simulations: no two shots came to rest alike.
    for (std::size_t i = 0; i < hashes.size(); ++i)
        for (std::size_t j = i + 1; j < hashes.size(); ++j) EXPECT_NE(hashes[i], hashes[j]) << i << " and " << j;
}

TEST_F(DevServerSimulation, TheServersCopyRefusesWhatAClientRefusesAndLeavesTheSwitchAsItWas) {
    StartGame();
    const DevServer::Table& tb = server->table(kTable);
    ServerTable onServer(kTable);
    onServer.Rack(tb.gameType, tb.rackIdx, tb.turn1P, tb.simEndIdx);
    const std::uint64_t racked = onServer.RestHash();

    struct Case {
        const char* what;
        std::int32_t table, ball, simIdxOffset;
        float power;
    };
    const Case cases[] = {
        {"another table", kTable + 1, 0, 0, 80},
        {"a stale simulation index", kTable, 0, 1, 80},
        {"a ball beyond the game's balls", kTable, 16, 0, 80},
        {"power above 100", kTable, 0, 0, 250},
    };
    for (const Case& c : cases) {
        RelayedStrike s;
        s.tableIdx = c.table;
        s.ballIdx = c.ball;
        s.simEndIdx = tb.simEndIdx + c.simIdxOffset;
        s.Q[0] = kCueX;
        s.Q[1] = kCueY;
        s.P[0] = 695;
        s.P[1] = 710;
        s.power = c.power;
        s.errorFactor = 1;
        EXPECT_EQ(onServer.Simulate(s), ServerTable::Run::Refused) << c.what;
        EXPECT_EQ(onServer.RestHash(), racked) << c.what << ": the balls did not move";
    }
}

TEST_F(DevServerSimulation, ARelayedStrikeCutShortIsNotRead) {
    StartGame();
    Send(onTurn, StrikeMessage({"tap", 695, 710, 0, 0, 0, 0, 10}, server->table(kTable).simEndIdx));
    auto relayed = Received(3, proto::mSG_GAME_STRIKE_RECEIVE);
    ASSERT_EQ(relayed.size(), 1u);
    MyByteArray whole = relayed[0];
    const std::size_t fieldsFrom = whole.position();
    ASSERT_TRUE(ServerTable::ReadRelayed(whole).has_value());

    std::vector<std::uint8_t> bytes(relayed[0].bytes().begin(), relayed[0].bytes().end() - 4);
    MyByteArray cut(std::move(bytes));
    cut.setEndian(kit::Endian::Big);
    cut.setPosition(fieldsFrom);
    EXPECT_FALSE(ServerTable::ReadRelayed(cut).has_value());
}
