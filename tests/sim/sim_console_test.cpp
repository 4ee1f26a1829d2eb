// The play controller: set-up, the frame step and the end of a shot, racks, the aim error and
// the shot prediction.
#include "sim_fixture.h"

#include "sim/HeadlessHost.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

using namespace simtest;

namespace {

// A host that answers the aiming questions as a test sets them, and a view that records what
// the play controller asks it to show.
struct RecordingHost : HeadlessHost, SimView {
    int cueBallSelect = -1;
    int cueSelect = 0;
    double power = 0;
    kit::Vector3D vectd{1, 0, 0};
    bool legal = true;
    bool myTurn = true;
    bool ready = true;

    int frameRateShown = 0;
    int ghostShown = 0, ghostHidden = 0, pictureChanges = 0;
    double ghostX = 0, ghostY = 0;
    bool lastPictureLegal = true;
    int lineUpdates = 0, lineHidden = 0, lineColour = 0;
    double lineCone = 0;
    int miniCamSteps = 0, cueSteps = 0;

    // The table's input with the aim as the test holds it.
    FrameInput Input() const {
        FrameInput in = HeadlessHost::Input();
        in.aim.myTurn = myTurn;
        in.aim.gameReady = ready;
        in.aim.cueBallSelect = cueBallSelect;
        in.aim.cueSelect = cueSelect;
        in.aim.cueX = vectd.x;
        in.aim.cueY = vectd.y;
        in.aim.cueZ = vectd.z;
        in.aim.powerPercent = power;
        in.aim.legalTarget.fill(legal);
        return in;
    }
    // What the prediction left to draw, counted by part.
    void ShowPrediction(const Prediction& p) override {
        if (p.ghostLegal) {
            ++pictureChanges;
            lastPictureLegal = *p.ghostLegal;
        }
        if (p.ghost == Prediction::Show::Hidden) ++ghostHidden;
        if (p.ghost == Prediction::Show::Shown) {
            ++ghostShown;
            ghostX = p.ghostX;
            ghostY = p.ghostY;
        }
        if (p.line == Prediction::Show::Hidden) ++lineHidden;
        if (p.line == Prediction::Show::Shown) {
            ++lineUpdates;
            lineColour = p.lineColour;
            lineCone = p.lineCone;
        }
    }
    void CloseUpPointerMoved(FrameInput&) override { ++miniCamSteps; }
    void AimPointerMoved(FrameInput&) override { ++cueSteps; }
};

class ConsoleTest : public SimTest {
protected:
    RecordingHost host;
    Console c{&host, &host, clientConfig()};

    ConsoleTest() {
        c.Init();
        c.Setup();
        c.ReRack(true, 0, 0);
        for (int i = 0; i < 3; ++i) c.ProcessEnterFrame();
        traces.clear();
    }
    void clear() {
        for (int i = 0; i < Console::kMaxBalls; ++i) c.ball(i)->Init(1200, 600, 0, i, 0);
    }
    Ball& put(int idx, double x, double y) {
        Ball& b = *c.ball(idx);
        b.Init(x, y, 0, idx);
        return b;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

TEST_F(ConsoleTest, SetUpBuildsTheTableOnceAndLaterOnlyTheSpheres) {
    EXPECT_EQ(c.ball_count, 16);
    ASSERT_TRUE(c.m_ObstacleCourse && c.m_PocketCtrl && c.cushionError && c.m_testBall);
    EXPECT_EQ(c.m_testBall->m_colour, 99);
    EXPECT_TRUE(c.bNothingPotted);
    const ObstacleCourse* course = c.m_ObstacleCourse.get();
    const Ball* cue = c.ball(0);

    // A 9-ball table keeps balls 10 to 15 out of play even if they were never potted.
    host.gameType = 1;
    c.Setup();
    EXPECT_EQ(c.m_ObstacleCourse.get(), course);
    EXPECT_EQ(c.ball(0), cue);
    for (int i = 10; i <= 15; ++i) {
        EXPECT_TRUE(Ball::TestFlag(c.ball(i)->m_flags, Ball::Flg_BALL_POTTED)) << i;
        EXPECT_FALSE(Ball::TestFlag(c.ball(i)->m_flags, Ball::Flg_BALL_ACTIVE)) << i;
    }
    EXPECT_TRUE(Ball::TestFlag(c.ball(9)->m_flags, Ball::Flg_BALL_ACTIVE));

    // Listeners go on once, however often they are asked for.
    c.RemoveBallEventListeners();
    c.RemoveBallEventListeners();
    EXPECT_FALSE(c.ball(3)->m_bListening);
    c.AddBallEventListeners();
    c.AddBallEventListeners();
    EXPECT_TRUE(c.ball(3)->m_bListening);
    EXPECT_EQ(tracedCount("AddBallEventListeners"), 2);
}

// ---------------------------------------------------------------------------------------------
// The frame step and the end of a shot

TEST_F(ConsoleTest, QuietTableIsNotSteppedOutsideAShot) {
    EXPECT_FALSE(c.ProcessBalls());
    c.ProcessEnterFrame();
    EXPECT_FALSE(traced("Sim End - 1"));

    // After a re-rack the balls are stepped, and the first quiet sub-step ends it unreported.
    c.ReRack(true, 4, 0);
    c.ProcessEnterFrame();
    EXPECT_EQ(tracedCount("Sim End - 1"), 1);
    EXPECT_EQ(c.JustReRackedCounter, 0);
    EXPECT_EQ(c.SimStage, 0);
    EXPECT_EQ(host.ballsSent, 0);
}

namespace {

struct ReportCase {
    const char* name;
    int myTable;          // -1: in the lobby
    int seat;             // -1: watching
    bool started;
    bool hasPractice;
    int practice;
    int reports;
};

} // namespace

TEST_F(ConsoleTest, OnlyASeatedPlayerReportsTheRestStateOncePerShot) {
    const ReportCase cases[] = {
        {"seated, practice table", 0, 0, false, true, 1, 1},
        {"seated, game in play", 0, 1, true, true, 0, 1},
        {"seated, no game and no practice", 0, 0, false, true, 0, 0},
        {"seated, table without a practice value", 0, 0, false, false, 1, 0},
        {"watching", 0, -1, true, true, 1, 0},
        {"in the lobby", -1, 0, true, true, 1, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        HeadlessTable t;
        t.Rack(0, 3);
        t.host.tableIdx = k.myTable;
        t.host.seatIdx = k.seat;
        t.host.gameStarted = k.started;
        t.host.hasPractice = k.hasPractice;
        t.host.practice = k.practice;
        RelayedStrike s = strikeAt(t, 1961, 617, 1000, 700, 40);
        s.tableIdx = -1;
        ASSERT_TRUE(t.Strike(s));
        for (int f = 0; f < 3000; ++f) t.Step();
        EXPECT_EQ(t.host.ballsSent, k.reports);
        EXPECT_EQ(t.host.simEndIdx, k.reports);
        // In the lobby the frame step does nothing at all, so the shot never ends.
        EXPECT_EQ(t.console.SimStage, k.myTable == -1 ? 1 : 2);
    }
}

TEST_F(ConsoleTest, ActiveSimFollowsTheLastSubStepOfTheFrame) {
    clear();
    put(0, 1000, 600).Strike(1100, 600, 0, 1000, 600, 0, kit::Vector3D(0, 0, 0), 0, 5);
    bool wasActive = false;
    for (int f = 0; f < 2000 && c.SimStage == 1; ++f) {
        wasActive = c.bActiveSim;
        c.ProcessEnterFrame();
    }
    ASSERT_EQ(c.SimStage, 2);
    EXPECT_TRUE(wasActive);
    EXPECT_FALSE(c.bActiveSim);
    EXPECT_TRUE(Ball::TestFlag(c.ball(0)->m_flags, Ball::Flg_BALL_MOTIONLESS));
}

TEST_F(ConsoleTest, OverlappingRestingBallsArePushedApartByTheirContact) {
    // A re-spot that found no free place leaves two balls overlapping; the first sub-step
    // that steps the table separates them, and the contact alone counts as movement.
    clear();
    put(3, 1000, 600);
    put(4, 1030, 600);
    c.JustReRackedCounter = 5;
    EXPECT_TRUE(c.ProcessBalls());
    EXPECT_NEAR(c.ball(4)->m_P.x - c.ball(3)->m_P.x, 62.2, 1e-9);
    EXPECT_FALSE(c.ColideWithObjectBall(3));
}

TEST_F(ConsoleTest, FrameRateIsShownOnceEverySixtyFrames) {
    for (int f = 0; f < 130; ++f) {
        host.timer += 17;
        if (c.ProcessEnterFrame(host.Input()).frameRate) ++host.frameRateShown;
    }
    EXPECT_EQ(host.frameRateShown, 2);
    EXPECT_EQ(c.frate, 1000 / 18);  // whole parts of 1000 / (17 + 1), averaged
}

// ---------------------------------------------------------------------------------------------
// Racks

namespace {

int group(std::int32_t n) { return n < 8 ? 1 : (n == 8 ? 3 : 2); }

} // namespace

TEST_F(ConsoleTest, EightBallRackFromSeedZero) {
    c.ReRack(true, 0, 0);
    // The generator seeded with 0 gives 1559595546, 1755192844, 1649316166, 1198642031,
    // 442452829: low three bits 2, 4, 6, 7 (discarded), 5, into groups 1, 2, 1, 1.
    EXPECT_EQ(c.rack[0], 3);
    EXPECT_EQ(c.rack[1], 13);
    EXPECT_EQ(c.rack[2], 7);
    EXPECT_EQ(c.rack[3], 6);
    EXPECT_EQ(c.rack[4], 8);
    // The apex ball takes the jitter table's second entry, 50 × 0.0001.
    EXPECT_EQ(c.ball(3)->m_P.x, 695 + 50 * 0.0001);
    EXPECT_EQ(c.ball(3)->m_P.y, 710 + 50 * 0.0001);
    EXPECT_EQ(c.ball(0)->m_P.x, 1961);
    EXPECT_EQ(c.ball(0)->m_P.y, 617);
    EXPECT_EQ(c.ball_count, 16);
    EXPECT_EQ(c.JustReRackedCounter, 20);
}

TEST_F(ConsoleTest, EightBallRacksKeepTheGroupsInPlace) {
    for (std::int32_t seed : {0, 1, 9, 10, 11, 38, 39, 1000, -5}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        c.ReRack(seed % 2 == 0, seed, 0);
        const bool swapped = seed >= 10;
        EXPECT_EQ(c.rack_arr[0], swapped ? 2 : 1);
        EXPECT_EQ(c.rack[4], 8);
        std::array<std::int32_t, 15> sorted = c.rack;
        std::sort(sorted.begin(), sorted.end());
        for (int p = 0; p < 15; ++p) {
            EXPECT_EQ(sorted[p], p + 1);
            EXPECT_EQ(group(c.rack[p]), c.rack_arr[p]) << "position " << p;
        }
        EXPECT_NE(group(c.rack[10]), group(c.rack[14]));
    }
}

namespace {

// Racks every client must build alike from the server's seed: the ball on each rack position
// and the hash of every ball's position bits and flags as racked. Seeds below 40 read the
// jitter table, the rest stand unjittered. Frozen once; after a deliberate change of the
// racks, BAIZE_PRINT_GOLDEN=1 prints the table to review and paste.
struct GoldenRack {
    int gameType;
    std::int32_t seed;
    const char* rack;  // ball numbers by rack position
    std::uint64_t hash;
};

// clang-format off
const GoldenRack kGoldenRacks[] = {
    {0, 0,   "3 13 7 6 8 9 14 2 12 1 4 15 5 11 10", 0x8b4c759975a21211ull},
    {0, 1,   "7 9 3 1 8 12 14 2 13 4 5 10 6 15 11", 0x18b2ea4fd6612ff6ull},
    {0, 10,  "14 6 12 9 8 3 7 11 5 15 13 2 10 4 1", 0xb08a758fb9be7fd3ull},
    {0, 38,  "9 2 12 10 8 5 6 13 4 14 15 3 11 1 7", 0x3b343d3e1565eb5eull},
    {0, 999, "10 7 11 14 8 6 3 13 2 15 9 4 12 1 5", 0x24f38939cc764971ull},
    {1, 0,   "1 3 5 7 9 8 6 2 4", 0x2a107ee8c01071bbull},
    {1, 1,   "1 7 3 8 9 5 4 6 2", 0x037f7425395415d3ull},
    {1, 7,   "1 4 5 7 9 6 3 2 8", 0xeada187452a6769cull},
    {1, 12,  "1 5 4 7 9 3 2 8 6", 0x722e874b9be04f69ull},
    {1, 19,  "1 6 4 2 9 5 7 3 8", 0x96273306000c7da1ull},
    {1, 38,  "1 2 4 5 9 8 6 7 3", 0x10d68269b20f1a57ull},
    {1, 523, "1 5 8 2 9 3 4 6 7", 0x3aeca00983bc7d27ull},
    {1, 999, "1 2 7 3 9 6 8 5 4", 0x9c75d1a7fd668affull},
    {2, 0,   "1 5 2 4 6 3", 0x116d7ab9f5c94e2cull},
    {2, 1,   "1 3 5 4 6 2", 0x45b69b7510061b64ull},
    {2, 7,   "1 4 2 3 6 5", 0xcb8b8b0cf59c27d5ull},
    {2, 12,  "1 2 3 5 6 4", 0x28b22e5add2fac23ull},
    {2, 19,  "1 4 5 3 6 2", 0x5e1cbf01f8bcd2f1ull},
    {2, 38,  "1 4 2 3 6 5", 0x2229674f64064b12ull},
    {2, 523, "1 5 2 3 6 4", 0x06960d489604742eull},
    {2, 999, "1 4 3 5 6 2", 0xc056d0b13d3964d2ull},
    {3, 0,   "1 7 5 2 15 12 13 4 3 8 9 14 6 11 10", 0x2d43ce3d60e2c1edull},
    {3, 1,   "1 4 6 8 15 10 3 14 13 9 5 2 11 7 12", 0x29ada40fe52f4e6aull},
    {3, 7,   "1 7 2 4 15 5 14 3 10 13 6 8 11 9 12", 0xcb248269bd2ec6e6ull},
    {3, 12,  "1 13 2 12 15 6 14 4 3 8 9 10 5 11 7", 0x9b8b9cbbb6a2e07aull},
    {3, 19,  "1 13 10 11 15 6 14 8 2 4 3 9 12 7 5", 0x7de691d7316cc7d6ull},
    {3, 38,  "1 4 7 5 15 10 9 8 3 11 6 13 2 14 12", 0x620a2abc3385cc6aull},
    {3, 523, "1 8 6 2 15 12 7 3 14 10 9 13 4 11 5", 0x0b7425698ddb64ddull},
    {3, 999, "1 4 6 5 15 3 10 13 12 11 14 8 7 2 9", 0x1592d5e7806ea835ull},
};
// clang-format on

std::string rackText(const Console& c, int positions) {
    std::string out;
    for (int p = 0; p < positions; ++p) out += (p ? " " : "") + std::to_string(c.rack[static_cast<std::size_t>(p)]);
    return out;
}

int rackPositions(int gameType) { return gameType == 1 ? 9 : gameType == 2 ? 6 : 15; }

} // namespace

TEST_F(ConsoleTest, RacksFromSeedsStayFrozen) {
    const bool print = std::getenv("BAIZE_PRINT_GOLDEN") != nullptr;
    for (const GoldenRack& g : kGoldenRacks) {
        SCOPED_TRACE("game " + std::to_string(g.gameType) + " seed " + std::to_string(g.seed));
        // A table of its own, so no row depends on the racks before it.
        HeadlessTable t;
        t.host.gameType = g.gameType;
        t.console.ReRack(true, g.seed, g.gameType);
        const std::string rack = rackText(t.console, rackPositions(g.gameType));
        const std::uint64_t hash = t.RestHash();
        if (print) {
            const std::string seed = std::to_string(g.seed) + ",";
            std::printf("    {%d, %-4s \"%s\", 0x%016" PRIx64 "ull},\n", g.gameType, seed.c_str(), rack.c_str(), hash);
            continue;
        }
        EXPECT_EQ(rack, g.rack);
        EXPECT_EQ(hash, g.hash);
    }
}

TEST_F(ConsoleTest, JitterIsReadFromTheSeedsPlaceInTheTable) {
    struct Case {
        std::int32_t seed;
        std::vector<double> reads;
    } cases[] = {
        {0, {50e-4, 453e-4}},
        {18, {-291e-4, -999e-4, 50e-4}},
        // Past the table the read gives 0 and the index keeps going from there.
        {39, {0, 50e-4}},
        {-3, {0, 0, -999e-4, 50e-4}},
    };
    for (const auto& k : cases) {
        c.rIdx = k.seed;
        for (std::size_t i = 0; i < k.reads.size(); ++i)
            EXPECT_DOUBLE_EQ(c.GetRandFromLut(), k.reads[i]) << "seed " << k.seed << " read " << i;
    }
}

namespace {

struct RackShape {
    const char* name;
    int gameType;
    int ballCount;
    std::vector<double> rowX;
    std::vector<int> rowSizes;
    int apex, centre;  // ball numbers at position 0 and position 4
};

} // namespace

TEST_F(ConsoleTest, RacksStandInTheirShapes) {
    const double R = 31;
    const RackShape shapes[] = {
        {"8-ball", 0, 16, {695, 640.75, 586.5, 532.25, 478}, {1, 2, 3, 4, 5}, -1, 8},
        {"9-ball", 1, 10, {695, 639.2, 583.4, 527.6, 471.8}, {1, 2, 3, 2, 1}, 1, 9},
        {"6-ball", 2, 7, {695, 639.2, 583.4}, {1, 2, 3}, 1, 6},
        {"15-ball", 3, 16, {695, 640.75, 586.5, 532.25, 478}, {1, 2, 3, 4, 5}, 1, 15},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        // Seed -30: the index stays below the table for all fifteen reads, so no jitter.
        c.ReRack(true, -30, s.gameType);
        EXPECT_EQ(c.ball_count, s.ballCount);
        if (s.apex != -1) {
            EXPECT_EQ(c.rack[0], s.apex);
        }
        EXPECT_EQ(c.rack[4], s.centre);
        int pos = 0;
        for (std::size_t r = 0; r < s.rowX.size(); ++r) {
            for (int j = 0; j < s.rowSizes[r]; ++j, ++pos) {
                const Ball& b = *c.ball(c.rack[static_cast<std::size_t>(pos)]);
                EXPECT_NEAR(b.m_P.x, s.rowX[r], 1e-9) << "position " << pos;
                EXPECT_EQ(b.m_P.y, 710 - (s.rowSizes[r] - 1) * R + 2 * j * R) << "position " << pos;
                EXPECT_EQ(b.m_flags, Ball::Flg_BALL_ACTIVE);
            }
        }
        for (int n = s.ballCount; n < 16; ++n)
            EXPECT_FALSE(Ball::TestFlag(c.ball(n)->m_flags, Ball::Flg_BALL_ACTIVE)) << "ball " << n;
    }
}

TEST_F(ConsoleTest, UnknownGameTypeLeavesTheBallsWhereTheyAre) {
    const double x = c.ball(5)->m_P.x;
    const auto rack = c.rack;
    c.ReRack(false, 12, 7);
    EXPECT_EQ(c.ball(5)->m_P.x, x);
    EXPECT_EQ(c.rack, rack);
    EXPECT_EQ(c.rIdx, 12);
    EXPECT_EQ(c.JustReRackedCounter, 20);
    EXPECT_EQ(host.rulesGameType, 7);
}

TEST_F(ConsoleTest, EmptyRackPositionIsSkippedWithATraceLine) {
    c.rack[5] = -1;
    c.RackUp8Ball();
    EXPECT_TRUE(traced("rack position 5 has no ball"));
    EXPECT_EQ(c.ball_count, 16);
    int active = 0;
    for (int i = 1; i < 16; ++i) active += Ball::TestFlag(c.ball(i)->m_flags, Ball::Flg_BALL_ACTIVE);
    EXPECT_EQ(active, 14);
}

TEST_F(ConsoleTest, PlacementChecksIgnoreBallsOutOfPlayAndGhosts) {
    clear();
    put(0, 1000, 600);
    put(1, 1050, 600).m_flags = 0;
    EXPECT_FALSE(c.CueBallColideWithObjectBall());
    put(2, 1000, 650).m_ghost = 1;
    EXPECT_FALSE(c.ColideWithObjectBall(0));
    put(3, 1000, 550);
    EXPECT_TRUE(c.CueBallColideWithObjectBall());
    EXPECT_TRUE(c.ColideWithObjectBall(3));
    EXPECT_FALSE(c.ColideWithObjectBall(40));
    EXPECT_TRUE(traced("no ball at index 40"));
}

// ---------------------------------------------------------------------------------------------
// Aim error

namespace {

struct ErrorCase {
    const char* name;
    double d;      // cue ball to object ball centre
    double cut;    // degrees
    double power;  // percent
    double expected;
};

double errorFor(double d, double cut, double power) {
    const double c = d < 800 ? std::pow(6 - d / 800 * 6, 4) * 0.008 + 0.7 : 0.7;
    const double h = d < 100 ? std::pow((100 - d) / 200, 2) : 0;
    const double e = d < 800 ? 1.8 : (d < 1400 ? 1.7 : 1.6);
    const double p = power * 0.1;
    const double extra = p > 3.5 ? (p - 3.5) * (p - 3.5) * 0.0013 : 0;
    return (std::pow(cut + 1, e) * 0.00023 * c * (1 + h) + extra + 0.06 + h) * 1.4;
}

} // namespace

TEST_F(ConsoleTest, AimErrorGrowsWithDistanceCutAndPower) {
    const ErrorCase cases[] = {
        {"straight, far, soft", 1000, 0, 30, 0.0842254},
        {"straight, far, full power", 1000, 0, 100, (0.00023 * 0.7 + 0.054925 + 0.06) * 1.4},
        {"straight at 400", 400, 0, 0, (0.00023 * 1.348 + 0.06) * 1.4},
        {"cut 30 just inside 800", 799.999, 30, 0, errorFor(799.999, 30, 0)},
        {"cut 30 at 800", 800, 30, 0, errorFor(800, 30, 0)},
        {"cut 30 at 1400", 1400, 30, 0, errorFor(1400, 30, 0)},
        {"touching distance", 62, 10, 0, errorFor(62, 10, 0)},
    };
    clear();
    put(0, 1200, 600);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        host.power = k.power;
        c.m_strikeDist = k.d;
        c.StartPos = CVector(1200, 600, 0);
        c.EndPos = CVector(1200 - k.d, 600, 0);
        c._fSightLineAngle = 0;
        c._fObjectBallLineAngle = k.cut;
        c.CalculateError(host.Input().aim);
        EXPECT_NEAR(c.m_cueError, k.expected, 1e-9);
    }
    // The exponent steps down at 800: the same cut costs less from there on.
    c.EndPos.x = 1200 - 799.999;
    c._fObjectBallLineAngle = 30;
    c.CalculateError(host.Input().aim);
    const double inside = c.m_cueError;
    c.EndPos.x = 1200 - 800;
    c.CalculateError(host.Input().aim);
    EXPECT_LT(c.m_cueError, inside);
}

TEST_F(ConsoleTest, AimErrorAddsTheCushionBandAndIsZeroWithoutAContact) {
    clear();
    put(0, 99.4286, 600);  // on the left cushion
    host.vectd = {-1, 0, 0};
    c.m_strikeDist = 0;
    c.m_cueError = 5;
    c.CalculateError(host.Input().aim);
    EXPECT_EQ(c.m_cueError, 0);
    EXPECT_NEAR(c.cushionErr, 0.970299, 1e-6);

    c.m_strikeDist = 1000;
    c.StartPos = CVector(99.4286, 600, 0);
    c.EndPos = CVector(1099.4286, 600, 0);
    c._fSightLineAngle = c._fObjectBallLineAngle = 0;
    c.CalculateError(host.Input().aim);
    EXPECT_NEAR(c.m_cueError, (0.00023 * 0.7 + c.cushionErr * 0.2 + 0.06) * 1.4, 1e-12);
}

TEST_F(ConsoleTest, StraightShotsNeverGiveAnErrorThatIsNotANumber) {
    // Two equal line angles can give unit vectors whose dot product rounds just above 1;
    // the error must still be the straight shot's and never a value no strike can carry.
    clear();
    put(0, 1200, 600);
    c.m_strikeDist = 1000;
    c.StartPos = CVector(0, 0, 0);
    c.EndPos = CVector(1000, 0, 0);
    c._fObjectBallLineAngle = c._fSightLineAngle = 0;
    c.CalculateError(host.Input().aim);
    const double straight = c.m_cueError;
    EXPECT_NEAR(straight, 0.0842254, 1e-12);
    int checked = 0;
    for (double a = -180; a < 180; a += 0.01) {
        c._fObjectBallLineAngle = c._fSightLineAngle = a;
        c.CalculateError(host.Input().aim);
        ASSERT_EQ(c.m_cueError, straight) << a;
        ++checked;
    }
    EXPECT_GT(checked, 30000);
}

TEST_F(ConsoleTest, AimingUpdateRunsOnlyOnTheTurnBetweenShots) {
    struct Case {
        const char* name;
        bool myTurn, ready;
        int simStage;
        int miniCam, cue;  // close-up and cue steps expected
    } cases[] = {
        {"not my turn", false, true, 0, 0, 0},
        {"table not ready", true, false, 0, 0, 0},
        {"shot under way", true, true, 1, 1, 0},
        {"aiming", true, true, 0, 1, 1},
    };
    c.ProcessEnterFrame();  // bReady
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        host.miniCamSteps = host.cueSteps = 0;
        host.myTurn = k.myTurn;
        host.ready = k.ready;
        c.SimStage = k.simStage;
        c.ProcessMouseMove(host.Input());
        EXPECT_EQ(host.miniCamSteps, k.miniCam);
        EXPECT_EQ(host.cueSteps, k.cue);
    }
}

// ---------------------------------------------------------------------------------------------
// Shot prediction

namespace {

class PredictionTest : public ConsoleTest {
protected:
    PredictionTest() {
        clear();
        host.cueBallSelect = 0;
        host.cueSelect = 1;
    }
    // Aim so that the shot runs from the addressed ball towards (x, y).
    void predictTowards(int k, double x, double y) {
        const Ball& b = *c.ball(k);
        c.p2 = CVector(2 * b.m_P.x - x, 2 * b.m_P.y - y, 0);
        c.TestBall(host.Input(), 1, 1, true, false);
    }
};

} // namespace

TEST_F(PredictionTest, StraightShotPutsTheGhostBallSixtyUnitsShortOfTheObjectBall) {
    put(0, 800, 600);
    put(5, 1400, 600);
    host.power = 20;
    predictTowards(0, 900, 600);
    ASSERT_EQ(c.m_collidedWithBallIdx, 5);
    EXPECT_EQ(c.EndPos.x, 1400);
    EXPECT_EQ(c.EndPos.y, 600);
    EXPECT_EQ(c.m_strikeDist, 600);
    EXPECT_TRUE(c.m_bTestBallFinished);
    EXPECT_EQ(host.ghostShown, 1);
    EXPECT_NEAR(host.ghostX, (1400 - 60) * TableSpace::kStartVPToScreen, 1e-9);
    EXPECT_NEAR(host.ghostY, 600 * TableSpace::kStartVPToScreenHeight, 1e-9);
    // Both lines point back along the shot: the opposite of +x.
    EXPECT_NEAR(c._fSightLineAngle, -180, 1e-5);
    EXPECT_NEAR(c._fObjectBallLineAngle, -180, 1e-5);
    EXPECT_NEAR(c.m_cueError, errorFor(600, 0, 20), 1e-12);
    EXPECT_DOUBLE_EQ(c.ErrorObjectLineAngle, (600.0 / 24 + 5) * c.m_cueError);
    EXPECT_EQ(host.lineUpdates, 1);
    EXPECT_EQ(host.lineColour, 0xFEED2F);  // plain pictures: balls 1 to 7 are yellow

    host.gameType = 1;  // 9-ball: each ball its own colour
    predictTowards(0, 900, 600);
    EXPECT_EQ(host.lineColour, 0xD99003);
}

TEST_F(PredictionTest, AimAtNothingHidesTheObjectBallLine) {
    put(0, 800, 600);
    put(5, 1400, 900);
    c.m_TestBallCollideVB = CVector(1, 1, 0);
    predictTowards(0, 900, 600);
    EXPECT_EQ(c.m_strikeDist, 0);
    EXPECT_EQ(host.lineHidden, 1);
    EXPECT_EQ(host.ghostShown, 0);
    EXPECT_EQ(c.m_TestBallCollideVB.x, 0);
    EXPECT_TRUE(c.m_bTestBallFinished);
}

TEST_F(PredictionTest, GhostPictureChangesOnlyWhenLegalityDoes) {
    put(0, 800, 600);
    put(5, 1400, 600);
    host.legal = false;
    predictTowards(0, 900, 600);
    predictTowards(0, 900, 600);
    EXPECT_EQ(host.pictureChanges, 1);
    EXPECT_FALSE(host.lastPictureLegal);
    host.legal = true;
    predictTowards(0, 900, 600);
    EXPECT_EQ(host.pictureChanges, 2);
    EXPECT_TRUE(host.lastPictureLegal);
}

TEST_F(PredictionTest, LongThinCutIsCappedAtFiftyDegrees) {
    put(0, 2470, 600);
    put(5, 300, 661.5);
    host.vectd = {1, 0, 0};  // the cue points into the right cushion
    host.power = 100;
    predictTowards(0, 2300, 600);
    ASSERT_EQ(c.m_collidedWithBallIdx, 5);
    EXPECT_GT((std::hypot(c.dist.x, c.dist.y) / 24 + 5) * c.m_cueError, 50);
    EXPECT_EQ(c.ErrorObjectLineAngle, 50);
}

TEST_F(PredictionTest, OtherBallAddressedMovesTheMarkerButNotTheLine) {
    put(3, 800, 600);
    put(5, 1400, 600);
    host.cueBallSelect = 3;
    predictTowards(3, 900, 600);
    EXPECT_EQ(c.m_collidedWithBallIdx, 5);
    EXPECT_EQ(host.ghostShown, 1);
    EXPECT_EQ(host.lineUpdates, 0);
}

TEST_F(PredictionTest, WithoutAnAddressedBallOnlyTheAimPointIsKept) {
    host.cueBallSelect = -1;
    c.TestBall(host.Input(), 321, 123);
    EXPECT_EQ(c.oldmousex, 321);
    EXPECT_EQ(c.oldmousey, 123);
    EXPECT_EQ(host.ghostShown + host.ghostHidden + host.lineHidden, 0);
    c.TestBall(host.Input(), 321, 123);
    EXPECT_TRUE(traced("duplicate!!!"));
}

// The exit angle of a chosen target ball: the prediction's test strike towards a point, run to
// its first contact with that ball only, as the line angle of the target's way out.
TEST_F(PredictionTest, ObjectBallExitAngleFollowsTheLineOfCentresOfTheTargetOnly) {
    const double RAD2DEG = Console::RAD2DEG;
    const double pi = std::numbers::pi;
    const double noContact = 999 * RAD2DEG;
    struct Case {
        const char* name;
        double aimX, aimY;
        int struck, target;
        double error;
        double angle, tolerance;
    } cases[] = {
        // Full on: the target leaves along the shot; the angle points back at the striker.
        {"full, to the right", 1300, 600, 0, 1, 0, -pi * RAD2DEG, 0},
        {"full, to the left", 700, 600, 0, 2, 0, 0, 0},
        {"full, down", 1000, 900, 0, 3, 0, 90 * (pi / 180) * RAD2DEG, 1e-9},
        // A cut: the target leaves along the line of centres at contact, 40 units off the
        // shot's line over 62 (the test ball's steps land within a thousandth of touching).
        {"cut to the right", 1300, 600, 0, 4, 0, (std::atan(40 / std::sqrt(62.0 * 62 - 40 * 40)) - pi) * RAD2DEG, 0.2},
        // Another ball in the way is passed through: only the target counts.
        {"through ball 1 to ball 5", 1300, 600, 0, 5, 0, -pi * RAD2DEG, 0},
        // The test strike takes no error.
        {"with an error", 1300, 600, 0, 1, 7.5, -pi * RAD2DEG, 0},
        // Another ball struck, from its own place.
        {"ball 1 struck into ball 0", 1000, 600, 1, 0, 0, 0, 0},
        // No contact: the test ball's direction still turns the 999.
        {"target off the line, moving right", 1300, 600, 0, 3, 0, (999 - pi) * RAD2DEG, 0},
        {"target off the line, moving left", 700, 600, 0, 4, 0, noContact, 0},
        {"target out of play", 1300, 600, 0, 6, 0, (999 - pi) * RAD2DEG, 0},
        {"no such target", 1300, 600, 0, 40, 0, (999 - pi) * RAD2DEG, 0},
        {"no such ball to strike", 1300, 600, -1, 1, 0, noContact, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clear();
        put(0, 1000, 600);
        put(1, 1300, 600);
        put(2, 700, 600);
        put(3, 1000, 900);
        put(4, 1300, 640);
        put(5, 1800, 600);
        c.ball(6)->m_flags = 0;
        const CVector at = k.struck >= 0 ? c.ball(k.struck)->m_P : CVector(1000, 600, 0);
        const double angle = c.GetObjectBallExitAngle(CVector(k.aimX, k.aimY, 0), at, k.struck, k.target, k.error);
        if (k.tolerance == 0) {
            EXPECT_EQ(angle, k.angle);
        } else {
            EXPECT_NEAR(angle, k.angle, k.tolerance);
        }
        // The prediction moves no ball of the table.
        const double places[][2] = {{1000, 600}, {1300, 600}, {700, 600}, {1000, 900}, {1300, 640}, {1800, 600}};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(c.ball(i)->m_P.x, places[i][0]) << "ball " << i;
            EXPECT_EQ(c.ball(i)->m_P.y, places[i][1]) << "ball " << i;
        }
    }
}
