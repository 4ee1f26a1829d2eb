// A rack won is over on every client: from the rest state that wins it to the server's game
// over, neither player's client offers a shot. The pointer does not take the cue ball, the cue
// is neither set nor sent, the close-up strikes nothing and the shot clock running out sends
// no time-up, whoever the verdict left on turn. A strike sent in that wait would reach the
// server after it has racked the next rack and be judged there. Once the game over comes and
// the match goes on, the next rack's shot is offered as before.
//
// The test is the server: it relays the rest states of a rack shot by shot (balls laid as the
// shot left them) and then the game over; the local player is seat 0, Bob seat 1.
#include "aim_fixture.h"

#include "kit/Timer.h"
#include "proto/GameMessages.h"
#include "table/CShotTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace aimtest;

namespace {

constexpr std::int32_t kMe = 0, kBob = 1;

// One rest state of the rack: who shot, the ball his cue ball met first, the balls that went
// down on the shot (the first to drop first), and whether the shot was a push called before it.
struct Rest {
    std::int32_t shooter;
    std::int32_t contact;
    std::vector<std::int32_t> potted;
    bool push = false;
};

struct WonRackCase {
    const char* name;
    std::int32_t game;
    std::vector<Rest> rack;  // the last rest state wins it
    std::int32_t winner;
};

// A dry break: the 1 met first, a cushion touched, nothing down; the turn passes to Bob.
const Rest kDryBreak{kMe, 1, {}};

const std::vector<WonRackCase> kWonRacks = {
    // 8-ball: the turn passes on a legal 8 as on any visit that ends, so the loser's client
    // has the turn when the rack is won.
    {"8-ball, Bob runs his stripes and the 8", 0,
     {kDryBreak, {kBob, 9, {9, 10, 11, 12, 13, 14, 15}}, {kBob, 8, {8}}}, kBob},
    {"8-ball, I run my spots and the 8", 0, {{kMe, 1, {1}}, {kMe, 2, {2, 3, 4, 5, 6, 7}}, {kMe, 8, {8}}}, kMe},
    {"8-ball, I drop the 8 before my group", 0, {{kMe, 1, {1}}, {kMe, 2, {8}}}, kBob},
    // The lowest-ball games: the winner keeps the turn he won with.
    {"9-ball, I drop the 9 on the break", 1, {{kMe, 1, {9}}}, kMe},
    {"9-ball, Bob drops the 9", 1, {kDryBreak, {kBob, 1, {9}}}, kBob},
    // A push hands the table over even when it drops the 9 legally.
    {"9-ball, Bob's push drops the 9", 1, {kDryBreak, {kBob, 1, {9}, true}}, kBob},
    {"6-ball, I drop the 6 on the break", 2, {{kMe, 1, {6}}}, kMe},
    {"6-ball, Bob drops the 6", 2, {kDryBreak, {kBob, 1, {2, 6}}}, kBob},
    {"15-ball, I drop the 15 on the break", 3, {{kMe, 1, {15}}}, kMe},
    {"15-ball, Bob drops the 15", 3, {kDryBreak, {kBob, 1, {15}}}, kBob},
};

class WonRack : public AimFixture {
protected:
    WonRack() { raceTo = 2; }

    // Starts the match afresh at `game`.
    void matchOf(std::int32_t game) {
        TearDown();
        gameType = game;
        SetUp();
        simEndIdx_ = 0;
    }

    // The server relays a rest state of the rack, with the balls as the shot left them.
    void relay(const Rest& r) {
        if (r.push) receive(proto::mSG_GAME_PUSHSHOT_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
        for (std::size_t k = 0; k < r.potted.size(); ++k) {
            const std::int32_t b = r.potted[k];
            console().ball(b)->Init(60, 60, 0, b, Ball::Flg_BALL_POTTED | (k == 0 ? Ball::Flg_BALL_POTTED_FIRST : 0), 0,
                                    0.0, 0);
        }
        console().ball(0)->m_hitCushion = 1;
        const std::int32_t turn1P = r.shooter == kMe ? 1 : 0;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, turn1P, ++simEndIdx_, r.contact));
        frames(2);
    }

    // A whole shot by the pointer: the cue ball chosen, the shot aimed and set, the close-up
    // pressed. What left the client meanwhile.
    std::vector<std::int32_t> playAShot() {
        sent();
        setShot(60, 0);
        pressOnTheCloseUp();
        return sentIds();
    }

    GameOver gameOver(std::int32_t winner) const {
        GameOver g;
        g.winSeat = winner;
        g.racksP1 = winner == kMe ? 1 : 0;
        g.racksP2 = winner == kMe ? 0 : 1;
        g.raceTo = 2;
        g.rackIdx = 9;
        g.turn1P = 1;  // I break the next rack
        return g;
    }

    std::int32_t simEndIdx_ = 0;
};

std::int32_t timesSent(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return static_cast<std::int32_t>(std::count(ids.begin(), ids.end(), id));
}

TEST_F(WonRack, NoShotIsOfferedFromTheWinningRestStateToTheGameOverThenTheNextRackPlays) {
    for (const WonRackCase& c : kWonRacks) {
        SCOPED_TRACE(c.name);
        matchOf(c.game);
        for (std::size_t i = 0; i + 1 < c.rack.size(); ++i) relay(c.rack[i]);
        sent();
        relay(c.rack.back());
        const std::vector<std::int32_t> verdict = sentIds();
        EXPECT_EQ(timesSent(verdict, proto::mSG_GAMEOVER_SEND), c.winner == kMe ? 1 : 0)
            << "only the winner's client reports the rack";

        // The pointer works the cue ball, the cue and the close-up as for a shot: none responds.
        const int phase = cue().select;
        const std::vector<std::int32_t> out = playAShot();
        EXPECT_EQ(cue().select, phase) << "the cue took the pointer";
        EXPECT_EQ(timesSent(out, proto::mSG_GAME_CUE_SEND), 0) << "a shot was set";
        EXPECT_EQ(timesSent(out, proto::mSG_GAME_STRIKE_SEND), 0) << "a strike left in a won rack";

        // The game over racks the next rack, which I break: its shot is mine to play.
        receive(proto::mSG_GAMEOVER_RECEIVE, gameOver(c.winner).fields());
        frames(2);
        ASSERT_EQ(console().rack, rackOf(9, c.game));
        const auto strikes = [&] {
            sent();
            setShot(60, 0);
            pressOnTheCloseUp();
            return sentOf<proto::GameStrikeSend>(proto::mSG_GAME_STRIKE_SEND);
        }();
        ASSERT_EQ(strikes.size(), 1u) << "the next rack's break was not offered";
        EXPECT_EQ(strikes[0].strike.simEndIdx, 0) << "the break names the new rack's first rest state";
    }
}

// The shot clock still runs down after a won rack, on every client; the one the verdict left
// on turn does not report it run out.
TEST_F(WonRack, TheShotClockRunningOutInAWonRackSendsNoTimeUp) {
    matchOf(0);
    for (const Rest& r : kWonRacks[0].rack) relay(r);
    sent();
    CShotTimer& clock = *game().shotTimer;
    ASSERT_TRUE(clock.timer_seconds->running());
    for (int i = 0; i < 60 * (clock.SHOT_TIME + 3) && clock.timer_seconds->running(); ++i) step();
    EXPECT_FALSE(clock.timer_seconds->running()) << "the clock never ran out";
    EXPECT_EQ(timesSent(sentIds(), proto::mSG_GAME_TIME_UP_SEND), 0);
}

} // namespace
