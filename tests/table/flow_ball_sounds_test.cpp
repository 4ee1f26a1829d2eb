// The balls' sounds on a client at a table, heard through the headless backend's audio
// recorder: a relayed break plays the strike, the clicks of the balls and the cushions, and a
// pot plays the drop, each at the volume the simulation gives, in the order it happens.
//
// What the simulation reports is taken from a table of its own (HeadlessTable) that replays
// the same rack and strike with a view that only writes the reports down; its rest state must
// match the client's, so both ran the very same shot.
#include "sim/sim_fixture.h"
#include "support/flow_fixture.h"
#include "table/TableContext.h"

#include "table/CTableCtrl.h"
#include "kit/HeadlessBackend.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/HeadlessTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace flowtest;

namespace {

const char* idOf(BallSfx sfx) {
    switch (sfx) {
    case BallSfx::CueStrike: return "sfx/cuestrike.ogg";
    case BallSfx::Ball2Ball: return "sfx/ball2ball.ogg";
    case BallSfx::Ball2Pocket: return "sfx/Ball2Pocket.ogg";
    }
    return "";
}

struct Heard {
    std::string id;
    double volume;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Heard& h) { return os << h.id << " at " << h.volume; }

constexpr std::int32_t kRackIdx = 5;

class FlowBallSounds : public FlowFixture {
protected:
    // This client in seat 1 watches Bob break a game of 8-ball from kRackIdx; the rack has
    // settled and nothing sounds yet.
    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        joinAsSeat(1, 0);
        startGame(kRackIdx, true);
        if (HasFatalFailure()) return;
        frames(30);
        mirror.Rack(0, kRackIdx, true);
        mirror.RunToRest();
        for (std::int32_t i = 0; i < console().ball_count; ++i) {
            ASSERT_EQ(console().ball(i)->m_P.x, mirror.console.ball(i)->m_P.x) << "ball " << i;
            ASSERT_EQ(console().ball(i)->m_P.y, mirror.console.ball(i)->m_P.y) << "ball " << i;
        }
        // The rack's settling may click; the shots below are what is listened to.
        heardFrom_ = backend().soundPlays().size();
        log.plays.clear();
    }

    // The shot, relayed to the client and replayed on the mirror; then the client's frames
    // until its shot has ended.
    void relay(float px, float py, float power) {
        const Ball& cue = *console().ball(0);
        const float qx = static_cast<float>(cue.m_P.x), qy = static_cast<float>(cue.m_P.y);
        const std::int32_t throttleAtStrike = console().playRateSFX;
        receive(proto::mSG_GAME_STRIKE_RECEIVE,
                strikeFields(TABLE, ctx().tables->GetSimEndIdx(TABLE), px, py, qx, qy, power));
        ASSERT_EQ(console().SimStage, 1) << "the strike was not replayed";
        for (int f = 0; f < 3000 && console().SimStage == 1; ++f) frames();
        ASSERT_NE(console().SimStage, 1) << "the shot did not end";

        // Besides the balls, the click throttle decides which clicks sound: the mirror starts
        // from the client's, whatever the rack's settling left in it.
        mirror.console.playRateSFX = throttleAtStrike;
        const RelayedStrike s{-1, 0, 0, {px, py, 0}, {qx, qy, 0}, {0, 0, 0}, 0, power, 1, -1};
        ASSERT_TRUE(mirror.Strike(s));
        ASSERT_GE(mirror.RunToRest(), 0);
        ASSERT_EQ(HeadlessTable::RestHash(console()), mirror.RestHash()) << "the mirror ran another shot";
    }

    // The ball sounds the client played since the rack, as the recorder heard them.
    std::vector<Heard> heard() {
        std::vector<Heard> out;
        const auto& plays = backend().soundPlays();
        for (std::size_t i = heardFrom_; i < plays.size(); ++i) {
            const kit::SoundPlay& p = plays[i];
            if (p.id != idOf(BallSfx::CueStrike) && p.id != idOf(BallSfx::Ball2Ball) && p.id != idOf(BallSfx::Ball2Pocket))
                continue;
            EXPECT_EQ(p.startMs, 0) << p.id;
            EXPECT_EQ(p.loops, 0) << p.id;
            EXPECT_EQ(p.pan, 0) << p.id;
            out.push_back({p.id, p.volume});
        }
        return out;
    }
    // What the simulation reported on the mirror.
    std::vector<Heard> reported() const {
        std::vector<Heard> out;
        for (const auto& p : log.plays) out.push_back({idOf(p.sfx), p.volume});
        return out;
    }

    simtest::SoundLog log;
    HeadlessTable mirror{&log};

private:
    std::size_t heardFrom_ = 0;
};

} // namespace

// The break: the strike at full volume first, then clicks (0.3 to 1.3, at most four in a
// burst) and cushions (the strike's sound at 0.1 to 0.4), every one as the simulation
// reported it.
TEST_F(FlowBallSounds, ABreakPlaysTheStrikeTheClicksAndTheCushions) {
    const Ball& cue = *console().ball(0);
    relay(static_cast<float>(cue.m_P.x) - 500, static_cast<float>(cue.m_P.y), 95);
    if (HasFatalFailure()) return;

    const std::vector<Heard> got = heard();
    EXPECT_EQ(got, reported());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), (Heard{"sfx/cuestrike.ogg", 1.0})) << "the strike sounds first, at full volume";
    int clicks = 0, cushions = 0;
    for (std::size_t i = 1; i < got.size(); ++i) {
        SCOPED_TRACE(got[i].id);
        if (got[i].id == "sfx/ball2ball.ogg") {
            ++clicks;
            EXPECT_GE(got[i].volume, 0.3);
            EXPECT_LE(got[i].volume, 1.3);
        } else if (got[i].id == "sfx/cuestrike.ogg") {
            ++cushions;
            EXPECT_GE(got[i].volume, 0.1);
            EXPECT_LE(got[i].volume, 0.4);
        }
    }
    EXPECT_GE(clicks, 1);
    EXPECT_GE(cushions, 1);
}

// A pot: ball 1 set before the bottom-right pocket, the cue ball behind it on the line to the
// pocket's centre, struck full; the drop sounds once, softly (0.1 to 0.4), after the click
// that sent the ball in.
TEST_F(FlowBallSounds, APotPlaysTheDrop) {
    // Away from the rack, on both tables alike, as a rest state would place them.
    const double bx = 2300, by = 1100, cx = 2021, cy = 813;
    for (Console* c : {&console(), &mirror.console}) {
        c->ball(1)->Init(bx, by, 0, 1);
        c->ball(0)->Init(cx, cy, 0, 0);
    }
    frames();
    relay(static_cast<float>(bx), static_cast<float>(by), 20);
    if (HasFatalFailure()) return;

    const std::vector<Heard> got = heard();
    EXPECT_EQ(got, reported());
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], (Heard{"sfx/cuestrike.ogg", 1.0}));
    EXPECT_EQ(got[1].id, "sfx/ball2ball.ogg");
    std::vector<Heard> drops;
    for (const Heard& h : got)
        if (h.id == "sfx/Ball2Pocket.ogg") drops.push_back(h);
    ASSERT_EQ(drops.size(), 1u) << "ball 1 went down once";
    EXPECT_GE(drops[0].volume, 0.1);
    EXPECT_LE(drops[0].volume, 0.4);
    const Ball& one = *console().ball(1);
    EXPECT_TRUE(Ball::TestFlag(one.m_flags, Ball::Flg_BALL_POTTED));
}
