// What the play controller hands back: the strike, contacts, cushion hits and pocket drops in
// the order they happen, the rest once per shot with the report decision, and the sounds the
// reader plays from them.
#include "sim_fixture.h"

#include "sim/RestRecord.h"

#include <cmath>
#include <vector>

using namespace simtest;

namespace {

using Kind = SimEvent::Kind;

class EventsTest : public SimTest {
protected:
    HeadlessTable t;
    Console& c = t.console;

    EventsTest() {
        clearTable(t);
        c.TakeEvents();
        traces.clear();
    }

    // A straight pot: the object ball `gap` units below pocket 1 (the top middle one),
    // the cue ball 300 units further back on that line; the relayed strike aims at the
    // object ball's centre.
    RelayedStrike straightPot(int object, double gap = 200) {
        const Pocket& p = c.m_PocketCtrl->m_pocket[1];
        const double dx = 0, dy = 1;  // from the pocket into the table
        place(t, object, p.m_pos.x + dx * gap, p.m_pos.y + dy * gap);
        place(t, 0, p.m_pos.x + dx * (gap + 300), p.m_pos.y + dy * (gap + 300));
        RelayedStrike s = strikeAt(t, static_cast<float>(p.m_pos.x + dx * (gap + 300)),
                                   static_cast<float>(p.m_pos.y + dy * (gap + 300)),
                                   static_cast<float>(p.m_pos.x + dx * gap), static_cast<float>(p.m_pos.y + dy * gap), 40);
        return s;
    }

    // Every frame's events until the shot ends (at most maxFrames), and the number of frames
    // that carried a rest.
    struct Shot {
        std::vector<SimEvent> events;
        std::vector<RestEvent> rests;
        int frames = 0;
    };
    Shot runShot(const FrameInput& in, int maxFrames = 3000) {
        Shot shot;
        int afterRest = 0;
        for (int f = 0; f < maxFrames; ++f) {
            const SimEvents& e = c.ProcessEnterFrame(in);
            ++shot.frames;
            shot.events.insert(shot.events.end(), e.events.begin(), e.events.end());
            if (e.rest) shot.rests.push_back(*e.rest);
            // A few frames after the rest are stepped too: they must add nothing.
            if (c.SimStage != 1 && ++afterRest > 5) break;
        }
        return shot;
    }
};

std::vector<Kind> kinds(const std::vector<SimEvent>& events) {
    std::vector<Kind> out;
    for (const SimEvent& e : events) out.push_back(e.kind);
    return out;
}

} // namespace

TEST_F(EventsTest, AStrikeThatPotsReportsTheStrikeTheContactAndThePotInOrder) {
    ASSERT_TRUE(c.ReplayStrike(straightPot(5), t.host.simEndIdx));
    // The strike is handed out at once, before any frame: its sound and the shot clock
    // belong to the moment it is made.
    const SimEvents& struck = c.TakeEvents();
    ASSERT_EQ(struck.events.size(), 1u);
    EXPECT_EQ(struck.events[0].kind, Kind::Strike);
    EXPECT_EQ(struck.events[0].ball, 0);
    EXPECT_TRUE(struck.events[0].relayed);
    EXPECT_TRUE(struck.events[0].sounds);
    EXPECT_EQ(struck.events[0].volume, 1.0);
    EXPECT_FALSE(struck.rest);

    const Shot shot = runShot(FrameInput{});
    ASSERT_TRUE(Ball::TestFlag(c.ball(5)->m_flags, Ball::Flg_BALL_POTTED)) << "the test's shot must pot ball 5";
    ASSERT_GE(shot.events.size(), 2u);
    EXPECT_EQ(shot.events[0].kind, Kind::Contact);
    EXPECT_EQ(shot.events[0].ball, 0);
    EXPECT_EQ(shot.events[0].other, 5);
    EXPECT_TRUE(shot.events[0].sounds);
    EXPECT_EQ(shot.events[0].sfx, BallSfx::Ball2Ball);
    // Ball 5 drops once, after the contact (the cue ball may follow it in).
    int pots = 0;
    for (std::size_t i = 0; i < shot.events.size(); ++i) {
        const SimEvent& e = shot.events[i];
        if (e.kind != Kind::Pot || e.ball != 5) continue;
        ++pots;
        EXPECT_GT(i, 0u);
        EXPECT_EQ(e.other, 1) << "the pocket";
        EXPECT_EQ(e.sfx, BallSfx::Ball2Pocket);
        EXPECT_TRUE(e.sounds);
    }
    EXPECT_EQ(pots, 1);
    EXPECT_EQ(shot.rests.size(), 1u);
}

TEST_F(EventsTest, TheRestComesOncePerShotAndOnlyASeatedPlayerReportsIt) {
    struct Case {
        const char* name;
        SeatInput seat;
        bool report;
    } cases[] = {
        {"watching", {0, -1, true, true}, false},
        {"seated at a game in play", {0, 1, true, false}, true},
        {"seated at practice", {0, 0, false, true}, true},
        {"seated, no game, no practice", {0, 0, false, false}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HeadlessTable table;
        table.Rack(0, 3);
        FrameInput in;
        in.seat = k.seat;
        for (int shotNo = 0; shotNo < 2; ++shotNo) {
            RelayedStrike s = strikeAt(table, 1961, 617, 1000, 700 + 40 * shotNo, 40);
            s.tableIdx = -1;
            ASSERT_TRUE(table.console.ReplayStrike(s, table.host.simEndIdx));
            table.console.TakeEvents();
            int rests = 0;
            for (int f = 0; f < 3000; ++f) {
                const SimEvents& e = table.console.ProcessEnterFrame(in);
                if (!e.rest) continue;
                ++rests;
                EXPECT_EQ(e.rest->report, k.report);
                EXPECT_FALSE(e.activeSim);
                if (!k.report) continue;
                EXPECT_EQ(e.rest->tableIdx, 0);
                // The report carries every ball in the game as it came to rest.
                proto::RestState now;
                restrecord::Take(table.console, now);
                ASSERT_EQ(e.rest->balls.balls.size(), now.balls.size());
                EXPECT_EQ(e.rest->balls.domino, now.domino);
                for (std::size_t i = 0; i < now.balls.size(); ++i) {
                    EXPECT_EQ(e.rest->balls.balls[i].x, now.balls[i].x) << i;
                    EXPECT_EQ(e.rest->balls.balls[i].y, now.balls[i].y) << i;
                }
            }
            EXPECT_EQ(rests, 1) << "shot " << shotNo;
        }
    }
}

TEST_F(EventsTest, AThrottledClickIsStillAContactButPlaysNothing) {
    place(t, 3, 1000, 600);
    place(t, 4, 1061, 600);
    c.ball(3)->m_V = CVector(2, 0, 0);
    struct Case {
        std::int32_t throttle;
        bool sounds;
    } cases[] = {{0, true}, {79, true}, {80, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.throttle);
        Ball& a = *c.ball(3);
        Ball& b = *c.ball(4);
        a.Init(1000, 600, 0, 3);
        b.Init(1061, 600, 0, 4);
        a.m_V = CVector(2, 0, 0);
        a.m_ghost = b.m_ghost = 0;  // the last case's contact made them ghosts
        c.playRateSFX = k.throttle;
        c.TakeEvents();
        ASSERT_TRUE(a.CollideWithBall(b, false, 4, true, false));
        const SimEvents& e = c.TakeEvents();
        ASSERT_EQ(kinds(e.events), std::vector<Kind>{Kind::Contact});
        EXPECT_EQ(e.events[0].sounds, k.sounds);
        EXPECT_EQ(c.playRateSFX, k.sounds ? k.throttle + 20 : k.throttle);

        SoundLog heard;
        PlayEventSounds(c, e, heard);
        EXPECT_EQ(heard.count(BallSfx::Ball2Ball), k.sounds ? 1 : 0);
    }
}

TEST_F(EventsTest, ThePredictionReportsNothing) {
    // The shot prediction runs the same motion and contact code on its own ball: nothing it
    // does is heard or reported, and the throttle is left alone.
    place(t, 0, 1000, 600);
    place(t, 5, 1400, 600);
    FrameInput in;
    in.aim.cueBallSelect = 0;
    in.aim.cueSelect = 1;
    c.p2 = CVector(900, 600, 0);
    c.TestBall(in, 1, 1, true, false);
    ASSERT_EQ(c.m_collidedWithBallIdx, 5) << "the prediction must touch ball 5";
    EXPECT_TRUE(c.TakeEvents().events.empty());
    EXPECT_EQ(c.playRateSFX, 0);
}

TEST_F(EventsTest, TheLobbyStepsNothingButHandsOutWhatIsPending) {
    // In the lobby nothing steps, but what was pending is still handed out, not kept.
    ASSERT_TRUE(c.ReplayStrike(straightPot(5), t.host.simEndIdx));
    FrameInput lobby;
    lobby.tableIdx = -1;
    const SimEvents& e = c.ProcessEnterFrame(lobby);
    EXPECT_EQ(kinds(e.events), std::vector<Kind>{Kind::Strike});
    EXPECT_TRUE(c.ProcessEnterFrame(lobby).events.empty());
    EXPECT_EQ(c.SimStage, 1);
}

TEST_F(EventsTest, TheReaderPlaysEverySoundInTheOrderItHappened) {
    SoundLog log;
    HeadlessTable table(&log);
    table.Rack(0, 5);
    log.plays.clear();
    const Ball& cue = *table.console.ball(0);
    ASSERT_TRUE(table.Strike(strikeAt(table, static_cast<float>(cue.m_P.x), static_cast<float>(cue.m_P.y),
                                      static_cast<float>(cue.m_P.x) - 500, static_cast<float>(cue.m_P.y), 95)));
    ASSERT_EQ(log.plays.size(), 1u) << "the strike sounds as it is made";
    std::vector<SimEvent> all;
    for (int f = 0; f < 3000 && table.console.SimStage == 1; ++f) {
        const SimEvents& e = table.Step();
        all.insert(all.end(), e.events.begin(), e.events.end());
    }
    std::vector<SoundLog::Play> expected;
    for (const SimEvent& e : all)
        if (e.sounds) expected.push_back({e.ball, e.sfx, e.volume});
    ASSERT_EQ(log.plays.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.plays[i + 1].idx, expected[i].idx) << i;
        EXPECT_EQ(log.plays[i + 1].sfx, expected[i].sfx) << i;
        EXPECT_EQ(log.plays[i + 1].volume, expected[i].volume) << i;
    }
    int cushions = 0;
    for (const SimEvent& e : all) cushions += e.kind == Kind::Cushion;
    EXPECT_GT(cushions, 0) << "a break reaches the cushions";
}
