// Every client replays each relayed strike and must reach the same rest state to the bit.
// These tests hold the simulation to that: two play controllers agree, aiming on the
// shooter's client changes nothing, and a frozen table of rest-state hashes catches any
// change of physics output at all.
//
// The golden hashes were generated once and frozen. After a deliberate change of the
// physics, run with BAIZE_PRINT_GOLDEN=1 to print the new table and review every changed
// row before pasting it in.
#include "sim_fixture.h"

#include "sim/HeadlessHost.h"

#include <cinttypes>
#include <cmath>
#include <cstring>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace simtest;

namespace {

struct Placed {
    int ball;
    float x, y;
};

struct GoldenShot {
    const char* name;
    int gameType;
    int seed;
    bool clear;                  // take every ball off before placing the layout
    std::vector<Placed> layout;  // balls put down after the rack
    float qx, qy, px, py;        // cue ball as relayed, and the point it travels towards
    float side, height, raise;
    float aimError, factor, power;
    std::uint64_t hash;
};

constexpr float kCueX = 1961, kCueY = 617;

// The pocket centres, for shots aimed at them.
constexpr float kTopLeftX = 78.8571f, kTopLeftY = 85.7143f;
constexpr float kTopMidX = 1299.4286f, kTopMidY = 34.2857f;
constexpr float kTopRightX = 2523.4286f, kTopRightY = 85.7143f;

// clang-format off
const std::vector<GoldenShot> kGolden = {
    // Breaks of each game at several powers, spins and raises.
    {"8-ball break, full power",        0, 0,    false, {}, kCueX, kCueY, 695, 710, 0, 0, 0,          0.12f, 0.8f, 100, 0x218d913e5667e65aull},
    {"8-ball break, follow",            0, 7,    false, {}, kCueX, kCueY, 695, 712, 0, 0.45f, 0,      0.1f, -0.6f, 75, 0xc285fd80eb503963ull},
    {"8-ball break, draw",              0, 12,   false, {}, kCueX, kCueY, 695, 705, 0, -0.5f, 0,      0.3f, 1.1f, 60, 0xc65ad8f4183840baull},
    {"8-ball break, side and raise",    0, 39,   false, {}, kCueX, kCueY, 700, 700, 0.4f, 0.2f, 0.5f, 0.05f, 1.7f, 90, 0xe65a7997625b7dfbull},
    {"8-ball break, soft",              0, 1234, false, {}, kCueX, kCueY, 695, 760, -0.3f, 0, 0.1f,   0.2f, 0.5f, 35, 0x1607f4546880b7f5ull},
    {"9-ball break, full power",        1, 0,    false, {}, kCueX, kCueY, 695, 710, 0, 0, 0,          0.12f, 0.8f, 100, 0xb3cfd8d79fa9e7f4ull},
    {"9-ball break, follow",            1, 7,    false, {}, kCueX, kCueY, 695, 712, 0, 0.45f, 0,      0.1f, -0.6f, 75, 0x7836d15e99411873ull},
    {"9-ball break, draw",              1, 12,   false, {}, kCueX, kCueY, 695, 705, 0, -0.5f, 0,      0.3f, 1.1f, 60, 0xbc7c1d152cba57ebull},
    {"9-ball break, side and raise",    1, 39,   false, {}, kCueX, kCueY, 700, 700, 0.4f, 0.2f, 0.5f, 0.05f, 1.7f, 90, 0xf94f0ff6ebb40638ull},
    {"9-ball break, soft",              1, 1234, false, {}, kCueX, kCueY, 695, 760, -0.3f, 0, 0.1f,   0.2f, 0.5f, 35, 0x67afe0dc424eaba0ull},
    {"6-ball break, full power",        2, 0,    false, {}, kCueX, kCueY, 695, 710, 0, 0, 0,          0.12f, 0.8f, 100, 0xc522074689f95998ull},
    {"6-ball break, follow",            2, 7,    false, {}, kCueX, kCueY, 695, 712, 0, 0.45f, 0,      0.1f, -0.6f, 75, 0xb335e55bb80aa261ull},
    {"6-ball break, draw",              2, 12,   false, {}, kCueX, kCueY, 695, 705, 0, -0.5f, 0,      0.3f, 1.1f, 60, 0x8c063b7509642d84ull},
    {"6-ball break, side and raise",    2, 39,   false, {}, kCueX, kCueY, 700, 700, 0.4f, 0.2f, 0.5f, 0.05f, 1.7f, 90, 0xef092ad370b7ba9bull},
    {"6-ball break, soft",              2, 1234, false, {}, kCueX, kCueY, 695, 760, -0.3f, 0, 0.1f,   0.2f, 0.5f, 35, 0xb0f54ceaa959f0deull},
    {"15-ball break, full power",       3, 0,    false, {}, kCueX, kCueY, 695, 710, 0, 0, 0,          0.12f, 0.8f, 100, 0xad84d22bdf042f3dull},
    {"15-ball break, follow",           3, 7,    false, {}, kCueX, kCueY, 695, 712, 0, 0.45f, 0,      0.1f, -0.6f, 75, 0xe7d2bea22d93864eull},
    {"15-ball break, draw",             3, 12,   false, {}, kCueX, kCueY, 695, 705, 0, -0.5f, 0,      0.3f, 1.1f, 60, 0x68d7f5e9e2b8b958ull},
    {"15-ball break, side and raise",   3, 39,   false, {}, kCueX, kCueY, 700, 700, 0.4f, 0.2f, 0.5f, 0.05f, 1.7f, 90, 0xd1e4b202712fd5f6ull},
    {"15-ball break, soft",             3, 1234, false, {}, kCueX, kCueY, 695, 760, -0.3f, 0, 0.1f,   0.2f, 0.5f, 35, 0xbe3c5a50dc8caf73ull},
    {"9-ball break from the side rail", 1, 5,    false, {{0, 1961, 300}}, 1961, 300, 695, 710, 0.2f, 0.1f, 0, 0.4f, -0.3f, 95, 0x68a331880b56aaa3ull},

    // Cushion first.
    {"top cushion, then the ball",      0, 0, true, {{0, 1200, 800}, {3, 1478, 400}}, 1200, 800, 1400, 141, 0, 0, 0, 0.1f, 1, 60, 0x6ba2ed283c1b8f47ull},
    {"top cushion with side",           0, 0, true, {{0, 1200, 800}, {3, 1478, 400}}, 1200, 800, 1400, 141, 0.45f, 0, 0, 0.1f, 1, 60, 0xaaecafad8cbeef2cull},
    {"two rails",                       0, 0, true, {{0, 600, 900}, {5, 1800, 700}, {12, 900, 300}}, 600, 900, 2000, 141, 0, 0.2f, 0, 0.2f, -1, 80, 0x409efd48c6ccaefbull},
    {"long side-spin cushion run",      0, 0, true, {{0, 300, 1000}}, 300, 1000, 2400, 1250, -0.5f, 0, 0, 0.05f, 1, 90, 0xfcaf0e61ee4ab0c6ull},

    // Jaws and pocket lips.
    {"jaw tip of the top middle pocket", 0, 0, true, {{0, 1000, 500}}, 1000, 500, 1241.1429f, 109.7143f, 0, 0, 0, 0, 1, 70, 0x65231c366fd662c3ull},
    {"right jaw of the bottom middle",  0, 0, true, {{0, 1600, 900}, {9, 1300, 1100}}, 1600, 900, 1361.1429f, 1313.1429f, 0, 0, 0, 0, 1, 55, 0x6aa15c263b6cc5bcull},
    {"top-left corner jaw tip",         0, 0, true, {{0, 400, 400}}, 400, 400, 174.8571f, 109.7143f, 0, 0, 0, 0, 1, 50, 0x3b454e32a2e242e8ull},
    {"along the rail into the corner",  0, 0, true, {{0, 1800, 145}}, 1800, 145, kTopRightX, 150, 0, 0, 0, 0.02f, 1, 45, 0xe6c612433c1217ebull},
    {"pocket lip, creeps in",           0, 0, true, {{0, 2250, 360}, {8, 2400, 210}}, 2250, 360, kTopRightX, kTopRightY, 0, 0, 0, 0, 1, 2.45f, 0x8e1ec40a3ea574bdull},
    {"pocket lip, stops short",         0, 0, true, {{0, 2250, 360}, {8, 2400, 210}}, 2250, 360, kTopRightX, kTopRightY, 0, 0, 0, 0, 1, 2.4f, 0x36414a58179ea214ull},
    {"pocket lip, glances the jaw",     0, 0, true, {{0, 2200, 150}, {8, 2440, 160}}, 2200, 150, 2440, 160, 0, 0, 0, 0, 1, 25, 0x354ca0a259ae51b5ull},

    // Pots and positional play.
    {"straight into the top middle",    0, 0, true, {{0, 1299, 500}, {2, 1299, 200}}, 1299, 500, kTopMidX, kTopMidY, 0, 0, 0, 0.1f, 0.4f, 40, 0x13b5d65247f57e7full},
    {"cut into the top-left corner",    0, 0, true, {{0, 700, 350}, {4, 300, 300}}, 700, 350, 344.5f, 343.1f, 0, 0.1f, 0, 0.15f, -0.7f, 50, 0xbb95b54febcb3e77ull},
    {"cue ball follows into the pocket", 0, 0, true, {{0, 305, 312}, {1, 164, 170}}, 305, 312, kTopLeftX, kTopLeftY, 0, 0.3f, 0, 0, 1, 45, 0x8ec0a25d3bfda4ecull},
    {"draw back off the object ball",   0, 0, true, {{0, 1000, 600}, {6, 1300, 600}}, 1000, 600, 1300, 600, 0, -0.55f, 0, 0.05f, 1, 70, 0xf39b686f122bf215ull},
    {"stun into a line of three",       0, 0, true, {{0, 800, 600}, {1, 1100, 600}, {2, 1163, 600}, {3, 1226, 600}}, 800, 600, 1100, 600, 0, 0, 0, 0, 1, 65, 0xe7d32c4f6ca1a636ull},
    {"raised cue with side into a ball", 0, 0, true, {{0, 1200, 600}, {7, 1500, 600}, {10, 1900, 640}}, 1200, 600, 1800, 600, 0.5f, 0, 0.8f, 0, 1, 60, 0x7e6eedccd9618a97ull},
    {"cluster broken up",               0, 0, true, {{0, 500, 700}, {1, 1200, 600}, {2, 1255, 631}, {3, 1255, 569}, {4, 1310, 600}, {5, 1310, 662}, {6, 1310, 538}}, 500, 700, 1200, 600, 0, 0, 0, 0.1f, 1, 100, 0xfb4838d46338cba3ull},
    {"tiny tap",                        0, 0, true, {{0, 1200, 600}, {1, 1240, 600}}, 1200, 600, 1240, 600, 0, 0, 0, 0, 1, 3, 0xae8037890a4c8aa8ull},
    {"overlapping re-spot, shot elsewhere", 0, 0, true, {{0, 500, 600}, {8, 1800, 600}, {9, 1830, 600}}, 500, 600, 500, 300, 0, 0, 0, 0, 1, 20, 0x8fdbe34c0dac7988ull},
    {"large turned error",              0, 0, true, {{0, 1000, 600}, {11, 1600, 650}}, 1000, 600, 1600, 600, 0, 0, 0, 3, 1.5f, 80, 0x54bab53eafab425eull},
    {"hard into the corner",            0, 0, true, {{0, 600, 500}, {13, 200, 200}}, 600, 500, 200, 200, 0, 0.6f, 0, 0, 1, 100, 0x2096a4eb5d23194cull},
};
// clang-format on

struct Outcome {
    int frames;
    std::uint64_t hash;
};

RelayedStrike relayed(const GoldenShot& g, const HeadlessTable& t) {
    RelayedStrike s = strikeAt(t, g.qx, g.qy, g.px, g.py, g.power, g.side, g.height, g.raise);
    s.aimError = g.aimError;
    s.errorFactor = g.factor;
    return s;
}

Outcome play(HeadlessTable& t, const GoldenShot& g) {
    t.Rack(g.gameType, g.seed);
    if (g.clear) clearTable(t);
    for (const auto& p : g.layout) place(t, p.ball, p.x, p.y);
    if (!t.Strike(relayed(g, t))) return {-2, 0};
    return {t.RunToRest(), t.RestHash()};
}

void expectSameTable(const Console& a, const Console& b) {
    ASSERT_EQ(a.ball_count, b.ball_count);
    for (int i = 0; i < a.ball_count; ++i) {
        const Ball& x = *a.ball(i);
        const Ball& y = *b.ball(i);
        EXPECT_EQ(std::memcmp(&x.m_P.x, &y.m_P.x, sizeof(double)), 0) << "ball " << i;
        EXPECT_EQ(std::memcmp(&x.m_P.y, &y.m_P.y, sizeof(double)), 0) << "ball " << i;
        EXPECT_EQ(x.m_flags, y.m_flags) << "ball " << i;
        EXPECT_EQ(x.m_InsidePocketIdx, y.m_InsidePocketIdx) << "ball " << i;
    }
    EXPECT_EQ(a.m_dominoHit1st, b.m_dominoHit1st);
}

} // namespace

class DeterminismTest : public SimTest {};

TEST_F(DeterminismTest, GoldenShotsReachTheirFrozenRestStates) {
    ASSERT_GE(kGolden.size(), 40u);
    const bool print = std::getenv("BAIZE_PRINT_GOLDEN") != nullptr;
    for (const auto& g : kGolden) {
        HeadlessTable t;
        const Outcome o = play(t, g);
        if (print) std::printf("    %-38s frames %5d  0x%016" PRIx64 "ull\n", g.name, o.frames, o.hash);
        EXPECT_GT(o.frames, 0) << g.name;
        if (!print) {
            EXPECT_EQ(o.hash, g.hash) << g.name;
        }
    }
}

TEST_F(DeterminismTest, PocketLipShotsFallEitherSideOfTheSuctionEdge) {
    // Two golden shots a hair of power apart: one object ball rests just outside the
    // suction radius, the other is drawn in.
    for (const char* name : {"pocket lip, stops short", "pocket lip, creeps in"}) {
        const GoldenShot* g = nullptr;
        for (const auto& s : kGolden)
            if (std::string(s.name) == name) g = &s;
        ASSERT_NE(g, nullptr);
        HeadlessTable t;
        play(t, *g);
        const Ball& eight = *t.console.ball(8);
        const bool potted = std::string(name) == "pocket lip, creeps in";
        EXPECT_EQ(Ball::TestFlag(eight.m_flags, Ball::Flg_BALL_POTTED), potted) << name;
        if (!potted) {
            const Pocket& p = t.console.m_PocketCtrl->m_pocket[2];
            EXPECT_GT(std::hypot(eight.m_P.x - p.m_pos.x, eight.m_P.y - p.m_pos.y), p.m_suctionRadius);
            EXPECT_LT(std::hypot(eight.m_P.x - p.m_pos.x, eight.m_P.y - p.m_pos.y), p.m_suctionRadius + 5);
        }
    }
}

TEST_F(DeterminismTest, TwoPlayControllersAgreeWhateverCameBefore) {
    // One controller has just been built; the other has played other shots first. From the
    // same rack and the same relayed strike they must agree to the bit.
    for (std::size_t k = 0; k < kGolden.size(); ++k) {
        SCOPED_TRACE(kGolden[k].name);
        HeadlessTable fresh;
        HeadlessTable seasoned;
        play(seasoned, kGolden[(k + 1) % kGolden.size()]);
        play(seasoned, kGolden[(k + 7) % kGolden.size()]);
        const Outcome a = play(fresh, kGolden[k]);
        const Outcome b = play(seasoned, kGolden[k]);
        EXPECT_EQ(a.frames, b.frames);
        expectSameTable(fresh.console, seasoned.console);
        EXPECT_EQ(a.hash, b.hash);
    }
}

namespace {

// The shooter's client: it predicts the shot on every pointer move while aiming.
struct AimingHost : HeadlessHost {
    FrameInput Input() const {
        FrameInput in = HeadlessHost::Input();
        in.aim.cueBallSelect = 0;
        in.aim.cueSelect = 1;
        return in;
    }
};

} // namespace

TEST_F(DeterminismTest, AimingOnTheShootersClientChangesNothing) {
    const GoldenShot& g = kGolden[0];
    HeadlessTable watcher;
    const Outcome expected = play(watcher, g);

    AimingHost host;
    Console shooter(&host, nullptr, clientConfig());
    shooter.Init();
    shooter.Setup();
    host.gameType = g.gameType;
    shooter.ReRack(true, g.seed, g.gameType);
    for (int i = 0; i < 3; ++i) shooter.ProcessEnterFrame();
    // Sweep the aim round the cue ball, touching balls and cushions.
    int contacts = 0;
    for (int a = 0; a < 360; ++a) {
        const double r = a * 3.14159265358979 / 180;
        shooter.p2 = CVector(kCueX + 300 * std::cos(r), kCueY + 300 * std::sin(r), 0);
        shooter.TestBall(host.Input(), a, 0, true, false);
        contacts += shooter.m_strikeDist > 0;
    }
    ASSERT_GT(contacts, 10);
    ASSERT_TRUE(shooter.ReplayStrike(relayed(g, watcher), host.simEndIdx));
    for (int f = 0; f < 20000 && shooter.SimStage == 1; ++f) shooter.ProcessEnterFrame();
    expectSameTable(watcher.console, shooter);
    EXPECT_EQ(HeadlessTable::RestHash(shooter), expected.hash);
}

TEST_F(DeterminismTest, FlatViewRemovesAPottedBallSoonerAndEndsElsewhere) {
    // Every client runs with the 3D view, where a captured ball stays in play for the 200
    // sub-steps of its fade. Without the view it leaves at once, so a shot that pots a ball
    // ends sooner and, here, with the following cue ball in another place: that is why the
    // view mode is not a client's free choice.
    const GoldenShot* pot = nullptr;
    for (const auto& g : kGolden)
        if (std::string(g.name) == "cue ball follows into the pocket") pot = &g;
    ASSERT_NE(pot, nullptr);
    HeadlessTable view;
    const Outcome with3D = play(view, *pot);

    HeadlessTable flat(nullptr, flatConfig());
    const Outcome without = play(flat, *pot);

    EXPECT_TRUE(Ball::TestFlag(view.console.ball(1)->m_flags, Ball::Flg_BALL_POTTED_FIRST));
    EXPECT_TRUE(Ball::TestFlag(flat.console.ball(1)->m_flags, Ball::Flg_BALL_POTTED_FIRST));
    EXPECT_GE(with3D.frames, without.frames + 200 / 9);
    EXPECT_NE(with3D.hash, without.hash);
    EXPECT_NE(view.console.ball(0)->m_P.x, flat.console.ball(0)->m_P.x);
}
